// One row of the tuning screen: what it tunes, a slider and the value as a number to type,
// kept in step; every change is applied to the running game at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/Config.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_DebugItem : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kkn8o2d";
    static std::shared_ptr<UI_DebugItem> CreateInstance() {
        return UIBind::Create<UI_DebugItem>("DebugItem");
    }

    uikit::TextInput* m_LabelEditNum = nullptr;
    uikit::TextField* m_LabelName = nullptr;
    uikit::Slider* m_SliderBar = nullptr;
    Config::DebugType m_type = Config::DebugType::TypeNormalSpeed;
    // Run after the row has applied its value to the game.
    std::function<void(UI_DebugItem&)> onApplied;

    // The game's value that a row of `type` tunes (0 without a game).
    static double ValueInForce(Config::DebugType type);

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo(const std::string& Name, double min, double max, double cur,
                 Config::DebugType type);
    // Shows `cur` on the slider and as the number. The slider spans the row's own range,
    // widened to take in a value outside it (Zen's slower fall on the Normal speed rows), so
    // the knob and the number always show the value the game uses.
    void ShowValue(double cur);
    void OnChanged();
    void OnEditChanged();
    // The player has left the number: text that is not a number in range gives way to the
    // value in force.
    void OnEditEnd();
    void SetValue();

private:
    // The typed text as a number the slider can take, if it is one.
    std::optional<float> TypedNumber() const;

    double min_ = 0, max_ = 0;  // the row's own range
};

}  // namespace MainUI
