/*
 * Lists received goods and runs a callback when OK is pressed. SetInfo keeps both the goods and
 * the callback in the view, because the virtual list asks for its rows later and the button is
 * pressed after SetInfo has returned.
 */
#include "ui/UI_GetGoodsView.h"

#include "ui/UIHelper.h"
#include "ui/UI_RewardItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

void UI_GetGoodsView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_ListMain = UIBind::List(*this, "ListMain", UI_RewardItem::URL, "RewardItem");
    m_LabelText = UIBind::Text(*this, "LabelText");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_GetGoodsView::SetButton() {
    m_ButtonOk->onClick.Add(EventCallback::Of<&UI_GetGoodsView::ButtonOk_CallBack>(this));
}

void UI_GetGoodsView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_GetGoodsView::OnOpen() {
    UIHelper::PlayAudio("event:/commonGet");
}

void UI_GetGoodsView::SetInfo(std::vector<GoodsInfo> goodsList, GetGoodsCallback cb) {
    callback = std::move(cb);
    goods_ = std::move(goodsList);
    m_ListMain->SetVirtual();
    m_ListMain->itemRenderer = [this](int index, uikit::Object* item) {
        auto* reward = dynamic_cast<UI_RewardItem*>(item);
        // The renderer reads the view's own copy, and an index outside it leaves the row
        // untouched.
        if (reward && index >= 0 && static_cast<size_t>(index) < goods_.size())
            reward->SetInfo(goods_[static_cast<size_t>(index)]);
    };
    const int count = static_cast<int>(goods_.size());
    m_ListMain->SetNumItems(count);
    m_ListMain->ResizeToFit(count);
}

void UI_GetGoodsView::ButtonOk_CallBack() {
    // Run from a copy, so a callback that calls SetInfo can replace the member without destroying
    // the function being run. The window is hidden afterwards in either case.
    const GetGoodsCallback run = callback;
    if (run) run();
    HideWindow();
}

}  // namespace MainUI
