// The bag: every item the player owns. For now it opens and closes; its list comes with its
// issue.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_PackBagView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9ki68s2g";
    static std::shared_ptr<UI_PackBagView> CreateInstance() {
        return UIBind::Create<UI_PackBagView>("PackBagView");
    }

    uikit::Controller* m_empty = nullptr;
    uikit::List* m_ListPack = nullptr;
    uikit::Button* m_ButtonPlayAD = nullptr;
    uikit::Button* m_ButtonClose = nullptr;
    uikit::Transition* m_t2 = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void ButtonClose_CallBack();
};

}  // namespace MainUI
