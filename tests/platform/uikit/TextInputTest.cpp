// A text input says when the player has left it: a touch elsewhere, Enter, or the focus
// taken by another input. The screens check a typed value then, not at every letter.
#include <gtest/gtest.h>

#include "platform/uikit/Context.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

TEST_F(UiTest, AnInputTellsWhenItLosesTheFocusOnce) {
    auto window = ShowWindow("Screen");
    auto* name = window->contentPane()->GetChild<uikit::TextInput>("Name");
    ASSERT_TRUE(name);
    auto other = std::make_shared<uikit::TextInput>();
    int lost = 0;
    name->onFocusOut.Add([&] { ++lost; });
    Tap(*name);
    Tap(*name);  // touched again: it keeps the focus
    EXPECT_EQ(lost, 0);
    ui.OnKey(uikit::Key::Enter);
    EXPECT_EQ(lost, 1);
    ui.OnKey(uikit::Key::Enter);  // nothing has the focus now
    EXPECT_EQ(lost, 1);
    Tap(*name);
    Tap({540, 2300});  // a touch elsewhere
    EXPECT_EQ(lost, 2);
    name->Focus();
    other->Focus();  // another input takes the focus
    EXPECT_EQ(lost, 3);
    EXPECT_FALSE(name->focused());
}

}  // namespace
}  // namespace uikittest
