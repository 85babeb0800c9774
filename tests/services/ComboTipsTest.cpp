/*
 * Puts five ComboTips, one for each rank from 0 to 4, in one scene and posts EMatch events to
 * check that only the caption of the posted rank pops up, stays and shrinks away. Clear sends the
 * event and Run lets the tweens and the letter animation advance; right after Clear no time has
 * passed, so the scale is still 0.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/engine/Scene.h"
#include "services/ComboTips.h"
#include "services/NotificationCenter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ComboTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int rank = 0; rank < 5; ++rank)
            tips[static_cast<size_t>(rank)] =
                &scene.Add<ComboTips>(static_cast<Config::ComboType>(rank), "Caption");
        scene.Step(0);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene.Step(kFrame);
    }
    static void Clear(int32_t rank) {
        EventMatch m;
        m.type = rank;
        NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EMatch, m);
    }

    engine::Scene scene;
    std::array<ComboTips*, 5> tips{};
};

TEST_F(ComboTipsTest, ThirdClearShowsOnlyExcellent) {
    Clear(2);
    Run(0.4f);
    for (size_t rank = 0; rank < tips.size(); ++rank) {
        EXPECT_EQ(tips[rank]->scale > 0, rank == 2) << rank;
        EXPECT_EQ(tips[rank]->animator.playing(), rank == 2) << rank;
    }
    EXPECT_FLOAT_EQ(tips[2]->scale, 1);
}

TEST_F(ComboTipsTest, CaptionPopsStaysAndShrinksAway) {
    Clear(0);
    EXPECT_EQ(tips[0]->scale, 0);
    Run(0.3f);
    EXPECT_FLOAT_EQ(tips[0]->scale, 1);
    Run(1.0f);  // 1.3 s: still showing
    EXPECT_FLOAT_EQ(tips[0]->scale, 1);
    Run(0.45f);  // 1.75 s: gone
    EXPECT_FLOAT_EQ(tips[0]->scale, 0);
    EXPECT_FALSE(tips[0]->flickerSequence.IsActive());
}

TEST_F(ComboTipsTest, SameRankAgainRestartsFromZero) {
    Clear(4);
    Run(1.0f);
    ASSERT_FLOAT_EQ(tips[4]->scale, 1);
    // A copy of the handle, because the next Clear puts a new sequence in the field and the old
    // one could no longer be asked whether it was stopped.
    const engine::Tween first = tips[4]->flickerSequence;
    Clear(4);
    EXPECT_EQ(tips[4]->scale, 0);
    EXPECT_FALSE(first.IsActive());
    EXPECT_LT(tips[4]->animator.time(), 1e-6f);
    Run(1.0f);  // the old sequence would have ended the caption by now
    EXPECT_FLOAT_EQ(tips[4]->scale, 1);
}

TEST_F(ComboTipsTest, LettersEnterOneAfterAnother) {
    tips[1]->text = "连击!";  // three letters, seven bytes
    Clear(1);
    const engine::TextAnimator& a = tips[1]->animator;
    EXPECT_LT(a.Letter(0).alpha, 0.01f);
    Run(0.1f);
    EXPECT_GT(a.Letter(0).alpha, a.Letter(1).alpha);
    EXPECT_GT(a.Letter(1).alpha, a.Letter(2).alpha);
    // The last of three letters starts after 2 delays; counting the 7 UTF-8 bytes instead would
    // give 6.
    EXPECT_NEAR(a.EntranceEnd(), 2 * a.letterDelay + a.letterDuration, 1e-6f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(a.Letter(2).alpha, 1);
}

TEST_F(ComboTipsTest, EventWithoutRecordIsIgnored) {
    // Posted without a record, the notification's param is null, so there is no rank to match and
    // no caption may show.
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EMatch);
    Run(0.3f);
    for (const ComboTips* tip : tips) EXPECT_EQ(tip->scale, 0);
}

}  // namespace
