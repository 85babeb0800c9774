// First run: the player chooses a display name (the store nickname is offered, spaces are
// removed as they are typed), the name is set on the backend with a number added to it (the
// boards show "Sandy#4821", the menu's top five "Sandy"), then the tutorial game starts
// with four items in the bag, the game screen and the tutorial over it.
#pragma once

#include <memory>
#include <string>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_NewPlayerView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kwrna2f";
    static std::shared_ptr<UI_NewPlayerView> CreateInstance() {
        return UIBind::Create<UI_NewPlayerView>("NewPlayerView");
    }
    static constexpr const char* kNameTooShort = "名字太短啦,最少3个字";
    static constexpr const char* kNameTooLong = "名字太长啦,最多21个字";
    static constexpr const char* kNameInvisible = "名字里不能有看不见的字符";
    // The items the tutorial game starts with, in this order.
    static constexpr int32_t kGuideItems[] = {10000, 10001, 10004, 10005};

    uikit::Button* m_ButtonStart = nullptr;
    uikit::TextInput* m_LabelName = nullptr;
    uikit::Transition* m_t2 = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    // The name field changed: every space goes.
    void onChanged();
    void ButtonStart_CallBack();

private:
    void ShowMessage(const std::string& text);
    void StartGuide();
};

}  // namespace MainUI
