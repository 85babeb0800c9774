/*
 * Packs bytes into a gzip stream with a single deflate call, and inflates a stream chunk by chunk
 * under a size limit. Failures come back as a Result with an error text and no bytes. Once an init
 * has succeeded, the matching End call comes before each return, since it frees zlib's state.
 */
#include "services/GzipStream.h"

#include <zlib.h>

#include <array>

namespace {

constexpr int kGzipWindow = 16 + MAX_WBITS;  // 16: gzip header and trailer instead of zlib's

GzipStream::Result Failure(std::string error) {
    return {{}, std::move(error)};
}

}  // namespace

GzipStream::Result GzipStream::Compress(const std::vector<uint8_t>& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return Failure("cannot start gzip compression");
    Result result;
    // Z_FINISH in one call needs room for the whole output. The bound depends on the stream's
    // settings, so it is asked for after the init.
    result.bytes.resize(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = result.bytes.data();
    z.avail_out = static_cast<uInt>(result.bytes.size());
    const int rc = deflate(&z, Z_FINISH);
    result.bytes.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return Failure("gzip compression failed");
    return result;
}

GzipStream::Result GzipStream::Decompress(const std::vector<uint8_t>& stream, size_t maxBytes) {
    // Without this test, empty input would be reported as a stream that ends early.
    if (stream.empty()) return Failure("not a gzip stream (no bytes)");
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) return Failure("cannot start gzip decompression");
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    Result result;
    std::array<uint8_t, 4096> chunk{};
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t produced = chunk.size() - z.avail_out;
        // Checked before the insert, so the result never grows past the limit: with maxBytes 5000,
        // a second full chunk would make 8192 and is refused. Exactly maxBytes still passes.
        if (result.bytes.size() + produced > maxBytes) {
            inflateEnd(&z);
            return Failure("the gzip stream holds more than " + std::to_string(maxBytes) +
                           " bytes");
        }
        result.bytes.insert(result.bytes.end(), chunk.begin(),
                            chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        // The input is used up and nothing came out although the chunk had room, so the end can no
        // longer be reached; this counts as a stream cut short.
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) {
            rc = Z_BUF_ERROR;
            break;
        }
    }
    // inflate stops right behind the first member's trailer, so what it has not consumed is the
    // excess.
    const uInt left = z.avail_in;
    inflateEnd(&z);
    // The daily level is one gzip member: a second member or any other bytes behind the
    // first are not ours.
    if (rc == Z_STREAM_END && left > 0)
        return Failure("the gzip stream is followed by " + std::to_string(left) + " more byte" +
                       (left == 1 ? "" : "s"));
    if (rc == Z_STREAM_END) return result;
    if (rc == Z_BUF_ERROR) return Failure("the gzip stream ends early");
    return Failure("not a gzip stream (bad header or corrupt data)");
}
