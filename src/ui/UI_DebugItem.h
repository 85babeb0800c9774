// One row of the tuning screen: what it tunes, a slider and the value as a number to type,
// kept in step; every change is applied to the running game at once.
#pragma once

#include <memory>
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

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo(const std::string& Name, double min, double max, double cur,
                 Config::DebugType type);
    void OnChanged();
    void OnEditChanged();
    void SetValue();
};

}  // namespace MainUI
