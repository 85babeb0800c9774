// Base64 text of bytes, padding included, and refusal of anything that is not whole Base64.
#include <gtest/gtest.h>

#include "services/Base64.h"

namespace {

TEST(Base64, EncodesWithPaddingAndDecodesBackEveryLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
    for (const auto& [plain, text] : cases) {
        const std::vector<uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
    // The cases above are plain ASCII; these bytes add 0x00 and values above 0x7F, and their text
    // "AP/7EA==" uses the "/" digit.
    const std::vector<uint8_t> binary = {0x00, 0xFF, 0xFB, 0x10};
    EXPECT_EQ(Base64::Decode(Base64::Encode(binary)), binary);
}

TEST(Base64, RefusesTextThatIsNotWholeBase64) {
    // Each text breaks at least one rule: a length that is no multiple of 4, padding in the middle
    // or after too few digits, a character outside the alphabet, white space at either end.
    for (const char* text :
         {"Zg=", "Zm9", "Zg===", "Z===", "Zm=v", "Zm9v*A==", " Zm9v", "Zm9v\n", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}

}  // namespace
