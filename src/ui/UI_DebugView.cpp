/*
 * Lists the game's tunable values as rows, each with a range, the present value and the setting it
 * belongs to, and lets the player resume the game or try out the match vibration. The rows are
 * rebuilt from the live game objects at each opening, so they show the values then in force. The
 * game's pause flag is raised by UI_GameView when it opens this screen and lowered here by the
 * continue button.
 */
#include "ui/UI_DebugView.h"

#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "ui/UIHelper.h"
#include "ui/UI_DebugItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;
using D = Config::DebugType;

void UI_DebugView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonContinue = UIBind::Button(*this, "ButtonContinue");
    m_ButtonTest = UIBind::Button(*this, "ButtonTest");
    m_ListMain = UIBind::List(*this, "ListMain", UI_DebugItem::URL, "DebugItem");
    SetButton();
}

void UI_DebugView::SetButton() {
    if (m_ButtonContinue)
        m_ButtonContinue->onClick.Add(
            EventCallback::Of<&UI_DebugView::ButtonContinue_CallBack>(this));
    if (m_ButtonTest)
        m_ButtonTest->onClick.Add(EventCallback::Of<&UI_DebugView::ButtonTest_CallBack>(this));
}

void UI_DebugView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_DebugView::OnOpen() {
    GameLogicMain* logic = UIHelper::Logic();
    if (!m_ListMain || !logic || !logic->sandGroupCtrl) return;
    const SandGroupCtrl& group = *logic->sandGroupCtrl;
    struct Row {
        const char* name;
        double min, max, cur;
        D type;
    };
    // The first two rows edit the same setting over different ranges: 50 to 70 gives fine control,
    // 50 to 200 reaches further.
    const Row rows[] = {
        {"普通下落速度", 50, 70, group.normalSpeed, D::TypeNormalSpeed},
        {"普通下落速度2", 50, 200, group.normalSpeed, D::TypeNormalSpeed},
        {"快速下落速度", 100, 400, group.highSpeed, D::TypeHighSpeed},
        {"震动间隔", 0.01, 0.5, logic->hapticGap, D::HapitcGap},
        {"颜色数量", 1, 4, static_cast<double>(group.ColorNum), D::ColorNum},
    };
    // Without emptying the list first, a second opening would show ten rows instead of five.
    m_ListMain->RemoveChildrenToPool();
    for (const Row& row : rows)
        if (auto* item = dynamic_cast<UI_DebugItem*>(m_ListMain->AddItemFromPool()))
            item->SetInfo(row.name, row.min, row.max, row.cur, row.type);
}

void UI_DebugView::ButtonContinue_CallBack() {
    if (GameLogicMain* logic = UIHelper::Logic()) logic->gameUIPause = false;
    HideWindow();
}

void UI_DebugView::ButtonTest_CallBack() {
    if (GameLogicMain* logic = UIHelper::Logic()) logic->PlayMatchHaptic();
}

}  // namespace MainUI
