/*
 * Turns save text into encrypted Base64 and back, and derives the fingerprint of a file's text.
 * Both directions share one cipher routine: encryption runs it and then encodes, decryption
 * decodes first and then runs it. A failing step ends either one with nullopt, so no partial text
 * reaches the caller.
 */
#include "services/SaveCipher.h"

#include <openssl/evp.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "build_settings.h"
#include "services/Base64.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 16;

std::optional<Bytes> RunCipher(bool encrypt, const uint8_t* in, size_t size, std::string_view key,
                               std::string_view iv) {
    // The cipher setup below takes bare pointers without lengths, so a shorter key or IV would be
    // read past its end.
    if (key.size() != kKeySize || iv.size() != kIvSize) return std::nullopt;
    // OpenSSL takes the length as an int; the margin leaves room for the padding.
    if (size > static_cast<size_t>(INT_MAX) - 2 * EVP_MAX_BLOCK_LENGTH) return std::nullopt;
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    // PKCS#7 padding is the cipher's default.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting: 20 bytes become 32, and 32 become 48.
    Bytes out(size + EVP_MAX_BLOCK_LENGTH);
    // An empty input may come with a null pointer, so a valid address stands in.
    static const uint8_t kNothing = 0;
    int head = 0;
    int tail = 0;
    // The final call writes behind the first one's output and, when decrypting, fails on an
    // incomplete block or bad padding.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &head, size ? in : &kNothing,
                         static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + head, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(head + tail));
    return out;
}

}  // namespace

std::optional<std::string> SaveCipher::Encrypt(std::string_view plainText, std::string_view key,
                                               std::string_view iv) {
    const auto cipher = RunCipher(true, reinterpret_cast<const uint8_t*>(plainText.data()),
                                  plainText.size(), key, iv);
    if (!cipher) return std::nullopt;
    return Base64::Encode(*cipher);
}

std::optional<std::string> SaveCipher::Decrypt(std::string_view encryptedText, std::string_view key,
                                               std::string_view iv) {
    const auto cipher = Base64::Decode(encryptedText);
    if (!cipher) return std::nullopt;
    const auto plain = RunCipher(false, cipher->data(), cipher->size(), key, iv);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string SaveCipher::Fingerprint(std::string_view fileText) {
    std::string salted(fileText);
    // SaveData deletes a file whose stored fingerprint differs, so another salt or order here
    // would lose existing saves.
    salted += build_settings::kSaveSalt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(salted.data(), salted.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // High half first: bytes 0x0A and 0xF3 give "0A-F3".
    for (unsigned int k = 0; k < size; ++k) {
        if (k > 0) text += '-';
        text += kHex[digest[k] >> 4];
        text += kHex[digest[k] & 0xF];
    }
    return text;
}
