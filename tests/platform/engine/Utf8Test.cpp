#include <gtest/gtest.h>

#include "platform/engine/Utf8.h"

namespace engine {
namespace {

TEST(Utf8, WellFormedTextOnly) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"", true},
        {"plain ascii\t\n", true},
        {"沙粒 é 🎮", true},
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF, the last code point
        {"\xFF", false},                  // never a UTF-8 byte
        {"\x80", false},                  // a continuation alone
        {"\xC0\x80", false},              // overlong NUL
        {"\xE0\x80\xAF", false},          // overlong '/'
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xF4\x90\x80\x80", false},      // above U+10FFFF
        {"ab\xE4\xB8", false},            // cut off at the end
        {"\xE4\xB8" "a", false},          // cut off before a letter
    };
    for (const auto& c : cases) EXPECT_EQ(IsUtf8(c.text), c.ok) << testing::PrintToString(c.text);
}

TEST(Utf8, AMalformedByteIsSteppedOverAlone) {
    const std::string text = "\xE4\xB8" "a";
    size_t i = 0;
    EXPECT_EQ(NextUtf8(text, i), -1);
    EXPECT_EQ(i, 1u);
    EXPECT_EQ(NextUtf8(text, i), -1);
    EXPECT_EQ(NextUtf8(text, i), 'a');
    EXPECT_EQ(i, text.size());
    i = 0;
    EXPECT_EQ(NextUtf8("中", i), 0x4E2D);
    EXPECT_EQ(i, 3u);
}

}  // namespace
}  // namespace engine
