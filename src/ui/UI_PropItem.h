// A row of the bag: icon, name, count and, for a gift container, the open button.
#pragma once

#include <memory>

#include "online/GoodsInfo.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_PackBagView;

class UI_PropItem : public uikit::Component, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9ki68s2m";
    static std::shared_ptr<UI_PropItem> CreateInstance() {
        return UIBind::Create<UI_PropItem>("PropItem");
    }

    uikit::TextField* m_LabelCount = nullptr;
    uikit::TextField* m_LabelName = nullptr;
    uikit::Loader* m_LoaderItem = nullptr;
    uikit::Button* m_ButtonOpen = nullptr;

    GoodsInfo info;
    UI_PackBagView* father = nullptr;

    void ConstructComponent() override;
    void SetButton() override {}
};

}  // namespace MainUI
