#include "platform/uikit/TextLayout.h"

#include <linebreak.h>

#include <algorithm>
#include <cctype>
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

// A space or a punctuation mark: the end of a phrase, where a break reads best.
bool EndsPhrase(uint32_t cp) {
    if (cp < 0x80) return cp == ' ' || std::ispunct(static_cast<int>(cp));
    return (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp <= 0x303F) ||
           (cp >= 0xFF01 && cp <= 0xFF0F) || (cp >= 0xFF1A && cp <= 0xFF20) ||
           (cp >= 0xFF3B && cp <= 0xFF40) || (cp >= 0xFF5B && cp <= 0xFF65);
}

// A break between two letters of a phrase that leaves this few of them at the line's end
// moves back to the phrase's start, so that a short word is not split.
constexpr size_t kShortPhrase = 3;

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
    // the last place the Unicode line-breaking rules allow (or, in one long word, before that
    // letter). The rules never break after an opening mark or before a closing one.
    const bool wrap = wrapWidth > 0 && !style.singleLine;
    bool breaksFound = false;  // found at the first line that needs a break: most texts fit
    const auto breakBefore = [&](size_t i) {
        return i > 0 && breaks_[i - 1] <= LINEBREAK_ALLOWBREAK;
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
        if (wrap && i > begin && chars_[i].cp != ' ' && pen + chars_[i].advance > wrapWidth) {
            if (!breaksFound) FindBreaks();
            breaksFound = true;
            size_t at = i;
            while (at > begin && !breakBefore(at)) --at;
            if (at == begin) at = i;  // one word longer than the line
            if (at > begin && !EndsPhrase(chars_[at - 1].cp))
                for (size_t k = at - 1; k > begin && at - k <= kShortPhrase; --k)
                    if (breakBefore(k) && EndsPhrase(chars_[k - 1].cp)) {
                        at = k;
                        break;
                    }
            EmitLine(begin, at, style, metrics);
            begin = at;
            while (begin < chars_.size() && chars_[begin].cp == ' ') ++begin;
            pen = 0;
            for (size_t k = begin; k < i; ++k) pen += chars_[k].advance;
            if (begin > i) i = begin - 1;
        }
        if (i >= begin) pen += chars_[i].advance;
    }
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

void TextLayout::FindBreaks() {
    // Faster lookups in the library's tables; once for the program.
    static const bool inited = (init_linebreak(), true);
    (void)inited;
    codepoints_.resize(chars_.size());
    for (size_t i = 0; i < chars_.size(); ++i) codepoints_[i] = chars_[i].cp;
    breaks_.resize(chars_.size());
    // In Chinese text the curly quotation marks open and close, as brackets do.
    if (!chars_.empty())
        set_linebreaks_utf32(codepoints_.data(), codepoints_.size(), "zh", breaks_.data());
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
