// The item-picking screen on the embedded backend: choosing and giving back, descriptions on
// a long press, the confirmation with the daily try and the consumption (failing too), and
// the video's extra items.
#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "config/Item.h"
#include "game/GameLogicMain.h"
#include "online/DailyRecord.h"
#include "ui/UIHelper.h"
#include "ui/UI_ComGoodsTips.h"
#include "ui/UI_PickSkillView.h"
#include "ui/UI_PropPickItem.h"
#include "ui/UI_PropPickSelItem.h"

namespace uitest {
namespace {

using MainUI::UI_PickSkillView;
using MainUI::UI_PropPickItem;
using MainUI::UI_PropPickSelItem;
using MainUI::UIManager;
using Rows = std::vector<std::string>;

// The skill items of a new account, as the owned list shows them.
const Rows kOwned = {"10000 x2", "10001 x2", "10002 x2", "10004 x1"};

class PickSkillViewTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        AccountSDK::enableWritePlayerEvent = true;  // as the game data switches it on
    }
    UI_PickSkillView* Open(bool daily = false, bool zen = false) {
        auto* view = UIManager::PushUI<UI_PickSkillView>(true);
        EXPECT_TRUE(view);
        view->SetInfo([this] { ++started; }, daily, zen);
        Idle();
        return view;
    }
    UI_PickSkillView& view() { return *UIManager::Get<UI_PickSkillView>(); }
    // The owned list as "id xcount"; the four slots as ids, "-" for an empty one.
    Rows Owned() {
        Rows rows;
        for (int i = 0; i < view().m_ListPack->numItems(); ++i)
            if (auto* item = dynamic_cast<UI_PropPickItem*>(view().m_ListPack->ItemObject(i)))
                rows.push_back(std::to_string(item->m_itemInfo.goodsId) + " x" + item->m_LabelCount->text());
        return rows;
    }
    Rows Slots() {
        Rows slots;
        for (int i = 0; i < view().m_ListPick->numItems(); ++i) {
            auto* slot = dynamic_cast<UI_PropPickSelItem*>(view().m_ListPick->ItemObject(i));
            const bool full = slot && slot->m_empty->selectedIndex() == 0 && slot->m_itemInfo;
            slots.push_back(full ? std::to_string(slot->m_itemInfo->goodsId) : "-");
        }
        return slots;
    }
    void Choose(int index) { Click("PickSkillView/ListPack/" + std::to_string(index)); }
    void GiveBack(int index) { Click("PickSkillView/ListPick/" + std::to_string(index)); }
    // The player's inventory on the backend, as "id xcount".
    Rows Remote() {
        auto maker = Maker();
        const auto held = maker->GetUserInventory(MakerLogin(*maker, TapId()), {});
        Rows rows;
        for (const auto& item : held.result->Inventory) rows.push_back(item.ItemId + " x" + std::to_string(*item.RemainingUses));
        return rows;
    }
    std::vector<std::string> GameStarts() {
        Settle();
        std::vector<std::string> costs;
        for (const auto& e : Maker()->playerEvents().List(std::string("VORNE_GAME_START")))
            costs.push_back(nlohmann::json::parse(e.Body).value("VORNE_GAME_START_GoodsCost", "?"));
        return costs;
    }
    // Today's tries left as the backend's record holds them.
    void SetTriesLeft(int left) {
        auto maker = Maker();
        const std::string day = DailyRecord::DateKey(account().curDataTime);
        const std::string record = R"({"daily_left_count":{")" + day + R"(":)" + std::to_string(left) +
                                   R"(},"daily_add_count":{")" + day + R"(":0}})";
        ASSERT_TRUE(maker->UpdateUserData(MakerLogin(*maker, TapId()), {{{"PlayerData", record}}, {}}).ok());
    }
    // The daily tries record on the backend.
    std::string StoredRecord() {
        auto maker = Maker();
        const auto read = maker->GetUserData(MakerLogin(*maker, TapId()), {{"PlayerData"}});
        const auto it = read.result->Data.find("PlayerData");
        return it == read.result->Data.end() ? "" : it->second.Value;
    }
    GameLogicMain& logic() { return *world->logic; }
    int started = 0;
};

TEST_F(PickSkillViewTest, UpToFourAreChosenAndGivenBackInTheirSlots) {
    Open();
    // Page 1 means there are items here and page 0 that there are none, the reverse of the bag
    // screen's m_empty.
    EXPECT_EQ(view().m_empty->selectedIndex(), 1);
    EXPECT_EQ(Owned(), kOwned);
    EXPECT_EQ(Slots(), (Rows{"-", "-", "-", "-"}));

    const struct {
        const char* what;
        bool choose;
        int index;
        Rows owned, slots;
    } steps[] = {
        {"one of two", true, 0, {"10000 x1", "10001 x2", "10002 x2", "10004 x1"}, {"10000", "-", "-", "-"}},
        {"the last unit", true, 0, {"10001 x2", "10002 x2", "10004 x1"}, {"10000", "10000", "-", "-"}},
        {"another kind", true, 0, {"10001 x1", "10002 x2", "10004 x1"}, {"10000", "10000", "10001", "-"}},
        {"the fourth", true, 2, {"10001 x1", "10002 x2"}, {"10000", "10000", "10001", "10004"}},
        {"a fifth is ignored", true, 0, {"10001 x1", "10002 x2"}, {"10000", "10000", "10001", "10004"}},
        {"the first back", false, 0, {"10000 x1", "10001 x1", "10002 x2"}, {"10000", "10001", "10004", "-"}},
        {"the last unit back", false, 2, {"10000 x1", "10001 x1", "10002 x2", "10004 x1"}, {"10000", "10001", "-", "-"}},
        {"an empty slot", false, 3, {"10000 x1", "10001 x1", "10002 x2", "10004 x1"}, {"10000", "10001", "-", "-"}},
    };
    // Each step builds on the one before. After two picks 10000 is used up, so index 0 is 10001
    // and, in the fourth step, index 2 is 10004. Giving back slot 0 closes the gap, {10000, 10000,
    // 10001, 10004} becoming {10000, 10001, 10004}, and 10000 returns to the head of the list, not
    // to its end.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.choose)
            Choose(s.index);
        else
            GiveBack(s.index);
        EXPECT_EQ(Owned(), s.owned);
        EXPECT_EQ(Slots(), s.slots);
    }
    // Closing discards the choice; nothing was consumed and the next opening starts afresh.
    Click("PickSkillView/ButtonCancel");
    EXPECT_FALSE(Shown("PickSkillView"));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Remote()[0], "10000 x2");
    Open();
    EXPECT_EQ(Owned(), kOwned);
    EXPECT_EQ(Slots(), (Rows{"-", "-", "-", "-"}));
}

TEST_F(PickSkillViewTest, ALongPressShowsTheDescriptionAndChoosesNothing) {
    Open();
    const auto tips = [] { return MainUI::UIHelper::goodsTips()->m_LabelTips->text(); };
    Press("PickSkillView/ListPack/0", 0.5f);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(tips(), MainUI::UIHelper::FindItem(10000)->Desc);
    EXPECT_EQ(Owned(), kOwned);
    Choose(3);  // a tap (which also closes the description) chooses
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Slots(), (Rows{"10004", "-", "-", "-"}));

    // The same hold on a filled slot must not give the item back.
    Press("PickSkillView/ListPick/0", 0.5f);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(tips(), MainUI::UIHelper::FindItem(10004)->Desc);
    EXPECT_EQ(Slots(), (Rows{"10004", "-", "-", "-"}));

    // A long press whose finger slides off the item before it lifts: no click ends it, and
    // the next tap still chooses.
    const uikit::Vec2 at = At("PickSkillView/ListPack/0")->CenterInRoot();
    Touch(engine::TouchPhase::Began, at);
    // At the 1/60 s step of MainUiScope, thirty frames are half a second, the same hold as the
    // presses above.
    Frames(30);
    Touch(engine::TouchPhase::Moved, {at.x + 400, at.y + 600});
    Touch(engine::TouchPhase::Ended, {at.x + 400, at.y + 600});
    Idle();
    EXPECT_EQ(Slots(), (Rows{"10004", "-", "-", "-"}));
    // A long press that waited for its click to reset itself would swallow this tap.
    Choose(0);
    EXPECT_EQ(Slots(), (Rows{"10004", "10000", "-", "-"}));
}

TEST_F(PickSkillViewTest, ConfirmingConsumesTheChoiceFillsTheBagAndHandsOver) {
    Open(false, true);
    Choose(0);
    Choose(0);
    Choose(0);  // 10001 now heads the list
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 1);
    // The bag holds one entry per unit, in slot order, while the start event below groups the
    // units by id: "10000=2,10001=1,".
    EXPECT_EQ(logic().skillBag, (std::vector<int32_t>{10000, 10000, 10001}));
    EXPECT_FALSE(account().loadingShown);
    EXPECT_TRUE(view().pick.empty());
    // Both units of 10000 are spent, so its entry is gone; 10001 drops from 2 to 1.
    EXPECT_EQ(Remote(), (Rows{"10001 x1", "10002 x2", "10004 x1", "20001 x1"}));
    EXPECT_EQ(GameStarts(), (std::vector<std::string>{"10000=2,10001=1,"}));

    // No item at all: the game starts with an empty bag, and nothing is consumed.
    Open();
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(logic().skillBag.empty());
    EXPECT_EQ(Remote(), (Rows{"10001 x1", "10002 x2", "10004 x1", "20001 x1"}));
}

TEST_F(PickSkillViewTest, APlayerWithoutSkillItemsSeesTheEmptyPageAndCanStart) {
    {
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        const auto held = maker->GetUserInventory(ticket, {});
        ASSERT_TRUE(held.ok());
        // The container stays, so the inventory is not empty and the empty page must come from the
        // filter on skill items.
        for (const auto& item : held.result->Inventory)
            if (item.ItemId != "20001") {
                ASSERT_TRUE(maker->ConsumeItem(ticket, {item.ItemInstanceId, *item.RemainingUses}).ok());
            }
    }
    // The items were consumed over another connection, so the account has to reload its inventory
    // before the screen opens.
    account().GetCharacterInventory({});
    Settle();
    Open();
    EXPECT_EQ(view().m_empty->selectedIndex(), 0);  // the gift container is not a skill
    EXPECT_EQ(view().m_ListPack->numItems(), 0);
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 1);
}

TEST_F(PickSkillViewTest, ADailyGameUsesATryAndNoneLeftIsRefused) {
    Open(true);
    Choose(0);
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(account().player.leftCount, 1);

    SetTriesLeft(0);
    Open(true);
    Choose(0);
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(MessageShown(), "Are you cheat?");
    EXPECT_FALSE(account().loadingShown);
    // The first game used one of the two units; the refused one leaves the other.
    EXPECT_EQ(Remote()[0], "10000 x1");  // nothing consumed
    EXPECT_EQ(Slots(), (Rows{"10000", "-", "-", "-"}));
}

TEST_F(PickSkillViewTest, AFailedConsumptionKeepsTheChoiceAndTheNextPaysOnce) {
    Open(true);
    Choose(0);
    Choose(1);
    client().hooks().FailNext(backend::Operation::ConsumeItems);
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 0);
    EXPECT_NE(MessageShown().find("/Client/ConsumeItems"), std::string::npos) << MessageShown();
    EXPECT_FALSE(account().loadingShown);
    EXPECT_EQ(Slots(), (Rows{"10000", "10001", "-", "-"}));
    EXPECT_EQ(Owned(), (Rows{"10000 x1", "10001 x1", "10002 x2", "10004 x1"}));
    EXPECT_EQ(Remote(), (Rows{"10000 x2", "10001 x2", "10002 x2", "10004 x1", "20001 x1"}));
    EXPECT_EQ(account().player.leftCount, 2);
    Click("ConformView/ButtonOk");

    // Again: the whole choice and one try are paid.
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(logic().skillBag, (std::vector<int32_t>{10000, 10001}));
    EXPECT_EQ(Remote(), (Rows{"10000 x1", "10001 x1", "10002 x2", "10004 x1", "20001 x1"}));
    EXPECT_EQ(account().player.leftCount, 1);
    EXPECT_EQ(GameStarts(), (std::vector<std::string>{"10000=1,10001=1,"}));
}

// The service paid the choice (and the daily try) but its answer was lost: the player sees
// the error and confirms again, and the game starts, paid once.
TEST_F(PickSkillViewTest, AChoiceWhoseAnswerWasLostIsPaidOnceWhenConfirmedAgain) {
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily" : "normal");
        started = 0;
        Open(daily);
        Choose(0);
        client().hooks().LoseNextAnswers(backend::Operation::ConsumeItems);
        Click("PickSkillView/ButtonOk");
        EXPECT_EQ(started, 0);
        EXPECT_NE(MessageShown().find("/Client/ConsumeItems"), std::string::npos) << MessageShown();
        Click("ConformView/ButtonOk");
        Click("PickSkillView/ButtonOk");
        EXPECT_EQ(started, 1);
        EXPECT_EQ(Remote()[0], daily ? "10001 x2" : "10000 x1");  // the last 10000 went to the daily game
        EXPECT_EQ(account().player.leftCount, daily ? 1 : 2);
        UIManager::CloseAllWindows();
    }
}

TEST_F(PickSkillViewTest, AChoiceThatCannotBePaidWholePaysNothingAndUsesNoTry) {
    Open(true);
    Choose(0);
    Choose(1);
    {  // 10001 was used up on another device: this screen's copy still offers it
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        const auto held = maker->GetUserInventory(ticket, {});
        for (const auto& item : held.result->Inventory)
            if (item.ItemId == "10001") {
                ASSERT_TRUE(maker->ConsumeItem(ticket, {item.ItemInstanceId, 2}).ok());
            }
    }
    const std::string record = StoredRecord();
    Click("PickSkillView/ButtonOk");
    EXPECT_EQ(started, 0);
    EXPECT_NE(MessageShown().find("/Client/ConsumeItem"), std::string::npos) << MessageShown();
    EXPECT_FALSE(account().loadingShown);
    EXPECT_EQ(Slots(), (Rows{"10000", "10001", "-", "-"}));
    EXPECT_EQ(Remote(), (Rows{"10000 x2", "10002 x2", "10004 x1", "20001 x1"}));  // nothing paid
    EXPECT_EQ(StoredRecord(), record);  // and the day's try not used
    EXPECT_EQ(account().player.leftCount, 2);
}

TEST_F(PickSkillViewTest, TheVideosItemsReloadTheScreen) {
    Open();
    Choose(0);
    NextVideo(false);  // closed early: the choice stays
    Click("PickSkillView/ButtonPlayAD");
    VideoEnds();
    EXPECT_EQ(Slots(), (Rows{"10000", "-", "-", "-"}));

    NextVideo(true);
    Click("PickSkillView/ButtonPlayAD");
    VideoEnds();
    // The reload returns the chosen 10000 to the list, so it shows 2 again. The video adds one
    // each of 10001, 10002 and 10005.
    EXPECT_EQ(Owned(), (Rows{"10000 x2", "10001 x3", "10002 x3", "10004 x1", "10005 x1"}));
    EXPECT_EQ(Slots(), (Rows{"-", "-", "-", "-"}));
}

}  // namespace
}  // namespace uitest
