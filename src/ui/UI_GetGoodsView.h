// The reward screen: the items the player has just received, and OK.
#pragma once

#include <memory>
#include <vector>

#include "online/GoodsInfo.h"
#include "ui/UIBase.h"
#include "ui/UIBind.h"
#include "ui/UICallbacks.h"

namespace MainUI {

class UI_GetGoodsView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knqza24";
    static std::shared_ptr<UI_GetGoodsView> CreateInstance() {
        return UIBind::Create<UI_GetGoodsView>("GetGoodsView");
    }

    uikit::Button* m_ButtonOk = nullptr;
    uikit::List* m_ListMain = nullptr;
    uikit::TextField* m_LabelText = nullptr;

    // Run by OK; may be none.
    GetGoodsCallback callback;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    void SetInfo(std::vector<GoodsInfo> goodsList, GetGoodsCallback cb);
    void ButtonOk_CallBack();

    const std::vector<GoodsInfo>& goods() const { return goods_; }

private:
    std::vector<GoodsInfo> goods_;
};

}  // namespace MainUI
