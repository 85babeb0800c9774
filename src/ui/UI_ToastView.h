// A one-line notice on a dark pill; nothing in the game opens it yet.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_ToastView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kde156";
    static std::shared_ptr<UI_ToastView> CreateInstance() {
        return UIBind::Create<UI_ToastView>("ToastView");
    }

    uikit::TextField* m_LabelTest = nullptr;

    void ConstructComponent() override;
};

}  // namespace MainUI
