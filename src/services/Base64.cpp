#include "services/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace {

// The block coder's lengths are ints: longer bytes are encoded piece by piece, each a
// whole number of 3-byte groups so that no padding falls inside the text.
constexpr size_t kEncodePiece = size_t{3} << 28;

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
    size_t length = 0;
    for (size_t at = 0; at < bytes.size(); at += kEncodePiece) {
        const size_t n = std::min(kEncodePiece, bytes.size() - at);
        length += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + length),
                                                      bytes.data() + at, static_cast<int>(n)));
    }
    text.resize(length);
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) return std::nullopt;
    if (text.empty()) return std::vector<uint8_t>{};
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes; they are not part of the data.
    bytes.resize(static_cast<size_t>(n) - padding);
    return bytes;
}
