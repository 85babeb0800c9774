/*
 * Build first decodes the text into chars_, each with its size, colour and advance, then cuts that
 * list greedily into lines, and at last stacks the lines and moves the letters to their final y.
 * EmitLine turns each finished stretch of chars_ into placed letters and one Line. Because
 * advances are worked out up front, wrapping only adds and compares numbers. Without usable
 * metrics the helpers fall back on fixed shares of the font size.
 */
#include "platform/uikit/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GlyphCache.h"

namespace uikit {

namespace {

// Decides two things: where a line may break without a space, and the rough width of a letter when
// there are no metrics.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

// Punctuation that must not begin a line.
bool IsClosing(uint32_t cp) {
    switch (cp) {
        case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}':
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF01: case 0xFF1F: case 0xFF1B:
        case 0xFF1A: case 0xFF09: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
        case 0x3009: case 0x2026: case 0x201D: case 0x2019:
            return true;
        default:
            return false;
    }
}

int PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

float Advance(engine::GlyphCache* metrics, uint32_t cp, float size) {
    if (!metrics || !metrics->ok()) return size * (IsCjk(cp) ? 1.0f : 0.55f);
    const int px = PixelSize(size);
    // Metrics are asked for at whole pixel sizes, so the result is scaled back: size 20.4 is
    // measured at 20 and multiplied by 1.02.
    return static_cast<float>(metrics->Advance(cp, px)) * size / static_cast<float>(px);
}

float LineHeight(engine::GlyphCache* metrics, float size) {
    if (!metrics || !metrics->ok()) return size * 1.25f;
    const int px = PixelSize(size);
    return static_cast<float>(metrics->LineHeight(px)) * size / static_cast<float>(px);
}

float Ascent(engine::GlyphCache* metrics, float size) {
    if (!metrics || !metrics->ok()) return size;
    const int px = PixelSize(size);
    return static_cast<float>(metrics->Ascent(px)) * size / static_cast<float>(px);
}

}  // namespace

void TextLayout::Build(std::string_view text, std::span<const TextRun> runs,
                       const TextStyle& style, float wrapWidth, engine::GlyphCache* metrics) {
    letters.clear();
    lines.clear();
    chars_.clear();
    width = height = 0;
    // The last run covers whatever text remains, even past its end.
    size_t run = 0;
    for (size_t i = 0; i < text.size();) {
        while (run + 1 < runs.size() && i >= runs[run].end) ++run;
        const float size = runs.empty() ? style.fontSize : runs[run].size;
        const engine::Color color = runs.empty() ? style.color : runs[run].color;
        uint32_t cp = engine::NextCodepoint(text.data(), text.size(), i);
        if (cp == '\r') continue;
        if (cp == '\n' && style.singleLine) cp = ' ';
        if (cp == '\t') cp = ' ';
        const float advance = cp == '\n' ? 0 : Advance(metrics, cp, size) + style.letterSpacing;
        chars_.push_back({cp, size, advance, color});
    }

    // Greedy lines: a line takes letters until the next would pass the width, then breaks at
    // the last place a break is allowed (or, in one long word, before that letter).
    const bool wrap = wrapWidth > 0 && !style.singleLine;
    const auto breakBefore = [&](size_t i) {
        if (i == 0) return false;
        const uint32_t prev = chars_[i - 1].cp, cp = chars_[i].cp;
        // Checked first, since full-width punctuation also counts as CJK and would otherwise allow
        // a break before it.
        if (IsClosing(cp) || cp == ' ') return false;
        return prev == ' ' || IsCjk(cp) || IsCjk(prev);
    };
    size_t begin = 0;
    float pen = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
        if (chars_[i].cp == '\n') {
            EmitLine(begin, i, style, metrics);
            begin = i + 1;
            pen = 0;
            continue;
        }
        // With letters 10 wide and a width of 45, "ab cdef" overflows at d (40 + 10). The search
        // goes back to c, the line "ab " is emitted, and pen restarts at 10 for the c already
        // passed. A space never overflows; it hangs past the edge.
        if (wrap && i > begin && chars_[i].cp != ' ' && pen + chars_[i].advance > wrapWidth) {
            size_t at = i;
            while (at > begin && !breakBefore(at)) --at;
            if (at == begin) at = i;  // one word longer than the line
            EmitLine(begin, at, style, metrics);
            begin = at;
            while (begin < chars_.size() && chars_[begin].cp == ' ') ++begin;
            pen = 0;
            for (size_t k = begin; k < i; ++k) pen += chars_[k].advance;
            if (begin > i) i = begin - 1;
        }
        if (i >= begin) pen += chars_[i].advance;
    }
    // Runs for empty text and after a final line break too, so lines holds at least one entry.
    EmitLine(begin, chars_.size(), style, metrics);

    height = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l > 0) height += style.lineSpacing;
        lines[l].y = height;
        height += lines[l].height;
        width = std::max(width, lines[l].width);
    }
    for (Letter& letter : letters) letter.y += lines[static_cast<size_t>(letter.line)].y;
}

void TextLayout::EmitLine(size_t begin, size_t end, const TextStyle& style,
                          engine::GlyphCache* metrics) {
    Line line;
    float ascent = 0;
    for (size_t i = begin; i < end; ++i) {
        line.height = std::max(line.height, LineHeight(metrics, chars_[i].size));
        ascent = std::max(ascent, Ascent(metrics, chars_[i].size));
    }
    // A blank line has no letters to measure and takes its height from the style.
    if (begin == end) {
        line.height = LineHeight(metrics, style.fontSize);
        ascent = Ascent(metrics, style.fontSize);
    }
    const int index = static_cast<int>(lines.size());
    float pen = 0, inked = 0;
    for (size_t i = begin; i < end; ++i) {
        const Char& c = chars_[i];
        // Letters of one line share a baseline; y is relative to the line until Build ends.
        letters.push_back({c.cp, pen, ascent - Ascent(metrics, c.size), c.size, c.color, index});
        pen += c.advance;
        // Trailing spaces and the spacing after the last letter stay out of the width, so centred
        // and right-aligned lines are placed by their visible letters.
        if (c.cp != ' ') inked = pen - style.letterSpacing;
    }
    line.width = std::max(0.0f, inked);
    lines.push_back(line);
}

}  // namespace uikit
