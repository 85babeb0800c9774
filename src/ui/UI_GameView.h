// The game screen over the sand well: the score, the next queue, the hold slot, the four
// item-skill slots, the pause, hold and tuning buttons and, with the on-screen keys setting,
// left, right, drop and rotate. It drives the game only through calls into the game loop,
// the falling group, the touch input and the item skills, and learns of the game through the
// event bus while it is open.
#pragma once

#include <array>
#include <memory>

#include "game/Config.h"
#include "services/BockGroupType.h"
#include "ui/UIBase.h"
#include "ui/UIBind.h"

struct Notification;

namespace MainUI {

class UI_ComHold;

class UI_GameView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9ku57421";
    static std::shared_ptr<UI_GameView> CreateInstance() {
        return UIBind::Create<UI_GameView>("GameView");
    }

    uikit::Controller* m_OnSkill = nullptr;  // page 1 while a skill is dragged
    uikit::Controller* m_virtual = nullptr;  // page 1 with the on-screen keys
    uikit::Button* m_ButtonPause = nullptr;
    uikit::TextField* m_Lable = nullptr;
    uikit::List* m_ListNext = nullptr;
    UI_ComHold* m_ButtonHold = nullptr;
    uikit::Button* m_ButtonTest = nullptr;
    uikit::List* m_ListSkill = nullptr;
    uikit::Button* m_ButtonCancel = nullptr;
    uikit::Button* m_ButtonLeft = nullptr;
    uikit::Button* m_ButtonRight = nullptr;
    uikit::Button* m_ButtonDown = nullptr;
    uikit::Button* m_ButtonRotate = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    void OnHide() override;
    // The on-screen keys follow the setting again (it may have changed while paused).
    void ReSet();

    // Event handlers.
    void SetScore(const Notification& e);
    void SetNextList(const Notification& e);
    void SetHoldCom(const Notification& e);
    void GameStart(const Notification& e);
    void SetRebirth(const Notification& e);
    // The skill slots, the next queue and the hold slot of the game that has just started;
    // the start's event does this, and a flow that opens the screen after the start calls it.
    void ShowNewGame();

    // The skill slots.
    void SetSkillBagList();
    void FreashSkillList();
    void PickSkill(Config::SkillType ttype, const void* obj);
    void EndPickSkill();

    // Clicks.
    void ButtonPause_CallBack();
    void ButtonHold_CallBack();
    void ButtonTest_CallBack();
    void ButtonCancel_CallBack() {}
    void ButtonLeft_CallBack() {}
    void ButtonRight_CallBack() {}
    void ButtonDown_CallBack();
    void ButtonRotate_CallBack();

    // Touches.
    void ButtonDown();
    void ButtonUp();
    void ButtonLeftDown();
    void ButtonLeftUp();
    void ButtonRightDown();
    void ButtonRightUp();
    void OnTouchBegin(uikit::EventContext& context);
    void OnTouchMove(uikit::EventContext& context);
    void OnTouchEnd(uikit::EventContext&) {}

private:
    // The seven event-bus registrations of an open screen, added or removed.
    void Listen(bool add);
    void ShowNextList();
    void ShowHold();

    // The queue as the last queue event left it, in queue order.
    std::array<BockGroupType, Config::queNum> next_{};
    int nextCount_ = 0;
};

}  // namespace MainUI
