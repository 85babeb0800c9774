// After a game over, while the game still has its rebirth: watch a video to continue with
// four extra item skills, or give up and see the game-over screen.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_ConformRebornView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kniqo6w";
    static std::shared_ptr<UI_ConformRebornView> CreateInstance() {
        return UIBind::Create<UI_ConformRebornView>("ConformRebornView");
    }

    uikit::Button* m_ButtonAd = nullptr;
    uikit::Button* m_ButtonAbandon = nullptr;
    uikit::Loader* m_LoaderItem = nullptr;

    bool m_isDaiy = false;
    int score = 0;

    // The items a rebirth grants, in the order they join the skill bag.
    static constexpr int kRebirthItems[] = {10004, 10000, 10005, 10008};

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(bool isDailyChallenge, int finalScore);
    void ButtonAd_CallBack();
    void ButtonAbandon_CallBack();
};

}  // namespace MainUI
