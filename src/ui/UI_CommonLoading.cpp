/*
 * Binds the indicator's animation "t1" and does nothing else.
 */
#include "ui/UI_CommonLoading.h"

namespace MainUI {

void UI_CommonLoading::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_t1 = UIBind::Transition(*this, "t1");
}

}  // namespace MainUI
