// The bag: every item the player owns, in the order the backend keeps them; gift containers
// can be opened, and a rewarded video offers more items.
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

    uikit::Controller* m_empty = nullptr;  // 0 items, 1 the player owns none
    uikit::List* m_ListPack = nullptr;
    uikit::Button* m_ButtonPlayAD = nullptr;
    uikit::Button* m_ButtonClose = nullptr;
    uikit::Transition* m_t2 = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;

    // The list from the player's items, and the empty page when there are none.
    void SetPackList();
    // The list again after the items changed (a container was opened).
    void ResetList();

    void ButtonPlayAD_CallBack();
    void ButtonClose_CallBack();

private:
    int ItemCount() const;
};

}  // namespace MainUI
