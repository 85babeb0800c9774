#include "ui/UI_PropItem.h"

namespace MainUI {

void UI_PropItem::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_LabelCount = UIBind::Text(*this, "LabelCount");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    m_ButtonOpen = UIBind::Button(*this, "ButtonOpen");
}

}  // namespace MainUI
