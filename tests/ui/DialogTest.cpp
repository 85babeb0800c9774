// The dialogs: their texts, buttons and callbacks, clicked through the touch dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/MainUiScope.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GetGoodsView.h"
#include "ui/UI_RewardItem.h"

namespace {

using namespace MainUI;
using Log = std::vector<std::string>;

// Gives each test its own scene and UI. The scene is declared before ui because ui is built on it
// and must be destroyed first.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.ok) << ui.error; }
    void Click(uikit::Object* o) {
        // ASSERT_TRUE returns from this helper only, so a null object is never dereferenced but
        // the calling test carries on.
        ASSERT_TRUE(o);
        ui.Click(*o);
        ui.Frames(10);  // a close animation runs out
    }

    Log log;
    engine::Scene scene;
    uitest::MainUiScope ui{scene};
};

TEST_F(DialogTest, AMessageHidesAfterItsCallbackUnlessItMustStay) {
    auto* view = UIManager::PushUI<UI_ConformView>(true);
    ASSERT_TRUE(view);
    view->SetInfo(
        "网络错误", [&] { log.push_back("ok"); }, true);
    EXPECT_EQ(view->m_LabelText->text(), "网络错误");
    ui.Frames(12);
    Click(view->m_ButtonOk);
    Click(view->m_ButtonOk);  // it stays, and OK works again
    EXPECT_EQ(log, (Log{"ok", "ok"}));
    EXPECT_TRUE(view->IsShowing());

    // The same view is given a new text and callback without another push, since the message
    // before it stayed open.
    view->SetInfo(
        "已保存", [&] { log.push_back("saved"); }, false);
    Click(view->m_ButtonOk);
    EXPECT_EQ(log.back(), "saved");
    EXPECT_FALSE(view->IsShowing());

    // A second message given by the callback is not hidden with the first.
    UIManager::PushUI<UI_ConformView>(true)->SetInfo(
        "一", [&] { UIManager::PushUI<UI_ConformView>(true)->SetInfo("二", {}, false); }, false);
    ui.Frames(12);
    Click(view->m_ButtonOk);
    // The callback runs before the hide, so the view has to notice that it was given a new message
    // meanwhile. Both pushes yield the same object, which is why `view` reads the second text.
    EXPECT_TRUE(view->IsShowing());
    EXPECT_EQ(view->m_LabelText->text(), "二");
    Click(view->m_ButtonOk);  // no callback: it just closes
    EXPECT_FALSE(view->IsShowing());
}

TEST_F(DialogTest, ADialogOnItsWayOutTakesNoSecondTap) {
    auto* view = UIManager::PushUI<UI_ConformView>(true);
    int oks = 0;
    view->SetInfo(
        "?", [&] { ++oks; }, false);
    ui.Frames(12);
    // The point is taken once and touched directly, with no frames between the taps. The Click
    // helper would run 10 frames after the first and let the closing finish, so the second would
    // not meet a dialog on its way out.
    const uikit::Vec2 at = view->m_ButtonOk->CenterInRoot();
    for (int k = 0; k < 2; ++k) {  // a double tap
        ui.Touch(engine::TouchPhase::Began, at);
        ui.Touch(engine::TouchPhase::Ended, at);
    }
    ui.Frames(12);
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(view->IsShowing());
}

TEST_F(DialogTest, AQuestionHidesBeforeItsCallbacksSoTheyMayAskAgain) {
    auto* view = UIManager::PushUI<UI_ConformCancelView>(true);
    ASSERT_TRUE(view);
    view->SetInfo(
        "确定要放弃本局游戏吗？",
        [&] {
            log.push_back("ok");
            UIManager::PushUI<UI_ConformCancelView>(true)->SetInfo(
                "真的吗？", [&] { log.push_back("sure"); }, {});
        },
        [&] { log.push_back("cancel"); });
    ui.Frames(12);
    // This dialog hides first and calls back afterwards. In the other order, the question pushed
    // by the callback would be closed along with the one just answered.
    Click(view->m_ButtonOk);
    EXPECT_TRUE(view->IsShowing());
    EXPECT_EQ(view->m_LabelText->text(), "真的吗？");
    // An empty callback is accepted and the button simply closes the dialog; the log shows that
    // "sure" did not run either.
    Click(view->m_ButtonCancel);  // no cancel callback this time
    EXPECT_FALSE(view->IsShowing());
    EXPECT_EQ(log, (Log{"ok"}));

    UIManager::PushUI<UI_ConformCancelView>(true)->SetInfo("?", {},
                                                           [&] { log.push_back("cancel"); });
    ui.Frames(12);
    Click(view->m_ButtonCancel);
    EXPECT_EQ(log, (Log{"ok", "cancel"}));
}

TEST_F(DialogTest, TheRewardScreenListsTheItemsAndConfirms) {
    auto* view = UIManager::PushUI<UI_GetGoodsView>(true);
    ASSERT_TRUE(view);
    view->SetInfo({{10004, 1, {}}, {10000, 3, {}}}, [&] { log.push_back("got"); });
    ui.Frames(12);
    EXPECT_EQ(view->m_ListMain->numItems(), 2);
    // Rows follow the order of the list passed in, so index 1 is the entry with goods 10000 and
    // count 3. The cast gives null if the row is of another type, hence the check before it is
    // used.
    auto* second = dynamic_cast<UI_RewardItem*>(view->m_ListMain->ItemObject(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_LabelCount->text(), "3");
    EXPECT_EQ(second->m_itemInfo.goodsId, 10000);
    Click(view->m_ButtonOk);
    EXPECT_EQ(log, (Log{"got"}));
    EXPECT_FALSE(view->IsShowing());
}

}  // namespace
