// The bag on the embedded backend: the items of a new account, a gift container opened into
// the reward screen, the description on a press, the video's items, an empty bag.
#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "config/Item.h"
#include "ui/UIHelper.h"
#include "ui/UI_ComGoodsTips.h"
#include "ui/UI_GetGoodsView.h"
#include "ui/UI_PackBagView.h"
#include "ui/UI_PropItem.h"

namespace uitest {
namespace {

using MainUI::UI_PackBagView;
using MainUI::UI_PropItem;
using MainUI::UIManager;
using Rows = std::vector<std::string>;

class PackBagViewTest : public ScreenWorld {
protected:
    UI_PackBagView* Open() {
        auto* view = UIManager::PushUI<UI_PackBagView>(false);
        EXPECT_TRUE(view);
        Idle();
        return view;
    }
    // The rows shown, as "id xcount", with "+open" on those that have the open button.
    Rows Shown(UI_PackBagView* view) {
        Rows rows;
        for (int i = 0; i < view->m_ListPack->numItems(); ++i) {
            auto* row = dynamic_cast<UI_PropItem*>(view->m_ListPack->ItemObject(i));
            if (!row) continue;
            rows.push_back(std::to_string(row->info.goodsId) + " x" + row->m_LabelCount->text() +
                           (row->m_ButtonOpen->visible() ? " +open" : ""));
        }
        return rows;
    }
    std::string Tips() { return MainUI::UIHelper::goodsTips()->m_LabelTips->text(); }
};

// What a new account starts with.
const Rows kStart = {"10000 x2", "10001 x2", "10002 x2", "10004 x1", "20001 x1 +open"};

TEST_F(PackBagViewTest, TheBagListsEveryItemAndOnlyContainersCanBeOpened) {
    UI_PackBagView* view = Open();
    EXPECT_EQ(view->m_empty->selectedIndex(), 0);
    EXPECT_EQ(Shown(view), kStart);
    EXPECT_EQ(Text("PackBagView/ListPack/0/LabelName"), "圆形炸弹");
    EXPECT_EQ(Text("PackBagView/ListPack/4/LabelName"), "每日礼包");
    Click("PackBagView/ButtonClose");
    EXPECT_FALSE(ScreenWorld::Shown("PackBagView"));
}

TEST_F(PackBagViewTest, AGiftOpensIntoTheRewardScreenAndTheListFollows) {
    UI_PackBagView* view = Open();
    // The backend refuses once: the error, the bag as it was.
    client().hooks().FailNext(backend::Operation::UnlockContainerItem);
    Click("PackBagView/ListPack/4/ButtonOpen");
    EXPECT_NE(MessageShown().find("/Client/UnlockContainerItem"), std::string::npos) << MessageShown();
    EXPECT_FALSE(account().loadingShown);
    Click("ConformView/ButtonOk");
    EXPECT_EQ(Shown(view), kStart);

    Click("PackBagView/ListPack/4/ButtonOpen");
    EXPECT_FALSE(account().loadingShown);
    ASSERT_TRUE(ScreenWorld::Shown("GetGoodsView"));
    std::vector<int32_t> granted;
    for (const GoodsInfo& g : UIManager::Get<MainUI::UI_GetGoodsView>()->goods()) granted.push_back(g.goodsId);
    EXPECT_EQ(granted, (std::vector<int32_t>{10000, 10003, 10004}));
    EXPECT_EQ(Shown(view), (Rows{"10000 x3", "10001 x2", "10002 x2", "10004 x2", "10003 x1"}));
    EXPECT_FALSE(PopupShown());  // the press on the button opened, it showed no description
    Click("GetGoodsView/ButtonOk");
    EXPECT_TRUE(ScreenWorld::Shown("PackBagView"));
}

TEST_F(PackBagViewTest, APressOnARowShowsTheItemsDescription) {
    Open();
    const struct {
        const char* row;
        int32_t id;
    } rows[] = {{"PackBagView/ListPack/0", 10000}, {"PackBagView/ListPack/4", 20001}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        Click(r.row);
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(Tips(), MainUI::UIHelper::FindItem(r.id)->Desc);
        Touch(engine::TouchPhase::Began, {60, 2300});  // anywhere else closes it
        Touch(engine::TouchPhase::Ended, {60, 2300});
        EXPECT_FALSE(PopupShown());
    }
}

TEST_F(PackBagViewTest, AWatchedVideoAddsItsItemsToTheList) {
    UI_PackBagView* view = Open();
    NextVideo(false);  // closed before its end: nothing
    Click("PackBagView/ButtonPlayAD");
    VideoEnds();
    EXPECT_EQ(Shown(view), kStart);

    NextVideo(true);
    Click("PackBagView/ButtonPlayAD");
    VideoEnds();
    EXPECT_EQ(Shown(view), (Rows{"10000 x2", "10001 x3", "10002 x3", "10004 x1", "20001 x1 +open", "10005 x1"}));
}

TEST_F(PackBagViewTest, AnEmptyBagShowsItsEmptyPage) {
    {
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        const auto held = maker->GetUserInventory(ticket, {});
        ASSERT_TRUE(held.ok());
        for (const auto& item : held.result->Inventory)
            ASSERT_TRUE(maker->ConsumeItem(ticket, {item.ItemInstanceId, *item.RemainingUses}).ok());
    }
    account().GetCharacterInventory({});
    Settle();
    UI_PackBagView* view = Open();
    EXPECT_EQ(view->m_empty->selectedIndex(), 1);
    EXPECT_EQ(view->m_ListPack->numItems(), 0);
}

}  // namespace
}  // namespace uitest
