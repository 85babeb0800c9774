/*
 * Fills the one popup that UIHelper reuses, so each SetInfo replaces the previous item's text.
 */
#include "ui/UI_ComGoodsTips.h"

namespace MainUI {

void UI_ComGoodsTips::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_LabelTips = UIBind::Text(*this, "LabelTips");
}

void UI_ComGoodsTips::SetInfo(const std::string& tips) {
    m_LabelTips->SetText(tips);
}

}  // namespace MainUI
