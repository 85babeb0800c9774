// What keeps a save file from being read or altered by hand: the record's text is encrypted,
// and the file's fingerprint is kept apart from it (in the preferences), so that a file that
// was changed or comes from elsewhere no longer matches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class SaveCipher {
public:
    // AES-256-CBC with PKCS#7 padding; the cipher text as padded standard Base64 without line
    // breaks. nullopt for a key that is not 32 bytes, an IV that is not 16 bytes, or (when
    // decrypting) text that is not Base64 of a whole cipher text under that key.
    static std::optional<std::string> Encrypt(std::string_view plainText, std::string_view key,
                                              std::string_view iv);
    static std::optional<std::string> Decrypt(std::string_view encryptedText, std::string_view key,
                                              std::string_view iv);

    // MD5 of the text and the build's salt, as 16 upper-case hex pairs joined by "-".
    static std::string Fingerprint(std::string_view fileText);
};
