/*
 * Turns touches on a slot into calls on the skill controller and the game view. SetInfo decides
 * whether the slot is usable; a press then picks the skill in both places, a drag hands the icon
 * to the drag agent, and the release either applies or cancels the pick before ending it. The
 * slot's index ties these steps to the bag entry.
 */
#include "ui/UI_SkillItem.h"

#include "config/Item.h"
#include "game/GameLogicMain.h"
#include "game/ItemSkillCtrl.h"
#include "platform/engine/Log.h"
#include "platform/uikit/Context.h"
#include "ui/UIHelper.h"
#include "ui/UI_GameView.h"

namespace MainUI {

using uikit::EventCallback;

void UI_SkillItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_SkillItem::SetButton() {
    onClick.Add(EventCallback::Of<&UI_SkillItem::ButtonRoot_CallBack>(this));
}

void UI_SkillItem::SetInfo(int index, int itemId, UI_GameView* father) {
    // An id of 0 is an ordinary empty slot and skips the lookup, so only a real id that is not in
    // the table is logged.
    const Item* row = itemId != 0 ? UIHelper::FindItem(itemId) : nullptr;
    if (itemId != 0 && !row)
        engine::Log::Warning("UI: skill slot with an unknown item " + std::to_string(itemId));
    // Items that are not skills are treated like an empty slot. Clearing tableInfo also makes
    // ButtonDownSkill return early.
    if (!row || row->SkillType == item::SkillType::NOTSKILL) {
        tableInfo = nullptr;
        m_empty->SetSelectedIndex(0);
        SetTouchable(false);
        draggable = false;
        return;
    }
    SetTouchable(true);
    m_empty->SetSelectedIndex(1);
    m_index = index;
    m_father = father;
    tableInfo = row;
    m_LoaderItem->SetUrl(row->Url);
    onTouchBegin.Add(EventCallback::Of<&UI_SkillItem::ButtonDownSkill>(this));
    onTouchEnd.Add(EventCallback::Of<&UI_SkillItem::ButtonUpSkill>(this));
    draggable = true;
    onDragStart.Add(EventCallback::Of<&UI_SkillItem::onDragStartCall>(this));
}

void UI_SkillItem::ButtonDownSkill() {
    GameLogicMain* logic = UIHelper::Logic();
    if (!tableInfo || !logic || !logic->itemSkillCtrl) return;
    // The cast carries the table's number over unchanged, so the two enums must keep the same
    // values.
    const auto type = static_cast<Config::SkillType>(tableInfo->SkillType);
    logic->itemSkillCtrl->PickSkill(type);
    if (m_father) m_father->PickSkill(type, this);
}

void UI_SkillItem::onDragStartCall(uikit::EventContext& context) {
    // The slot stays where it is; its icon follows the finger instead.
    context.PreventDefault();
    if (uikit::Context* ui = uikit::Context::Current())
        ui->dragAgent().StartDrag(this, m_LoaderItem->url(), m_index, context.fingerId);
}

void UI_SkillItem::ButtonUpSkill(uikit::EventContext& context) {
    GameLogicMain* logic = UIHelper::Logic();
    // A release counts only while the game view has page 1 of m_OnSkill selected; otherwise there
    // is nothing to apply or cancel.
    if (!m_father || m_father->m_OnSkill->selectedIndex() != 1) return;
    if (!logic || !logic->itemSkillCtrl) return;
    uikit::Context* ui = uikit::Context::Current();
    const uikit::Object* under = ui ? ui->ObjectUnderFinger(context.fingerId) : nullptr;
    if (m_father->m_ButtonCancel->IsAncestorOf(under)) {
        logic->itemSkillCtrl->PickCancel();
    } else {
        logic->itemSkillCtrl->ApplySkill(m_index);
        m_father->FreashSkillList();
    }
    // Reached after both applying and cancelling, so neither way leaves the pick open.
    m_father->EndPickSkill();
    logic->StopAllPickColorCor();
}

}  // namespace MainUI
