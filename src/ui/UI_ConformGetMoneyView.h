// The offer of a voluntary support video: OK plays it, No declines.
#pragma once

#include <functional>
#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_ConformGetMoneyView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kn3em72";
    static std::shared_ptr<UI_ConformGetMoneyView> CreateInstance() {
        return UIBind::Create<UI_ConformGetMoneyView>("ConformGetMoneyView");
    }

    uikit::TextField* m_LabelText = nullptr;
    uikit::TextField* m_LabelText_2 = nullptr;  // the same element
    uikit::Button* m_ButtonOk = nullptr;
    uikit::Button* m_ButtonCancel = nullptr;
    uikit::Transition* m_t0 = nullptr;

    std::function<void()> okCallBack;  // after the video was watched
    std::function<void()> noCallBack;

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(std::function<void()> ok, std::function<void()> no);
    void ButtonOk_CallBack();
    void ButtonCancel_CallBack();
};

}  // namespace MainUI
