#include "ui/UI_PropPickSelItem.h"

namespace MainUI {

void UI_PropPickSelItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
}

}  // namespace MainUI
