/*
 * Redraws the hold slot on request, from the group passed in and the game's newHold flag at that
 * moment; it does not follow later changes by itself.
 */
#include "ui/UI_ComHold.h"

#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"
#include "ui/UIHelper.h"

namespace MainUI {

using uikit::EventCallback;

void UI_ComHold::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_LoaderBlock = UIBind::Loader(*this, "LoaderBlock");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_ComHold::SetButton() {
    onClick.Add(EventCallback::Of<&UI_ComHold::ButtonRoot_CallBack>(this));
}

void UI_ComHold::SetInfo(const std::optional<BockGroupType>& type) {
    const GameLogicMain* logic = UIHelper::Logic();
    // Without a game loop or group controller nothing refuses the hold, and the slot stays
    // enabled.
    const bool refused = logic && logic->sandGroupCtrl && logic->sandGroupCtrl->newHold;
    SetEnabled(!refused);
    // The enabled state is already set here, so an empty slot is greyed by the same rule.
    if (!type) {
        m_LoaderBlock->SetVisible(false);
        return;
    }
    m_LoaderBlock->SetVisible(true);
    UIHelper::ShowGroup(*m_LoaderBlock, *type);
}

void UI_ComHold::ButtonRoot_CallBack() {
    engine::Log::Info("ButtonRoot_CallBack == ");
}

}  // namespace MainUI
