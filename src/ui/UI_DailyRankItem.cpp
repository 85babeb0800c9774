/*
 * Fills one ranking row from a zero-based place and a name: place 0 reads as 1, and places from 3
 * on share page 3.
 */
#include "ui/UI_DailyRankItem.h"

#include "ui/UIHelper.h"

namespace MainUI {

void UI_DailyRankItem::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_rankType = UIBind::Controller(*this, "rankType");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_LabelRank = UIBind::Text(*this, "LabelRank");
}

void UI_DailyRankItem::SetInfo(int number, const std::string& Name, int) {
    m_LabelRank->SetText(std::to_string(number + 1));
    rank = number;
    // A name longer than three characters loses the backend's four-character number.
    const size_t length = UIHelper::Utf8Length(Name);
    // A seven-character name keeps its first three; the test also keeps the unsigned length - 4
    // from wrapping below zero.
    m_LabelName->SetText(length > 3 ? UIHelper::Utf8Left(Name, length - 4) : Name);
    m_rankType->SetSelectedIndex(number < 3 ? number : 3);
}

}  // namespace MainUI
