// Lays a text out in lines: the place, size and colour of every letter, wrapped at a width
// where the Unicode line-breaking rules allow (libunibreak): at spaces between words, between
// Chinese letters, never after an opening mark or before a closing one; a short phrase after
// a punctuation mark is kept whole. Positions are in the text's own units, from the top-left
// of the first line; the metrics come from the font at the design size, so a layout does not
// depend on the screen it is drawn on.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/uikit/TextStyle.h"

namespace engine {
class GlyphCache;
}

namespace uikit {

// A stretch of the text up to byte `end` (from the end of the run before) in its own colour
// and size.
struct TextRun {
    size_t end = 0;
    engine::Color color;
    float size = 32;
};

class TextLayout {
public:
    struct Letter {
        uint32_t codepoint = 0;
        float x = 0, y = 0;  // top-left of the letter's one-line-tall box
        float size = 0;
        engine::Color color;
        int line = 0;
    };
    struct Line {
        float y = 0, height = 0, width = 0;
    };

    // `wrapWidth` <= 0: lines break only at line breaks. `metrics` null (no font): letters get
    // rough widths so that layout still works.
    void Build(std::string_view text, std::span<const TextRun> runs, const TextStyle& style,
               float wrapWidth, engine::GlyphCache* metrics);

    std::vector<Letter> letters;
    std::vector<Line> lines;
    float width = 0, height = 0;

private:
    struct Char {
        uint32_t cp;
        float size, advance;
        engine::Color color;
    };
    // breaks_[i]: whether a line may break after chars_[i], by the Unicode rules.
    void FindBreaks();
    void EmitLine(size_t begin, size_t end, const TextStyle& style, engine::GlyphCache* metrics);
    std::vector<Char> chars_;
    std::vector<uint32_t> codepoints_;
    std::vector<char> breaks_;
};

}  // namespace uikit
