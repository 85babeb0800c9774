// The message dialog: a text and one OK button. Every error or notice to the player goes
// through it; a second message replaces the first (one instance for the whole program).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/UIBase.h"
#include "ui/UIBind.h"
#include "ui/UICallbacks.h"

namespace MainUI {

class UI_ConformView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9k9v0z3f";
    static std::shared_ptr<UI_ConformView> CreateInstance() {
        return UIBind::Create<UI_ConformView>("ConformView");
    }

    uikit::TextField* m_LabelText = nullptr;
    uikit::Button* m_ButtonOk = nullptr;

    // Run by OK; may be none.
    ConformOkCallback cb;
    // OK leaves the dialog up (notices that must stay on the screen).
    bool notClose = false;

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(const std::string& msg, ConformOkCallback callback, bool stayOpen);
    void ButtonOk_CallBack();

private:
    uint64_t infoCount_ = 0;  // SetInfo calls so far
};

}  // namespace MainUI
