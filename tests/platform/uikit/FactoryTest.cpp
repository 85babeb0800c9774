/*
 * Registers C++ classes for items of the Demo package and checks what the context then builds. A
 * registered class has to appear when its item is created directly, when it is a child inside
 * another component, and when a list makes its items from it. A class of an unfitting type must
 * yield no object and leave a message in the log. Both forms of item address are used, since a
 * class registered under one has to be found through the other.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/List.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

// What a screen class of the game looks like: it binds its elements by name once they exist.
class ScreenClass : public uikit::Component {
public:
    void ConstructComponent() override {
        m_ButtonOk = GetChild<uikit::Button>("ButtonOk");
        m_Title = GetChild<uikit::TextField>("Title");
        // Counted inside the hook, so the test can tell that the children were already attached
        // when it ran.
        childrenAtConstruct = numChildren();
    }
    uikit::Button* m_ButtonOk = nullptr;
    uikit::TextField* m_Title = nullptr;
    int childrenAtConstruct = 0;
};

class ButtonClass : public uikit::Button {
public:
    void ConstructComponent() override { ++constructed; }
    // Static, because the factory makes the instances out of the test's sight; the count outlives
    // a test, so it is set to 0 before use.
    static inline int constructed = 0;
};

TEST_F(UiTest, ARegisteredClassIsMadeWheneverItsItemIs) {
    ui.factory().Register("ui://Demo/Screen", [] { return std::make_shared<ScreenClass>(); });
    ui.factory().Register("ui://demo0001btn001", [] { return std::make_shared<ButtonClass>(); });
    ButtonClass::constructed = 0;
    auto screen = std::dynamic_pointer_cast<ScreenClass>(ui.CreateObject("ui://demo0001scr001"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->childrenAtConstruct, 12);
    ASSERT_TRUE(screen->m_ButtonOk);
    EXPECT_TRUE(dynamic_cast<ButtonClass*>(screen->m_ButtonOk));  // children too
    EXPECT_EQ(screen->m_Title->text(), "标题Title");
    EXPECT_EQ(ButtonClass::constructed, 2);
    // List items.
    auto lists = Make("Lists");
    // Registered after the list was built but before it makes these items: the class is looked up
    // when an item is made.
    ui.factory().Register("ui://Demo/Cell", [] { return std::make_shared<ButtonClass>(); });
    auto* row = lists->GetChild<uikit::List>("Row");
    row->SetNumItems(2);
    EXPECT_TRUE(dynamic_cast<ButtonClass*>(row->GetChildAt(1)));
}

TEST_F(UiTest, AClassThatDoesNotFitItsItemIsRefused) {
    ui.factory().Register("ui://Demo/Btn", [] { return std::make_shared<uikit::Component>(); });
    engine::Log::Capture capture;
    EXPECT_FALSE(ui.CreateObject("ui://Demo/Btn"));
    EXPECT_TRUE(capture.Contains(
        "UI: the class registered for ui://demo0001btn001 (Btn) is not a Button"));
}

}  // namespace
}  // namespace uikittest
