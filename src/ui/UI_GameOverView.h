// The end of a game: the final score and, after a daily challenge of more than 10000 points,
// the daily gift with the offer of a video that doubles it.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_RewardItem;

class UI_GameOverView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9khccg28";
    static std::shared_ptr<UI_GameOverView> CreateInstance() {
        return UIBind::Create<UI_GameOverView>("GameOverView");
    }

    uikit::Controller* m_type = nullptr;  // 0 plain, 1 gift granted, 2 gift doubled
    uikit::TextField* m_LabelScore = nullptr;
    uikit::Button* m_ButtonBack = nullptr;
    uikit::Button* m_ButtonAdDaily = nullptr;
    UI_RewardItem* m_ComItem = nullptr;
    uikit::Transition* m_t0 = nullptr;

    static constexpr int kGiftItem = 20001;
    static constexpr int kGiftScore = 10000;  // a daily score above it earns the gift

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void SetInfo(bool isDailyChallenge, int score);
    void SetGift();
    void ButtonBack_CallBack();
    void ButtonAdDaily_CallBack();

private:
    void ShowGift(int count);
};

}  // namespace MainUI
