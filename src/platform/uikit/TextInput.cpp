/*
 * Adds typing, a prompt and a caret to the text field. Typed text is filtered and appended at the
 * end, deletion takes the last letter, and both lay the text out before they call onChanged. The
 * Context holds the focus, so an input asks it whether it is the focused one.
 */
#include "platform/uikit/TextInput.h"

#include <cmath>

#include "platform/engine/TextAnimator.h"
#include "platform/engine/Utf8.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Painter.h"

namespace uikit {

TextInput::TextInput() {
    // SetStyle replaces the whole style, so a style given later brings its own singleLine.
    style_.singleLine = true;
}

void TextInput::SetPrompt(std::string prompt, Color color) {
    prompt_ = std::move(prompt);
    promptColor_ = color;
    Relayout();
}

const std::string& TextInput::SourceText() const {
    return text_.empty() ? prompt_ : text_;
}

void TextInput::MakeRuns(const std::string& source, std::string& shown,
                         std::vector<TextRun>& runs) const {
    // No variables are filled in here: braces the player types stay as typed.
    shown = source;
    runs.assign(1, {shown.size(), text_.empty() ? promptColor_ : style_.color, style_.fontSize});
}

bool TextInput::focused() const {
    const Context* ui = context();
    return ui && ui->focusedInput() == this;
}

void TextInput::Focus() {
    if (Context* ui = context()) ui->SetFocus(this);
}

void TextInput::Blur() {
    // An input without the focus must not take it from the one that has it.
    if (Context* ui = context(); ui && ui->focusedInput() == this) ui->SetFocus(nullptr);
}

void TextInput::InsertText(std::string_view utf8) {
    std::string add;
    int letters = engine::TextAnimator::CountLetters(text_);
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const long cp = engine::NextUtf8(utf8, i);
        if (cp < 0) continue;  // a malformed byte is not a letter: dropped
        if (cp < 0x20 && !(cp == '\n' && !style_.singleLine)) continue;  // control keys
        if (maxLength > 0 && letters >= maxLength) break;
        // Copies the source bytes of the letter just read, from `start` to where the decoder left
        // `i`.
        add.append(utf8.substr(start, i - start));
        ++letters;
    }
    // When everything was dropped, the text is unchanged and onChanged stays silent.
    if (add.empty()) return;
    text_ += add;
    Relayout();
    Changed();
}

void TextInput::DeleteBackward() {
    if (text_.empty()) return;
    size_t end = text_.size();
    do {
        // For "次" (E6 AC A1) this steps over A1 and AC and stops at E6, so the whole letter goes.
        --end;  // back over the continuation bytes of the last letter
    } while (end > 0 && (static_cast<uint8_t>(text_[end]) & 0xC0) == 0x80);
    text_.erase(end);
    Relayout();
    Changed();
}

void TextInput::Changed() {
    EventContext context;
    context.sender = context.initiator = this;
    onChanged.Call(context);
}

void TextInput::FocusLost() {
    EventContext context;
    context.sender = context.initiator = this;
    onFocusOut.Call(context);
}

void TextInput::HandleTouchBegin(EventContext&) {
    Focus();
}

void TextInput::Draw(Painter& painter) {
    DrawLayout(painter);
    // The caret shows for the first 0.55 of each second.
    if (!focused() || std::fmod(painter.time(), 1.0) >= 0.55) return;
    // The caret after the last letter (where typing starts while the prompt shows).
    const TextLayout& l = layout();
    const size_t line = l.lines.empty() ? 0 : l.lines.size() - 1;
    const float lineH = l.lines.empty() ? style_.fontSize : l.lines[line].height;
    float caretX = 0;
    if (!text_.empty() && !l.lines.empty())
        caretX = LineX(static_cast<int>(line)) + l.lines[line].width;
    else if (style_.align != HAlign::Left)
        caretX = style_.align == HAlign::Center ? width() / 2 : width();
    const float y = TextTop() + (l.lines.empty() ? 0 : l.lines[line].y);
    // The caret spans the middle 80% of the line; its width is a sixteenth of the font size, at
    // least 2 units (48 gives 3).
    painter.FillRect({caretX + 1, y + lineH * 0.1f, std::max(2.0f, style_.fontSize / 16), lineH * 0.8f},
                     style_.color);
}

}  // namespace uikit
