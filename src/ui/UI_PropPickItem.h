// An owned skill item in the item-picking screen: a tap chooses one unit of it, a long press
// shows its description (and the release that ends it chooses nothing).
#pragma once

#include <memory>

#include "online/GoodsInfo.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_PickSkillView;

class UI_PropPickItem : public uikit::Button, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kkyxw3d";
    static constexpr float kLongPressSeconds = 0.3f;
    static std::shared_ptr<UI_PropPickItem> CreateInstance() {
        return UIBind::Create<UI_PropPickItem>("PropPickItem");
    }

    uikit::Controller* m_empty = nullptr;
    uikit::Loader* m_LoaderItem = nullptr;
    uikit::TextField* m_LabelCount = nullptr;

    GoodsInfo m_itemInfo;
    UI_PickSkillView* m_father = nullptr;
    bool beLongPerss = false;

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(const GoodsInfo& item, UI_PickSkillView* father);

    void ButtonRoot_CallBack();

private:
    void PressBegan() { beLongPerss = false; }
    void LongPressed();
};

}  // namespace MainUI
