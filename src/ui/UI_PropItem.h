// A row of the bag: icon, name and count of one item; a gift container also has the button
// that opens it. A press on the row shows the item's description.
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
    void SetButton() override;
    // Shows `item` (none: the row keeps what it showed) for the bag `bag`.
    void SetInfo(const GoodsInfo* item, UI_PackBagView* bag);

    void ButtonOpen_CallBack();

private:
    void ShowTips(uikit::EventContext& context);
};

}  // namespace MainUI
