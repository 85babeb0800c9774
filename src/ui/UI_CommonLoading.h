// The loading indicator: the toolkit shows it as the global modal wait over the whole screen
// while the package's animation "t1" turns.
#pragma once

#include <memory>

#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_CommonLoading : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9k9v0z3g";
    static std::shared_ptr<UI_CommonLoading> CreateInstance() {
        return UIBind::Create<UI_CommonLoading>("CommonLoading");
    }

    uikit::Transition* m_t1 = nullptr;

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo() {}
};

}  // namespace MainUI
