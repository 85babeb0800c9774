#include "ui/UI_RankItem.h"

#include "ui/UIHelper.h"

namespace MainUI {

void UI_RankItem::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_LabelRank = UIBind::Text(*this, "LabelRank");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_LabelNum = UIBind::Text(*this, "LabelNum");
}

void UI_RankItem::SetInfo(int number, const std::string& Name, int Score) {
    m_LabelRank->SetText(std::to_string(number + 1));
    // The last four letters of a longer name are its number (the template shows the two
    // apart); a short name gets the number 0001.
    const std::string_view whole = Name;
    std::string_view name = whole, num = "0001";
    if (const size_t length = UIHelper::Utf8Length(Name); length > 3) {
        const size_t cut = UIHelper::Utf8Offset(Name, length - 4);
        name = whole.substr(0, cut);
        num = whole.substr(cut);
    }
    m_LabelName->SetVar("name", name);
    m_LabelName->SetVar("num", num);
    m_LabelName->FlushVars();
    m_LabelNum->SetText(std::to_string(Score));
    rank = number;
}

}  // namespace MainUI
