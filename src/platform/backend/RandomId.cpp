/*
 * Produces hexadecimal text from random bytes or from a SHA-256 digest, throwing
 * std::runtime_error if OpenSSL reports failure.
 */
#include "platform/backend/RandomId.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace backend {

namespace {

// High nibble first, so 0xA7 becomes "A7" or "a7" depending on the digit table passed in.
std::string Hex(const unsigned char* data, size_t size, const char* digits) {
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

}  // namespace

// The text is twice as long as the byte count: RandomHex(8) gives 16 characters.
std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
        throw std::runtime_error("the random source failed");
    return Hex(buf.data(), buf.size(), "0123456789ABCDEF");
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size, "0123456789abcdef");
}

}  // namespace backend
