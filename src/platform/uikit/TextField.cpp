/*
 * Holds a text with one style and keeps a layout of it ready to draw. Changes that affect the
 * layout go through Relayout, which makes the shown text and its runs, builds layout_ and then
 * fits the box or the font size. Drawing looks up a glyph for each laid-out letter and paints them
 * in passes: shadow, outline, text. glyphs_ runs parallel to layout_.letters, so a new layout must
 * make the next draw look its glyphs up again.
 */
#include "platform/uikit/TextField.h"

#include <cmath>

#include "platform/engine/GlyphCache.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Painter.h"

namespace uikit {

namespace {

// Glyph sizes used while an animation scales a text, so that it reuses glyphs instead of
// rasterising every size in between (steps of about 9%).
int LadderSize(float pixels) {
    // Up to 8 pixels a 9% step is less than one pixel, so the size goes up to the next whole
    // pixel, with 4 as the least.
    if (pixels <= 8) return std::max(4, static_cast<int>(std::ceil(pixels)));
    const float step = std::log(1.09f);
    // Goes up to the next power of 1.09, so that nearby sizes share glyphs: 21 lies between
    // 1.09^35 (20.4) and 1.09^36 (22.3) and gives 22, as 22 itself does.
    return static_cast<int>(std::lround(std::exp(std::ceil(std::log(pixels) / step) * step)));
}

}  // namespace

TextField::TextField() = default;

void TextField::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Relayout();
}

void TextField::SetColor(Color c) {
    style_.color = c;
    // Each laid-out letter carries its own copy of the colour, so a new colour needs a new layout
    // too.
    Relayout();
}

void TextField::SetStyle(const TextStyle& style) {
    style_ = style;
    Relayout();
}

void TextField::SetFontSize(float size) {
    style_.fontSize = size;
    Relayout();
}

// Needs no new layout: LineX and TextTop read the alignment at each draw.
void TextField::SetAlign(HAlign align, VAlign valign) {
    style_.align = align;
    style_.valign = valign;
}

void TextField::SetAutoSize(AutoSize autoSize) {
    style_.autoSize = autoSize;
    Relayout();
}

void TextField::SetTemplateVars(bool on) {
    templateVars_ = on;
    Relayout();
}

void TextField::SetVar(std::string_view name, std::string_view value) {
    if (const auto it = vars_.find(name); it != vars_.end())
        it->second.assign(value);
    else
        vars_.emplace(name, value);
    // With templates off the value is just stored; SetTemplateVars(true) lays out again and picks
    // it up.
    if (templateVars_) Relayout();
}

void TextField::FlushVars() {
    Relayout();
}

std::string TextField::FillTemplate(std::string_view text, const Vars& vars) {
    std::string out;
    AppendTemplate(text, vars, out);
    return out;
}

// A "{" with no "}" after it is copied as it is. Values are appended without being scanned again,
// so braces inside a value stay plain text.
void TextField::AppendTemplate(std::string_view text, const Vars& vars, std::string& out) {
    for (size_t i = 0; i < text.size();) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        const std::string_view body = text.substr(i + 1, close - i - 1);
        const size_t eq = body.find('=');
        // Without "=" `eq` is npos and the whole body is the name. A variable set to an empty text
        // still counts as found and hides the default; an unknown name without a default shows
        // nothing.
        const auto it = vars.find(body.substr(0, eq));
        if (it != vars.end())
            out += it->second;
        else if (eq != std::string_view::npos)
            out += body.substr(eq + 1);
        i = close + 1;
    }
}

void TextField::MakeRuns(const std::string& source, std::string& shown,
                         std::vector<TextRun>& runs) const {
    if (templateVars_) {
        shown.clear();
        AppendTemplate(source, vars_, shown);
    } else {
        shown = source;
    }
    // The run's end is a byte offset into the shown text, so it is measured after the variables
    // are filled in.
    runs.assign(1, {shown.size(), style_.color, style_.fontSize});
}

void TextField::Relayout() {
    // SetSize below can come back here through OnSizeChanged; the flag stops a second layout
    // inside the first.
    if (laying_) return;
    laying_ = true;
    MakeRuns(SourceText(), shown_, runs_);
    Context* ui = context();
    engine::GlyphCache* metrics = ui ? &ui->metrics() : nullptr;
    // A width of 0 tells Build not to wrap. Shrink measures its lines unwrapped and then scales
    // them to the box.
    const bool wraps = style_.autoSize == AutoSize::Height || style_.autoSize == AutoSize::None;
    layout_.Build(shown_, runs_, style_, wraps ? width() : 0, metrics);
    shrink_ = 1;
    switch (style_.autoSize) {
        case AutoSize::Width:
            SetSize(layout_.width, layout_.height);
            break;
        case AutoSize::Height:
            SetSize(width(), layout_.height);
            break;
        case AutoSize::Shrink:
            // Smaller sizes until the text fits the box (a few tries: metrics round).
            for (int attempt = 0; attempt < 4 && layout_.width > 0; ++attempt) {
                // The tighter side decides. A 200 x 20 text in a 100 x 40 box gives k = min(0.5,
                // 2) = 0.5, so the font scale becomes 0.49 and the next try measures about 98
                // wide, which fits.
                const float k = std::min(width() / std::max(layout_.width, 1e-3f),
                                         height() / std::max(layout_.height, 1e-3f));
                if (k >= 1) break;
                shrink_ *= k * 0.98f;
                shrunkRuns_ = runs_;
                // shrink_ gathers the factors of all tries, so it is applied to the original runs
                // and style, not to those of the last try.
                for (TextRun& r : shrunkRuns_) r.size *= shrink_;
                TextStyle style = style_;
                style.fontSize *= shrink_;
                style.lineSpacing *= shrink_;
                layout_.Build(shown_, shrunkRuns_, style, 0, metrics);
            }
            break;
        case AutoSize::None:
            break;
    }
    // Makes the next draw fetch glyphs again, since the letters may differ in number and size.
    glyphScale_ = -1;
    laying_ = false;
}

void TextField::OnSizeChanged() {
    // With auto-size Width the layout does not depend on the box, so a new size changes nothing in
    // it.
    if (!laying_ && style_.autoSize != AutoSize::Width) Relayout();
}

float TextField::LineX(int line) const {
    // The width leaves out trailing spaces, so they do not push a centred or right-aligned line
    // aside. A line wider than the box gets a negative start.
    const float w = layout_.lines[static_cast<size_t>(line)].width;
    switch (style_.align) {
        case HAlign::Left: return 0;
        case HAlign::Center: return (width() - w) / 2;
        case HAlign::Right: return width() - w;
    }
    return 0;
}

float TextField::TextTop() const {
    switch (style_.valign) {
        case VAlign::Top: return 0;
        case VAlign::Middle: return (height() - layout_.height) / 2;
        case VAlign::Bottom: return height() - layout_.height;
    }
    return 0;
}

void TextField::Draw(Painter& painter) {
    DrawLayout(painter);
}

void TextField::DrawLayout(Painter& painter) {
    if (layout_.letters.empty()) return;
    engine::GlyphCache* glyphs = painter.renderer().glyphs();
    if (!glyphs) return;
    const float scale = painter.pixelScale();
    const bool animated = painter.scaledByObjects();
    // The cached glyph pointers hold for one scale, one atlas generation and one renderer; a
    // change in any of them means a new lookup.
    if (scale != glyphScale_ || glyphs->generation() != glyphGeneration_ ||
        painter.renderer().serial() != glyphRenderer_) {
        glyphs_.resize(layout_.letters.size());
        for (size_t i = 0; i < layout_.letters.size(); ++i) {
            const TextLayout::Letter& l = layout_.letters[i];
            const float pixels = l.size * scale;
            const int px = std::clamp(animated ? LadderSize(pixels)
                                               : static_cast<int>(std::lround(pixels)),
                                      4, 512);
            // The second value turns image pixels back into units, which also evens out the
            // rounding of px: size 32 at scale 1.5 uses 48-pixel glyphs and 0.667 units per pixel.
            glyphs_[i] = {&glyphs->Get(l.codepoint, px), l.size / static_cast<float>(px)};
        }
        glyphScale_ = scale;
        glyphGeneration_ = glyphs->generation();
        glyphRenderer_ = painter.renderer().serial();
    }
    if (style_.shadow) DrawPass(painter, *style_.shadow, &style_.shadowColor);
    if (style_.stroke > 0 && style_.strokeColor.a > 0) {
        // The diagonal copies move by 0.7071 of the stroke on each axis, so all eight lie at the
        // same distance from the text.
        const float s = style_.stroke, d = s * 0.7071f;
        const Vec2 around[8] = {{s, 0}, {-s, 0}, {0, s}, {0, -s}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vec2& o : around) DrawPass(painter, o, &style_.strokeColor);
    }
    DrawPass(painter, {0, 0}, nullptr);
}

void TextField::DrawPass(Painter& painter, Vec2 offset, const Color* tint) {
    const float top = TextTop() + offset.y;
    int line = -1;
    float lineX = 0;
    for (size_t i = 0; i < layout_.letters.size(); ++i) {
        const TextLayout::Letter& l = layout_.letters[i];
        const auto [glyph, k] = glyphs_[i];  // k: units per pixel of the glyph image
        const engine::Glyph& g = *glyph;
        if (!g.texture) continue;
        // Letters are stored line by line, so the line's start is worked out once, at its first
        // letter.
        if (l.line != line) {
            line = l.line;
            lineX = LineX(line) + offset.x;
        }
        // A colour picture (an emoji) keeps its colours; its shadow and outline take the tint.
        Color c = tint ? *tint : g.color ? Color{1, 1, 1, l.color.a} : l.color;
        // The shadow and outline fade with the letter: a tint alpha of 0.5 under a letter at 0.5
        // draws at 0.25.
        if (tint) c.a *= l.color.a;
        painter.DrawGlyph(g, {lineX + l.x, top + l.y, static_cast<float>(g.width) * k,
                              static_cast<float>(g.height) * k},
                          c);
    }
}

}  // namespace uikit
