// The item-description popup shown above an item (UIHelper::ShowGoodsTips).
#pragma once

#include <memory>
#include <string>

#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

// UIHelper keeps one shared instance of this component, so a text given to SetInfo stays until the
// next SetInfo replaces it.
class UI_ComGoodsTips : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kqo3q6p";
    static std::shared_ptr<UI_ComGoodsTips> CreateInstance() {
        return UIBind::Create<UI_ComGoodsTips>("ComGoodsTips");
    }

    // Null until ConstructComponent has bound it; a raw pointer that this class does not delete.
    uikit::TextField* m_LabelTips = nullptr;

    void ConstructComponent() override;
    void SetButton() override {}
    void SetInfo(const std::string& tips);
};

}  // namespace MainUI
