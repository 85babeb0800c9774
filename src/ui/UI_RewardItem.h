// One received item (the reward screen, the game-over gift): its icon and count; a tap
// shows its description.
#pragma once

#include <memory>

#include "online/GoodsInfo.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"

namespace MainUI {

class UI_RewardItem : public uikit::Button, public UIComBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9k9v0z3h";
    static std::shared_ptr<UI_RewardItem> CreateInstance() {
        return UIBind::Create<UI_RewardItem>("RewardItem");
    }

    uikit::Loader* m_LoaderItem = nullptr;
    uikit::TextField* m_LabelCount = nullptr;
    GoodsInfo m_itemInfo;

    void ConstructComponent() override;
    void SetButton() override;
    void SetInfo(const GoodsInfo& item);
    void ButtonRoot_CallBack();
};

}  // namespace MainUI
