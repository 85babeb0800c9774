/*
 * Turns game events into what the game screen shows, and clicks and touches into calls on the
 * game's input and skill objects. Clicks are wired once at construction; OnOpen adds the event-bus
 * listeners and the touch handlers, and OnHide takes the listeners off again. The score arrives
 * inside its event, while the other bus handlers pass on to methods that read the game's present
 * state, so those can also be called without an event. Game objects are looked up at each use, and
 * a missing one leaves an empty display or an input without effect.
 */
#include "ui/UI_GameView.h"

#include <string>

#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/ItemSkillCtrl.h"
#include "game/SandGroupCtrl.h"
#include "online/AnyThingSDKBanner.h"
#include "platform/uikit/Context.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/NotificationCenter.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ComHold.h"
#include "ui/UI_DebugView.h"
#include "ui/UI_NextBlockItem.h"
#include "ui/UI_PauseView.h"
#include "ui/UI_SkillItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;
using E = ENotificationMsgType;

namespace {

// Null without a game or while it has no group controller, so callers test the result each time
// instead of keeping it.
SandGroupCtrl* Group() {
    GameLogicMain* logic = UIHelper::Logic();
    return logic ? logic->sandGroupCtrl : nullptr;
}

GameInputDeal* Input() {
    GameLogicMain* logic = UIHelper::Logic();
    return logic ? logic->gameInputDealCtrl : nullptr;
}

// Without a game or its settings, the on-screen keys count as switched off.
bool VirtualKeys() {
    GameLogicMain* logic = UIHelper::Logic();
    return logic && logic->configCtrl && logic->configCtrl->virtualKey;
}

}  // namespace

void UI_GameView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_OnSkill = UIBind::Controller(*this, "OnSkill");
    m_virtual = UIBind::Controller(*this, "virtual");
    m_ButtonPause = UIBind::Button(*this, "ButtonPause");
    m_Lable = UIBind::Text(*this, "Lable");
    m_ListNext = UIBind::List(*this, "ListNext", UI_NextBlockItem::URL, "NextBlockItem");
    m_ButtonHold = UIBind::Child<UI_ComHold>(*this, "ButtonHold", "a ComHold");
    m_ButtonTest = UIBind::Button(*this, "ButtonTest");
    m_ListSkill = UIBind::List(*this, "ListSkill", UI_SkillItem::URL, "SkillItem");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    m_ButtonLeft = UIBind::Button(*this, "ButtonLeft");
    m_ButtonRight = UIBind::Button(*this, "ButtonRight");
    m_ButtonDown = UIBind::Button(*this, "ButtonDown");
    m_ButtonRotate = UIBind::Button(*this, "ButtonRotate");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_GameView::SetButton() {
    m_ButtonPause->onClick.Add(EventCallback::Of<&UI_GameView::ButtonPause_CallBack>(this));
    m_ButtonHold->onClick.Add(EventCallback::Of<&UI_GameView::ButtonHold_CallBack>(this));
    m_ButtonTest->onClick.Add(EventCallback::Of<&UI_GameView::ButtonTest_CallBack>(this));
    m_ButtonCancel->onClick.Add(EventCallback::Of<&UI_GameView::ButtonCancel_CallBack>(this));
    m_ButtonLeft->onClick.Add(EventCallback::Of<&UI_GameView::ButtonLeft_CallBack>(this));
    m_ButtonRight->onClick.Add(EventCallback::Of<&UI_GameView::ButtonRight_CallBack>(this));
    m_ButtonDown->onClick.Add(EventCallback::Of<&UI_GameView::ButtonDown_CallBack>(this));
    m_ButtonRotate->onClick.Add(EventCallback::Of<&UI_GameView::ButtonRotate_CallBack>(this));
}

void UI_GameView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    hostWindow.modal = false;
    batching = false;
}

// One list of registrations serves both directions, so whatever OnOpen adds OnHide also removes. A
// listener registered outside it would go on being called on a hidden screen. Removal relies on Of
// giving an equal listener for the same method and object.
void UI_GameView::Listen(bool add) {
    NotificationCenter& bus = NotificationCenter::Get();
    const auto on = [&](E event, NotificationListener listener) {
        if (add)
            bus.AddEventListener(event, listener);
        else
            bus.RemoveEventListener(event, listener);
    };
    on(E::EScoreChange, NotificationListener::Of<&UI_GameView::SetScore>(this));
    on(E::EGroupCreate, NotificationListener::Of<&UI_GameView::SetNextList>(this));
    on(E::EGroupHold, NotificationListener::Of<&UI_GameView::SetNextList>(this));
    on(E::EGroupHold, NotificationListener::Of<&UI_GameView::SetHoldCom>(this));
    on(E::EGroupCreate, NotificationListener::Of<&UI_GameView::SetHoldCom>(this));
    on(E::EGameStart, NotificationListener::Of<&UI_GameView::GameStart>(this));
    on(E::ERebirth, NotificationListener::Of<&UI_GameView::SetRebirth>(this));
}

void UI_GameView::OnOpen() {
    if (AudioComponent* audio = UIHelper::Audio()) audio->PlayBGM("event:/gameBGM");
    Listen(true);
    // Adding a handler that is there already changes nothing: reopening does not stack them.
    for (uikit::Object* b :
         {static_cast<uikit::Object*>(m_ButtonPause), static_cast<uikit::Object*>(m_ButtonHold),
          static_cast<uikit::Object*>(m_ButtonTest)}) {
        // These three buttons suspend the game's touch input while pressed; left and right get
        // handlers of their own below, because they raise a flag for as long as they are held.
        b->onTouchBegin.Add(EventCallback::Of<&UI_GameView::ButtonDown>(this));
        b->onTouchEnd.Add(EventCallback::Of<&UI_GameView::ButtonUp>(this));
    }
    m_ButtonRight->onTouchBegin.Add(EventCallback::Of<&UI_GameView::ButtonRightDown>(this));
    m_ButtonRight->onTouchEnd.Add(EventCallback::Of<&UI_GameView::ButtonRightUp>(this));
    m_ButtonLeft->onTouchBegin.Add(EventCallback::Of<&UI_GameView::ButtonLeftDown>(this));
    m_ButtonLeft->onTouchEnd.Add(EventCallback::Of<&UI_GameView::ButtonLeftUp>(this));
    onTouchBegin.Add(EventCallback::Of<&UI_GameView::OnTouchBegin>(this));
    onTouchMove.Add(EventCallback::Of<&UI_GameView::OnTouchMove>(this));
    onTouchEnd.Add(EventCallback::Of<&UI_GameView::OnTouchEnd>(this));
    const GameLogicMain* logic = UIHelper::Logic();
    const bool zenUnlocked = logic && logic->configCtrl && logic->configCtrl->zenUnlock;
    if (logic && !logic->isGuide && !zenUnlocked && AnyThingSDKBanner::instance)
        AnyThingSDKBanner::instance->reshowBannerAd();
    ReSet();
}

void UI_GameView::OnHide() {
    // Hidden without repeating the tests of OnOpen, since the guide and unlock flags may have
    // changed while the screen was open.
    if (AnyThingSDKBanner::instance) AnyThingSDKBanner::instance->hideBannerAd();
    Listen(false);
}

void UI_GameView::ReSet() {
    m_virtual->SetSelectedIndex(VirtualKeys() ? 1 : 0);
}

void UI_GameView::SetScore(const Notification& e) {
    // A null parameter or one of another type gives null here, and the score on show stays.
    const auto* score = dynamic_cast<const EventScore*>(e.param);
    if (score) m_Lable->SetText(std::to_string(score->score));
}

void UI_GameView::SetNextList(const Notification&) {
    ShowNextList();
}

void UI_GameView::ShowNextList() {
    const SandGroupCtrl* group = Group();
    // The front of the queue is copied because a virtual list calls its renderer whenever it needs
    // an entry, when the game's own queue may have moved on. The copy stops at the size of next_,
    // so a longer queue shows only its first groups.
    nextCount_ = 0;
    if (group)
        for (const BockGroupType& g : group->groupQue) {
            if (nextCount_ == static_cast<int>(next_.size())) break;
            next_[static_cast<size_t>(nextCount_++)] = g;
        }
    m_ListNext->SetVirtual();
    m_ListNext->itemRenderer = [this](int index, uikit::Object* item) {
        if (auto* entry = dynamic_cast<UI_NextBlockItem*>(item); entry && index < nextCount_)
            entry->SetInfo(next_[static_cast<size_t>(index)], index);
    };
    // Three while a game runs; fewer only before the first group of a game.
    m_ListNext->SetNumItems(nextCount_);
    // The count is often the same as before while the groups have changed, so the entries are
    // asked for again.
    m_ListNext->RefreshVirtualList();
}

void UI_GameView::SetHoldCom(const Notification&) {
    ShowHold();
}

void UI_GameView::ShowHold() {
    const SandGroupCtrl* group = Group();
    // Without a game the slot is given no group, the same as when nothing is held.
    m_ButtonHold->SetInfo(group ? group->holdGroup : std::nullopt);
}

void UI_GameView::GameStart(const Notification&) {
    ShowNewGame();
}

// A started or resumed game's own queue and hold slot (a resumed one may hold a group and
// refuse holding) replace the last game's at once, not only when its first group falls.
void UI_GameView::ShowNewGame() {
    SetSkillBagList();
    ShowNextList();
    ShowHold();
}

void UI_GameView::SetRebirth(const Notification&) {
    FreashSkillList();
}

void UI_GameView::SetSkillBagList() {
    m_ListSkill->SetVirtual();
    m_ListSkill->itemRenderer = [this](int index, uikit::Object* item) {
        auto* slot = dynamic_cast<UI_SkillItem*>(item);
        if (!slot) return;
        const GameLogicMain* logic = UIHelper::Logic();
        // The bag may hold fewer skills than there are slots: with two in it, slots 2 and 3 are
        // given 0. The bag is read at drawing time, so a refresh is enough to show a change.
        const bool filled =
            logic && index >= 0 && static_cast<size_t>(index) < logic->skillBag.size();
        slot->SetInfo(index, filled ? logic->skillBag[static_cast<size_t>(index)] : 0, this);
    };
    m_ListSkill->SetNumItems(4);
    m_ListSkill->RefreshVirtualList();
}

// Draws with the renderer that SetSkillBagList installed, so that method has to have run before.
void UI_GameView::FreashSkillList() {
    m_ListSkill->SetNumItems(4);
    m_ListSkill->RefreshVirtualList();
}

// Changes only the page and plays the sound; neither parameter is used. EndPickSkill has to follow
// to bring page 0 back.
void UI_GameView::PickSkill(Config::SkillType, const void*) {
    m_OnSkill->SetSelectedIndex(1);
    UIHelper::PlayAudio("event:/pickskill");
}

void UI_GameView::EndPickSkill() {
    m_OnSkill->SetSelectedIndex(0);
}

void UI_GameView::ButtonPause_CallBack() {
    if (auto* pause = UIManager::PushUI<UI_PauseView>(false)) pause->SetInfo(this);
    if (GameLogicMain* logic = UIHelper::Logic()) logic->gameUIPause = true;
}

void UI_GameView::ButtonHold_CallBack() {
    if (GameInputDeal* input = Input()) input->HoldGroup();
}

void UI_GameView::ButtonTest_CallBack() {
    UIManager::PushUI<UI_DebugView>(false);
    // The continue button of the tuning screen clears this flag again; the two have to stay paired
    // or the game would remain paused.
    if (GameLogicMain* logic = UIHelper::Logic()) logic->gameUIPause = true;
}

void UI_GameView::ButtonDown_CallBack() {
    if (GameInputDeal* input = Input()) input->quickDown();
}

void UI_GameView::ButtonRotate_CallBack() {
    if (GameInputDeal* input = Input()) input->RotateGroup();
}

// Touch begin of the pause, hold and test buttons, despite the name: the drop key m_ButtonDown
// goes to ButtonDown_CallBack instead. Each inputPause here is matched by the inputPauseResume of
// ButtonUp.
void UI_GameView::ButtonDown() {
    if (GameInputDeal* input = Input()) input->inputPause();
}

void UI_GameView::ButtonUp() {
    if (GameInputDeal* input = Input()) input->inputPauseResume();
}

// The flag is up from touch begin to touch end, which lets the input see a held key. The work is
// done here and in the three methods below, so the click handlers of left and right are empty.
void UI_GameView::ButtonLeftDown() {
    if (GameInputDeal* input = Input()) input->virtualLeft = true;
}

void UI_GameView::ButtonLeftUp() {
    if (GameInputDeal* input = Input()) input->virtualLeft = false;
}

void UI_GameView::ButtonRightDown() {
    if (GameInputDeal* input = Input()) input->virtualRight = true;
}

void UI_GameView::ButtonRightUp() {
    if (GameInputDeal* input = Input()) input->virtualRight = false;
}

void UI_GameView::OnTouchBegin(uikit::EventContext& context) {
    // With the touch captured, the moves of this finger keep coming here after it leaves the
    // object it started on; OnTouchMove needs them to follow a dragged skill to the cancel button.
    context.CaptureTouch();
}

void UI_GameView::OnTouchMove(uikit::EventContext& context) {
    GameLogicMain* logic = UIHelper::Logic();
    ItemSkillCtrl* skills = logic ? logic->itemSkillCtrl : nullptr;
    // Only while a skill is aimed: an application that found nothing has cancelled the aim
    // itself, and a move delivered with the release must not undo that.
    if (!skills || !skills->bePickSkill) return;
    const uikit::Context* ui = uikit::Context::Current();
    // Worked out anew on each move: dragging onto the cancel button sets the flag, dragging off
    // clears it, and the last move before the release decides.
    skills->bePickCancel =
        m_ButtonCancel->IsAncestorOf(ui ? ui->ObjectUnderFinger(context.fingerId) : nullptr);
}

}  // namespace MainUI
