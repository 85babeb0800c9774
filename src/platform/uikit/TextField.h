// A text: UTF-8 (Chinese included) in one style, laid out in lines, with an optional
// template of variables ("剩余{num=0}次": SetVar("num", "3") shows "剩余3次"). Its box follows
// the text as its auto-size says. Glyphs are rasterised at the size they appear on screen.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/Object.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/TextStyle.h"

namespace engine {
struct Glyph;
}

namespace uikit {

class TextField : public Object {
public:
    TextField();

    std::string text() const override { return text_; }
    void SetText(std::string text) override;
    Color color() const override { return style_.color; }
    void SetColor(Color c) override;
    void SetStrokeColor(Color c) { style_.strokeColor = c; }

    const TextStyle& style() const { return style_; }
    void SetStyle(const TextStyle& style);
    void SetFontSize(float size);
    void SetAlign(HAlign align, VAlign valign);
    void SetAutoSize(AutoSize autoSize);

    // Template variables: "{name=default}" parts of the text show the variable's value.
    bool templateVars() const { return templateVars_; }
    void SetTemplateVars(bool on);
    // A value of the same length or shorter than the last one reuses its storage, so a list
    // row filled again as it scrolls into view allocates nothing.
    void SetVar(std::string_view name, std::string_view value);
    // Shows the variables set so far (they also show at the next layout).
    void FlushVars();

    // What is shown (variables filled in, markup taken out).
    const std::string& shownText() const { return shown_; }
    const TextLayout& layout() const { return layout_; }
    // The size the laid-out text takes (not the box).
    Vec2 textSize() const { return {layout_.width, layout_.height}; }

    void Draw(Painter& painter) override;

    using Vars = std::map<std::string, std::string, std::less<>>;
    // "{num=0}" parts of `text` with the values of `vars` (or their defaults).
    static std::string FillTemplate(std::string_view text, const Vars& vars);
    // The same, appended to `out`.
    static void AppendTemplate(std::string_view text, const Vars& vars, std::string& out);

protected:
    // Turns the source text into what is shown and its runs of colour and size.
    virtual void MakeRuns(const std::string& source, std::string& shown,
                          std::vector<TextRun>& runs) const;
    // The text that MakeRuns starts from (an input shows its prompt while empty).
    virtual const std::string& SourceText() const { return text_; }
    void Relayout();
    void OnSizeChanged() override;
    // Draws the layout at the box's alignment.
    void DrawLayout(Painter& painter);
    // Where line `line` starts across, and where the first line starts down.
    float LineX(int line) const;
    float TextTop() const;

    std::string text_;
    TextStyle style_;

private:
    void DrawPass(Painter& painter, Vec2 offset, const Color* tint);
    bool templateVars_ = false;
    Vars vars_;
    std::string shown_;
    std::vector<TextRun> runs_;
    std::vector<TextRun> shrunkRuns_;  // the runs at a smaller size (auto size Shrink)
    TextLayout layout_;
    float shrink_ = 1;  // font scale an auto-size of Shrink chose
    bool laying_ = false;
    // Glyphs of the last draw, reused while the pixel size and the glyph atlas stay the same.
    std::vector<std::pair<const engine::Glyph*, float>> glyphs_;  // glyph, units per pixel
    float glyphScale_ = -1;
    uint64_t glyphGeneration_ = 0;
    uint64_t glyphRenderer_ = 0;
};

}  // namespace uikit
