// gzip streams of bytes (the transport of the backend's daily level).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GzipStream {
public:
    struct Result {
        std::vector<uint8_t> bytes;
        std::string error;  // empty on success
        bool ok() const { return error.empty(); }
    };

    static Result Compress(const std::vector<uint8_t>& data);
    // Inflates one whole gzip stream. Refuses input that is not gzip, a stream that ends
    // early, bytes after its end (a second member too), and a stream whose content passes
    // maxBytes (inflating stops right there).
    static Result Decompress(const std::vector<uint8_t>& stream, size_t maxBytes);
};
