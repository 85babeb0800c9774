/*
 * Looks up the notice's text field when the view is built.
 */
#include "ui/UI_ToastView.h"

namespace MainUI {

void UI_ToastView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_LabelTest = UIBind::Text(*this, "LabelTest");
}

}  // namespace MainUI
