// The tuning screen, opened from the game screen's test button: its five rows with their
// ranges, slider and number kept in step, values applied to the running game at once, only
// numbers in range taken from the keyboard.
#include <charconv>

#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "platform/uikit/TextInput.h"
#include "services/HapitcManager.h"
#include "ui/GameUi.h"
#include "ui/UI_DebugItem.h"
#include "ui/UI_DebugView.h"

namespace {

using namespace MainUI;
using D = Config::DebugType;

class DebugViewTest : public uitest::GameUi {
protected:
    void SetUp() override {
        GameUi::SetUp();
        Frames(30);
        Click("GameView/ButtonTest");
    }
    UI_DebugItem& Row(int k) { return *As<UI_DebugItem>("DebugView/ListMain/" + std::to_string(k)); }
    // The player types into a row's number field.
    void Type(int k, const std::string& text) {
        Row(k).m_LabelEditNum->SetText("");
        Click("DebugView/ListMain/" + std::to_string(k) + "/LabelEditNum");
        world.ui.OnTextInput(text);
        Frames();
    }
};

TEST_F(DebugViewTest, FiveRowsWithTheirRangesAndTheGameWaits) {
    ASSERT_TRUE(Shown("DebugView"));
    EXPECT_TRUE(logic.gameUIPause);
    const struct {
        const char* name;
        float min, max, value;
        D type;
    } rows[] = {
        {"普通下落速度", 50, 70, 58, D::TypeNormalSpeed},
        {"普通下落速度2", 50, 200, 58, D::TypeNormalSpeed},
        {"快速下落速度", 100, 400, 180, D::TypeHighSpeed},
        {"震动间隔", 0.01f, 0.5f, 0.02f, D::HapitcGap},
        {"颜色数量", 1, 4, 3, D::ColorNum},
    };
    ASSERT_EQ(UIManager::Get<UI_DebugView>()->m_ListMain->numChildren(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(rows[k].name);
        UI_DebugItem& row = Row(k);
        EXPECT_EQ(row.m_LabelName->text(), rows[k].name);
        EXPECT_FLOAT_EQ(row.m_SliderBar->min(), rows[k].min);
        EXPECT_FLOAT_EQ(row.m_SliderBar->max(), rows[k].max);
        EXPECT_FLOAT_EQ(row.m_SliderBar->value(), rows[k].value);
        EXPECT_EQ(row.m_type, rows[k].type);
    }
    EXPECT_EQ(Row(3).m_LabelEditNum->text(), "0.02");
    Click("DebugView/ButtonContinue");
    EXPECT_FALSE(Shown("DebugView"));
    EXPECT_FALSE(logic.gameUIPause);
}

TEST_F(DebugViewTest, TypedNumbersInRangeMoveTheSliderAndApplyAtOnce) {
    SandGroupCtrl& group = *world.group;
    Type(1, "150");
    EXPECT_FLOAT_EQ(Row(1).m_SliderBar->value(), 150);
    EXPECT_DOUBLE_EQ(group.normalSpeed, 150);
    EXPECT_DOUBLE_EQ(group.speed, 150);  // the falling group uses it at once
    Type(2, "300");
    EXPECT_DOUBLE_EQ(group.highSpeed, 300);
    Type(3, "0.1");
    EXPECT_FLOAT_EQ(logic.hapticGap, 0.1f);
    Type(4, "2.7");
    EXPECT_EQ(group.ColorNum, 2);
    // Out of range or not a number: the slider stays and its value is applied again.
    for (const char* bad : {"1000", "abc", "-5", "1e999"}) {
        SCOPED_TRACE(bad);
        group.highSpeed = 1;
        Type(2, bad);
        EXPECT_FLOAT_EQ(Row(2).m_SliderBar->value(), 300);
        EXPECT_DOUBLE_EQ(group.highSpeed, 300);
    }
}

// Once the player leaves the number (Enter, or a touch elsewhere), text that the row could
// not take gives way to the value in force: the field never shows a value the game lacks.
TEST_F(DebugViewTest, ANumberTheRowCannotTakeGivesWayToTheValueInForceWhenTypingEnds) {
    for (const char* bad : {"1000", "abc", "-5", "1e999", ""}) {
        SCOPED_TRACE(bad);
        Type(2, bad);
        EXPECT_EQ(Row(2).m_LabelEditNum->text(), bad);  // still being typed
        world.ui.OnKey(uikit::Key::Enter);
        EXPECT_EQ(Row(2).m_LabelEditNum->text(), "180");
        EXPECT_DOUBLE_EQ(world.group->highSpeed, 180);
    }
    Type(2, "5000");
    Click("DebugView/ListMain/1/LabelName");  // a touch elsewhere
    EXPECT_EQ(Row(2).m_LabelEditNum->text(), "180");
    Type(2, "250");  // a number in range stays as typed
    world.ui.OnKey(uikit::Key::Enter);
    EXPECT_EQ(Row(2).m_LabelEditNum->text(), "250");
    EXPECT_DOUBLE_EQ(world.group->highSpeed, 250);
}

// Every row shows the value the game uses, on the slider and as the number, also where it
// lies outside the row's own range (Zen falls at 30 rows a second; a Normal game speeds up
// past 70); the range stretches to take it in.
TEST_F(DebugViewTest, EveryRowShowsTheValueInForceOnItsSlider) {
    const struct {
        const char* name;
        Config::GameType mode;
        double normalSpeed;        // 0: as the game starts
        float rangeMin, rangeMax;  // of the two Normal speed rows
    } cases[] = {
        {"Zen", Config::GameType::Zen, 0, 30, 70},
        {"a fast Normal game", Config::GameType::Normal, 84, 50, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame(c.mode);
        Frames(2);
        if (c.normalSpeed > 0) world.group->normalSpeed = c.normalSpeed;
        const double speed = world.group->speed;
        Click("GameView/ButtonTest");
        const double inForce[] = {world.group->normalSpeed, world.group->normalSpeed,
                                  world.group->highSpeed, logic.hapticGap,
                                  static_cast<double>(world.group->ColorNum)};
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            const uikit::Slider& slider = *Row(k).m_SliderBar;
            EXPECT_FLOAT_EQ(slider.value(), static_cast<float>(inForce[k]));
            EXPECT_LE(slider.min(), slider.value());
            EXPECT_GE(slider.max(), slider.value());
            float shown = 0;
            const std::string text = Row(k).m_LabelEditNum->text();
            std::from_chars(text.data(), text.data() + text.size(), shown);
            EXPECT_FLOAT_EQ(shown, slider.value()) << text;
        }
        EXPECT_FLOAT_EQ(Row(0).m_SliderBar->min(), c.rangeMin);
        EXPECT_FLOAT_EQ(Row(0).m_SliderBar->max(), c.rangeMax);
        EXPECT_DOUBLE_EQ(world.group->speed, speed);  // opening changes nothing
        Click("DebugView/ButtonContinue");
    }
}

// The two rows of the Normal fall speed follow each other.
TEST_F(DebugViewTest, ASpeedSetOnOneNormalSpeedRowShowsOnTheOther) {
    Type(1, "150");
    EXPECT_FLOAT_EQ(Row(0).m_SliderBar->value(), 150);
    EXPECT_EQ(Row(0).m_LabelEditNum->text(), "150");
    Type(0, "60");
    EXPECT_FLOAT_EQ(Row(1).m_SliderBar->value(), 60);
    EXPECT_EQ(Row(1).m_LabelEditNum->text(), "60");
    EXPECT_EQ(Row(2).m_LabelEditNum->text(), "180");  // another value's row stays
}

TEST_F(DebugViewTest, TheSliderShowsItsValueAsANumber) {
    UI_DebugItem& row = Row(2);
    const uikit::Vec2 at = row.m_SliderBar->LocalToRoot({row.m_SliderBar->width() / 2, row.m_SliderBar->height() / 2});
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Ended, at);
    EXPECT_FLOAT_EQ(row.m_SliderBar->value(), 250);  // halfway from 100 to 400
    EXPECT_EQ(row.m_LabelEditNum->text(), "250");
    EXPECT_DOUBLE_EQ(world.group->highSpeed, 250);
}

TEST_F(DebugViewTest, TheTestButtonPlaysTheClearsHapticBurst) {
    HapitcManager::ClearRecord();
    Click("DebugView/ButtonTest");
    Frames(120);
    EXPECT_EQ(HapitcManager::Pulses().size(), 50u);
}

}  // namespace
