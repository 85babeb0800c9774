// Ids and tickets from the system's random source, and the digest sessions are kept under.
#pragma once

#include <cstddef>
#include <string>

namespace backend {

// `bytes` random bytes (OpenSSL RAND_bytes) as upper-case hexadecimal text.
std::string RandomHex(size_t bytes);
// SHA-256 of the text, as lower-case hexadecimal.
std::string Sha256Hex(const std::string& text);

}  // namespace backend
