// One of the four chosen slots of the item-picking screen: a tap gives the item back, a long
// press shows its description; an empty slot ignores taps.
#pragma once

#include <memory>

#include "online/GoodsInfo.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_PickSkillView;

class UI_PropPickSelItem : public uikit::Button, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9k90pc3e";
    static std::shared_ptr<UI_PropPickSelItem> CreateInstance() {
        return UIBind::Create<UI_PropPickSelItem>("PropPickSelItem");
    }

    uikit::Controller* m_empty = nullptr;  // 0 holds an item, 1 empty
    uikit::Loader* m_LoaderItem = nullptr;

    // The chosen entry of the picking screen this slot shows; none for an empty slot.
    const GoodsInfo* m_itemInfo = nullptr;
    UI_PickSkillView* m_father = nullptr;
    bool beLongPerss = false;

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(const GoodsInfo* item, UI_PickSkillView* father);

    void ButtonRoot_CallBack();

private:
    void PressBegan() { beLongPerss = false; }
    void LongPressed();
};

}  // namespace MainUI
