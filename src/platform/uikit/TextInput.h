// A text the player types into. A touch focuses it; the app hands the window's typed text and
// key presses to the Context, which passes them to the focused input. onChanged fires after
// every change the player makes (not after SetText); onFocusOut when the input loses the
// focus, so that a value can be checked once the player has finished typing it. While empty
// it shows its prompt.
#pragma once

#include <string_view>

#include "platform/uikit/EventListener.h"
#include "platform/uikit/TextField.h"

namespace uikit {

class TextInput : public TextField {
public:
    TextInput();

    // Letters (code points) at most; 0: no limit.
    int maxLength = 0;
    void SetPrompt(std::string prompt, Color color);
    EventListener onChanged;
    EventListener onFocusOut;

    bool focused() const;
    void Focus();
    void Blur();

    // Typing: appended up to maxLength; line breaks only in a multi-line input. Bytes that are
    // not well-formed UTF-8 are dropped, so the text stays valid for the JSON it goes into.
    void InsertText(std::string_view utf8);
    void DeleteBackward();

    void HandleTouchBegin(EventContext& context) override;
    // Called by the Context when the focus has gone elsewhere (or nowhere).
    void FocusLost();
    void Draw(Painter& painter) override;

protected:
    const std::string& SourceText() const override;
    void MakeRuns(const std::string& source, std::string& shown,
                  std::vector<TextRun>& runs) const override;

private:
    void Changed();
    std::string prompt_;
    Color promptColor_{0.6f, 0.6f, 0.6f, 1};
};

}  // namespace uikit
