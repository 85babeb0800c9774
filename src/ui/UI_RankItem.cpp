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
    if (m_LabelRank) m_LabelRank->SetText(std::to_string(number + 1));
    const size_t length = UIHelper::Utf8Length(Name);
    std::string name = Name, num = "0001";
    if (length > 3) {
        name = UIHelper::Utf8Left(Name, length - 4);
        num = Name.substr(name.size());
    }
    if (m_LabelName) {
        m_LabelName->SetVar("name", name);
        m_LabelName->SetVar("num", num);
        m_LabelName->FlushVars();
    }
    if (m_LabelNum) m_LabelNum->SetText(std::to_string(Score));
    rank = number;
}

}  // namespace MainUI
