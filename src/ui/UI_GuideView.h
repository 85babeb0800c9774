// The tutorial over the game screen of the first game: thirteen steps, one page of "step"
// each. Every step lets the player use only the move it teaches (the touch input's
// permissions) and may stop the falling group until the player has done it. The sand
// engine and the input advance it with EGuidePos (a turn by a tap, a move stopped by the
// right wall, a group coming into view, a clear and its end, a hold on the hold step), and so does
// "ButtonContinue" on the last page; the advance after the last step ends the tutorial and
// the game goes on as a Normal game. Leaving the tutorial game through the pause menu ends
// the tutorial too, with every move allowed again.
#pragma once

#include <functional>
#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

struct Notification;

namespace MainUI {

class UI_GuideView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kf4qq5r";
    static std::shared_ptr<UI_GuideView> CreateInstance() {
        return UIBind::Create<UI_GuideView>("GuideView");
    }

    enum class GuideStep {
        Init = 0,
        WaitNextOne = 1,
        Rotate = 2,
        Move = 3,
        DownOne = 4,
        Match = 5,
        WaitNextTwo = 6,
        Hold = 7,
        DownTwo = 8,
        WaitMatch1 = 9,
        WaitMatch1Done = 10,
        WaitMatch2 = 11,
        WaitMatch2Done = 12,
    };

    uikit::Controller* m_step = nullptr;
    uikit::Button* m_ButtonContinue = nullptr;
    uikit::TextField* m_title = nullptr;
    uikit::Component* m_Point = nullptr;

    int maxStep = 12;
    int curStep = -1;  // set when the screen is made: the tutorial runs once a program run
    std::function<void()> callBack;  // when the tutorial ends

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    void OnHide() override;
    void SetInfo(std::function<void()> cb) { callBack = std::move(cb); }

    void GroupPosEnd(const Notification& e);
    void ButtonContinue_CallBack();
    // The next step, or the end after the last.
    void Next();

private:
    void Apply(GuideStep step);
    void Finish();
    // The tutorial game was left before the tutorial ended.
    void LeftEarly();
};

}  // namespace MainUI
