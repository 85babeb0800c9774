/*
 * Builds the tuning rows and keeps them in step with each other. On each opening with a game
 * present, OnOpen refills the list from a fixed table, starting each row from the value in force.
 * A row applies its own change to the game, then reports through onApplied to FollowRow, which
 * updates the other rows of the same type. The continue button clears the game's pause flag and
 * hides the window.
 */
#include "ui/UI_DebugView.h"

#include "game/GameLogicMain.h"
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
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_DebugView::SetButton() {
    m_ButtonContinue->onClick.Add(EventCallback::Of<&UI_DebugView::ButtonContinue_CallBack>(this));
    m_ButtonTest->onClick.Add(EventCallback::Of<&UI_DebugView::ButtonTest_CallBack>(this));
}

void UI_DebugView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_DebugView::OnOpen() {
    if (!UIHelper::Logic()) return;
    struct Row {
        const char* name;
        double min, max;
        D type;
    };
    static constexpr Row rows[] = {
        {"普通下落速度", 50, 70, D::TypeNormalSpeed},
        {"普通下落速度2", 50, 200, D::TypeNormalSpeed},
        {"快速下落速度", 100, 400, D::TypeHighSpeed},
        {"震动间隔", 0.01, 0.5, D::HapitcGap},
        {"颜色数量", 1, 4, D::ColorNum},
    };
    // Rows of an earlier opening go back to the pool first; otherwise the new ones would be added
    // below them.
    m_ListMain->RemoveChildrenToPool();
    for (const Row& row : rows)
        if (auto* item = dynamic_cast<UI_DebugItem*>(m_ListMain->AddItemFromPool())) {
            item->SetInfo(row.name, row.min, row.max, UI_DebugItem::ValueInForce(row.type),
                          row.type);
            item->onApplied = [this](UI_DebugItem& changed) { FollowRow(changed); };
        }
}

// Two rows tune the Normal fall speed: a value set on one shows on the other.
void UI_DebugView::FollowRow(const UI_DebugItem& changed) {
    for (int k = 0; k < m_ListMain->numChildren(); ++k) {
        auto* row = dynamic_cast<UI_DebugItem*>(m_ListMain->GetChildAt(k));
        // The changed row is skipped so that text still being typed is not rewritten: "60." would
        // lose its point. Another row may have a narrower range: 120 set on the 50 to 200 row
        // makes ShowValue stretch the 50 to 70 row to 120.
        if (row && row != &changed && row->m_type == changed.m_type)
            row->ShowValue(UI_DebugItem::ValueInForce(row->m_type));
    }
}

void UI_DebugView::ButtonContinue_CallBack() {
    if (GameLogicMain* logic = UIHelper::Logic()) logic->gameUIPause = false;
    HideWindow();
}

void UI_DebugView::ButtonTest_CallBack() {
    if (GameLogicMain* logic = UIHelper::Logic()) logic->PlayMatchHaptic();
}

}  // namespace MainUI
