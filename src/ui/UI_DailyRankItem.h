// A row of the main menu's top five of today's daily challenge: place and name.
#pragma once

#include <memory>
#include <string>

#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_DailyRankItem : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9koko23j";
    static std::shared_ptr<UI_DailyRankItem> CreateInstance() {
        return UIBind::Create<UI_DailyRankItem>("DailyRankItem");
    }

    uikit::Controller* m_rankType = nullptr;  // pages 0 to 2 the first three places, 3 the others
    uikit::TextField* m_LabelName = nullptr;
    uikit::TextField* m_LabelRank = nullptr;
    int rank = 0;

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo(int number, const std::string& Name, int Score);
};

}  // namespace MainUI
