/*
 * Decodes UTF-8 one code point at a time and picks out the code points that show nothing. IsUtf8
 * drives NextUtf8 over a whole text, so both hold to the same rules, and an empty text counts as
 * well-formed. The classifying functions work on decoded code points and keep no state.
 */
#include "platform/engine/Utf8.h"

#include <cstdint>

namespace engine {

long NextUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    // Read without a check, so `i` must be below text.size().
    const uint8_t b0 = byte(i);
    const size_t start = i++;
    if (b0 < 0x80) return b0;
    // The sequence length and the least code point it may carry (less is an overlong form).
    size_t extra = 0;
    long least = 0;
    long cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, least = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, least = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, least = 0x10000, cp = b0 & 0x07;
    } else {
        return -1;
    }
    // Checked before the loop reads on: in a text of 6 bytes, a three-byte sequence starting at 4
    // gives 6 - 4 <= 2 and is cut off.
    if (text.size() - start <= extra) return -1;
    for (size_t k = 1; k <= extra; ++k) {
        const uint8_t b = byte(start + k);
        if ((b & 0xC0) != 0x80) return -1;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below its least value 0x80, and fails here.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i = start + 1 + extra;
    return cp;
}

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (NextUtf8(text, i) < 0) return false;
    return true;
}

bool IsFormatCharacter(long cp) {
    // The general category Cf of the Unicode character database.
    static constexpr long kRanges[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& [low, high] : kRanges)
        if (cp >= low && cp <= high) return true;
    return false;
}

bool IsInvisible(long cp) {
    const bool selector = (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x180B && cp <= 0x180D) || cp == 0x180F ||
                          (cp >= 0xE0100 && cp <= 0xE01EF);
    return selector || IsFormatCharacter(cp);
}

}  // namespace engine
