#include "ui/UI_GuideView.h"

#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "services/NotificationCenter.h"
#include "ui/UIHelper.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;
using Step = Config::EventStep;

void UI_GuideView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_step = UIBind::Controller(*this, "step");
    m_ButtonContinue = UIBind::Button(*this, "ButtonContinue");
    m_title = UIBind::Text(*this, "title");
    m_Point = UIBind::Component(*this, "Point");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_GuideView::SetButton() {
    m_ButtonContinue->onClick.Add(EventCallback::Of<&UI_GuideView::ButtonContinue_CallBack>(this));
}

void UI_GuideView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    hostWindow.modal = false;
}

void UI_GuideView::OnOpen() {
    NotificationCenter::Get().AddEventListener(ENotificationMsgType::EGuidePos,
                                               NotificationListener::Of<&UI_GuideView::GroupPosEnd>(this));
    // The first opening goes from -1 through Init to WaitNextOne; after the tutorial has ended
    // this call does nothing.
    Next();
}

void UI_GuideView::OnHide() {
    NotificationCenter::Get().RemoveEventListener(ENotificationMsgType::EGuidePos,
                                                  NotificationListener::Of<&UI_GuideView::GroupPosEnd>(this));
    // Hidden before its end: the pause menu's save or abandon left the tutorial game. The
    // tutorial is over, and the next game must not keep the moves it had forbidden.
    if (curStep <= maxStep) LeftEarly();
}

void UI_GuideView::LeftEarly() {
    // Marks the end before the null check, so that a later Next returns at once even if the game
    // logic is gone. Unlike Finish, this method runs no callBack and leaves the speed and the
    // pause flag alone.
    curStep = maxStep + 1;
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic) return;
    if (logic->gameInputDealCtrl) logic->gameInputDealCtrl->GuideFinish();
    logic->isGuide = false;
}

void UI_GuideView::GroupPosEnd(const Notification&) {
    Next();
}

void UI_GuideView::ButtonContinue_CallBack() {
    Next();
}

void UI_GuideView::Next() {
    // Ended: an advance while the guide is on its way out changes nothing.
    if (curStep > maxStep) return;
    for (;;) {
        engine::Log::Info("####GuideStep.Next");
        ++curStep;
        if (curStep > maxStep) return Finish();
        m_step->SetSelectedIndex(curStep);
        const auto step = static_cast<GuideStep>(curStep);
        Apply(step);
        if (step != GuideStep::Init) return;  // Init goes on to the first wait at once
    }
}

// What each step allows, whether the falling group waits, and the funnel step it reports.
void UI_GuideView::Apply(GuideStep step) {
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic || !logic->gameInputDealCtrl || !logic->sandGroupCtrl) return;
    GameInputDeal& input = *logic->gameInputDealCtrl;
    SandGroupCtrl& group = *logic->sandGroupCtrl;
    const auto report = [](Step funnel) {
        if (AccountSDK* account = UIHelper::Account()) account->GameStepEvent(funnel, Step::InitEnd);
    };
    switch (step) {
        case GuideStep::Init:
            input.canMove = input.canRotate = input.canSpeedHigh = input.canSpeedMax =
                input.canHold = false;
            group.speed = 0;
            break;
        case GuideStep::WaitNextOne:
        case GuideStep::WaitNextTwo:
            group.SetNormalSpeed();
            break;
        case GuideStep::Rotate:
            group.speed = 0;
            input.canRotate = true;
            report(Step::GuideStep_Rotate);
            break;
        case GuideStep::Move:
            group.speed = 0;
            input.canMove = true;
            input.canRotate = false;
            report(Step::GuideStep_Move);
            break;
        case GuideStep::DownOne:
            input.canMove = false;
            input.canSpeedMax = true;
            report(Step::GuideStep_Down);
            break;
        case GuideStep::Match:
        case GuideStep::WaitMatch1:
            input.canSpeedMax = false;
            break;
        case GuideStep::Hold:
            group.speed = 0;
            input.canHold = true;  // the one step that is moved on by a hold
            report(Step::GuideStep_Hold);
            break;
        case GuideStep::DownTwo:
            input.canHold = false;
            input.canSpeedMax = true;
            group.speed = 0;
            break;
        case GuideStep::WaitMatch1Done:
            break;
        case GuideStep::WaitMatch2:
            report(Step::GuideStep_Combo);
            break;
        case GuideStep::WaitMatch2Done:
            logic->gameUIPause = true;
            break;
    }
}

// The advance after the last step: the tutorial game goes on as a Normal game.
void UI_GuideView::Finish() {
    // The callback runs first, while isGuide is still set and the last step's pause is still on.
    if (callBack) callBack();
    GameLogicMain* logic = UIHelper::Logic();
    if (logic) {
        if (logic->gameInputDealCtrl) logic->gameInputDealCtrl->GuideFinish();
        if (logic->sandGroupCtrl) logic->sandGroupCtrl->SetNormalSpeed();
        logic->gameUIPause = false;
        logic->isGuide = false;
    }
    HideWindow();
}

}  // namespace MainUI
