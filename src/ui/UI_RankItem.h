// A leaderboard row: place, name (the display name's last four characters, the number the
// backend adds to a name, shown apart through the template's variables) and score.
#pragma once

#include <memory>
#include <string>

#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_RankItem : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knqza26";
    static std::shared_ptr<UI_RankItem> CreateInstance() {
        return UIBind::Create<UI_RankItem>("RankItem");
    }

    uikit::TextField* m_LabelRank = nullptr;
    uikit::TextField* m_LabelName = nullptr;  // template with "name" and "num"
    uikit::TextField* m_LabelNum = nullptr;
    int rank = 0;

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo(int number, const std::string& Name, int Score);
};

}  // namespace MainUI
