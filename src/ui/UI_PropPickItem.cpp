#include "ui/UI_PropPickItem.h"

namespace MainUI {

void UI_PropPickItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    m_LabelCount = UIBind::Text(*this, "LabelCount");
}

}  // namespace MainUI
