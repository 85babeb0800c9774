/*
 * Converts between bytes and padded Base64 text through OpenSSL's block functions, with stricter
 * checks of the text before decoding.
 */
#include "services/Base64.h"

#include <openssl/evp.h>

namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    // Each started group of 3 bytes takes 4 characters: 4 bytes need 8, plus the NUL that the
    // resize below cuts off.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    // EVP_DecodeBlock skips white space at the ends of its input, so stray characters are refused
    // here first.
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) return std::nullopt;
    if (text.empty()) return std::vector<uint8_t>{};
    // "TQ==" gets room for 3 bytes; its padding of 2 then leaves 1.
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes; they are not part of the data.
    bytes.resize(static_cast<size_t>(n) - padding);
    return bytes;
}
