/*
 * Checks lists in their two modes: virtual ones, which hold objects just for the items around the
 * view and fill them through itemRenderer, and plain ones, which take their items from a pool. The
 * ListTest fixture shows the Screen window, makes its list virtual and records which indices were
 * rendered; its tests then set the item count before anything else. Drags are sent as a press,
 * small moves and a release, with one frame run for each.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/uikit/Button.h"
#include "platform/uikit/List.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

// The Screen's list: 600 units tall, items 120 tall with gaps of 10.
class ListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = ShowWindow("Screen");
        list = window->contentPane()->GetChild<uikit::List>("ListItems");
        list->SetVirtual();
        list->itemRenderer = [this](int index, uikit::Object* item) {
            item->SetText("row " + std::to_string(index));
            rendered.insert(index);
        };
    }
    // Asks the list for each child's item index, because the position among the children of a
    // virtual list need not match the index.
    std::set<int> Shown() const {
        std::set<int> out;
        for (const auto& child : list->children()) out.insert(list->ItemIndexOf(child.get()));
        return out;
    }
    std::shared_ptr<uikit::Window> window;
    uikit::List* list = nullptr;
    std::set<int> rendered;
};

TEST_F(ListTest, AVirtualListMakesOnlyTheItemsInView) {
    list->SetNumItems(100);
    EXPECT_EQ(list->numItems(), 100);
    // Items start every 130 units, so 0 to 4 reach into the 600 units of the view (item 4 starts
    // at 520) and item 5, at 650, is the extra line.
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4, 5}));  // 600 / 130, and one more line
    EXPECT_EQ(rendered, Shown());
    EXPECT_EQ(list->ItemObject(3)->text(), "row 3");
    EXPECT_EQ(list->ItemObject(3)->position(), (Vec2{0, 390}));
    EXPECT_FALSE(list->ItemObject(50));
    // A hundred items have 99 gaps between them, so the last gap of 10 is taken off: 12990.
    EXPECT_EQ(list->contentSize(), (Vec2{1080, 100 * 130 - 10}));
    // Scrolled: the items in view are filled with their indices again.
    list->ScrollToView(50);
    EXPECT_EQ(list->ItemObject(50)->text(), "row 50");
    EXPECT_TRUE(Shown().count(50));
    EXPECT_LE(Shown().size(), 6u);
    // Fewer items: the view follows.
    list->SetNumItems(3);
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2}));
    // Three items are 380 units long, less than the view, so the offset left from item 50 has to
    // fall back to zero.
    EXPECT_EQ(list->scrollPosition(), (Vec2{0, 0}));
    // A path can name an item by its index.
    EXPECT_EQ(window->contentPane()->GetChildByPath("ListItems/2"), list->ItemObject(2));
    EXPECT_FALSE(window->contentPane()->GetChildByPath("ListItems/7"));
}

TEST_F(ListTest, DraggingScrollsWithInertiaAndCancelsTheItemsClick) {
    list->SetNumItems(100);
    int clicks = 0;
    list->onClickItem.Add([&](uikit::EventContext& c) {
        ++clicks;
        EXPECT_EQ(list->ItemIndexOf(c.initiator), 1);
    });
    const Vec2 at = list->ItemObject(1)->CenterInRoot();
    Tap(at);
    EXPECT_EQ(clicks, 1);
    Press(at);
    for (int i = 1; i <= 10; ++i) MoveTo({at.x, at.y - 30.0f * static_cast<float>(i)});
    const float released = list->scrollPosition().y;
    // The finger moved 300 units in ten steps; the bound is lower because the part before the
    // threshold may not scroll.
    EXPECT_GT(released, 250);  // the content followed the finger once it passed the threshold
    Release({at.x, at.y - 300});
    EXPECT_EQ(clicks, 1);
    Frames(10);
    const float coasting = list->scrollPosition().y;
    EXPECT_GT(coasting, released + 50);  // it keeps going for a while
    Frames(300);
    const float stopped = list->scrollPosition().y;
    Frames(10);
    EXPECT_EQ(list->scrollPosition().y, stopped);
    // The offset divided by 130 is the index of the first item in view, so an object must exist
    // for it wherever the list came to rest.
    EXPECT_TRUE(list->ItemObject(static_cast<int>(stopped / 130)));
}

TEST_F(ListTest, PulledPastTheStartItSpringsBack) {
    list->SetNumItems(100);
    const Vec2 at = list->ItemObject(0)->CenterInRoot();
    Press(at);
    for (int i = 1; i <= 8; ++i) MoveTo({at.x, at.y + 40.0f * static_cast<float>(i)});
    EXPECT_LT(list->scrollPosition().y, -50);  // rubber band
    Release({at.x, at.y + 320});
    // Sixty frames are one second of scene time, by which the offset must be back at exactly 0.
    Frames(60);
    EXPECT_EQ(list->scrollPosition().y, 0);
}

TEST_F(ListTest, ResizeToFitMakesTheListAsLongAsItsItems) {
    list->SetNumItems(3);
    list->ResizeToFit();
    EXPECT_FLOAT_EQ(list->height(), 3 * 130 - 10);
    list->ResizeToFit(1, 200);
    // The height ends at 200, though one item would take 120 and all three 380.
    EXPECT_FLOAT_EQ(list->height(), 200);
}

TEST_F(UiTest, RowsAndGridsPlaceTheirItems) {
    auto lists = Make("Lists");
    auto* row = lists->GetChild<uikit::List>("Row");
    row->SetNumItems(3);
    EXPECT_EQ(row->GetChildAt(2)->position(), (Vec2{420, 0}));
    auto* grid = lists->GetChild<uikit::List>("Grid");
    grid->SetVirtual();
    grid->SetNumItems(7);
    // Cells are 210 apart in three columns: index 4 is row 1, column 1, and index 6 starts row 2
    // at y 420.
    EXPECT_EQ(grid->ItemObject(4)->position(), (Vec2{210, 210}));
    EXPECT_EQ(grid->ItemObject(6)->position(), (Vec2{0, 420}));
    // Plain lists reuse their items from the pool.
    uikit::Object* first = row->GetChildAt(0);
    row->RemoveChildrenToPool();
    EXPECT_EQ(row->numItems(), 0);
    // Comparing with the old raw pointer shows that the very same object came back, which needs
    // the pool to keep it alive meanwhile.
    EXPECT_EQ(row->AddItemFromPool(), first);
    row->SetNumItems(2);
    EXPECT_EQ(row->numItems(), 2);
}

}  // namespace
}  // namespace uikittest
