// A question with OK and Cancel. Both buttons hide the dialog before running their callback,
// so a callback may ask the next question in this same dialog.
#pragma once

#include <memory>
#include <string>

#include "ui/UIBase.h"
#include "ui/UIBind.h"
#include "ui/UICallbacks.h"

namespace MainUI {

class UI_ConformCancelView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kps963k";
    static std::shared_ptr<UI_ConformCancelView> CreateInstance() {
        return UIBind::Create<UI_ConformCancelView>("ConformCancelView");
    }

    uikit::TextField* m_LabelText = nullptr;
    uikit::Button* m_ButtonOk = nullptr;
    uikit::Button* m_ButtonCancel = nullptr;

    ConformCallback callback;        // OK
    ConformCallback cancelCallback;  // Cancel; may be none

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(const std::string& str, ConformCallback okCallBack, ConformCallback cancelCB);
    void ButtonOk_CallBack();
    void ButtonCancel_CallBack();
};

}  // namespace MainUI
