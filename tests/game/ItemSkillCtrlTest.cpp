// Item skills: what each one hits, the preview under the finger, the cancelled aims that
// keep the item, and the falling group that no skill touches.
#include <algorithm>
#include <string>
#include <vector>

#include "game/ItemSkillCtrl.h"
#include "online/TelemetryService.h"
#include "game/SandWorld.h"
#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "services/AudioComponent.h"

namespace {

using S = Config::SkillType;

struct Cell {
    int32_t x, y;
};

class Skills : public SandWorld {
protected:
    void SetUp() override {
        SandWorld::SetUp();
        world.account.isFirstLogin = true;  // a new player: the journey steps are reported
        logic.SetSkillBagSave({101, 102});
        logic.gamePause = true;  // a skill resumes play: the sand must stay where it is laid
    }
    // The slot's whole use: pick, release at world point (x, y), then the slot's handler.
    void Use(S type, float x, float y) {
        skills.PickSkill(type);
        skills.ApplyItem(x, y);
        skills.ApplySkill(0);
    }
    // The journey step of a first skill reached the backend (once a run).
    int StepEvents() {
        int n = 0;
        for (const auto& e : telemetry.Events("VORNE_STEP")) n += e.body["VORNE_STEP_Step"] == "Game_Use_SKill__";
        return n;
    }
    onlinetest::TelemetryService telemetry{world.account};
    int Sounds(const std::string& path) const {
        const auto& played = world.audio->m_AudioManager.played;
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }
    // Starts a game, lets its first group fall into the visible rows and freezes it there;
    // returns the group's grains.
    std::vector<SandBlock*> FallingGroup() {
        logic.GameStart(Config::GameType::Normal, false);
        std::vector<SandBlock*> grains;
        for (int k = 0; k < 120; ++k) {
            Frames(1);
            grains.clear();
            if (!world.group->sandChild) continue;
            const GrainBox& box = world.group->sandChild.value();
            for (int32_t i = 0; i < box.width(); ++i)
                for (int32_t j = 0; j < box.height(); ++j)
                    if (SandBlock* g = box.at(i, j)) grains.push_back(g);
            const bool inView = std::all_of(grains.begin(), grains.end(), [](const SandBlock* g) {
                return g->y < Config::visibleHeight - 5;
            });
            if (!grains.empty() && inView) break;
        }
        logic.gamePause = true;
        return grains;
    }

    ItemSkillCtrl& skills = *world.skills;
};

struct HitCase {
    const char* name;
    S type;
    float x, y;  // world point of the release
    std::vector<Cell> hit, kept;
};

class SkillHits : public Skills, public ::testing::WithParamInterface<HitCase> {};

TEST_P(SkillHits, RemoveExactlyTheirShape) {
    const HitCase& c = GetParam();
    for (const Cell& p : c.hit) Put(p.x, p.y);
    for (const Cell& p : c.kept) Put(p.x, p.y);
    RecordEvents();
    Use(c.type, c.x, c.y);
    Frames(120);
    for (const Cell& p : c.hit) EXPECT_EQ(At(p.x, p.y), nullptr) << p.x << "," << p.y;
    for (const Cell& p : c.kept) EXPECT_NE(At(p.x, p.y), nullptr) << p.x << "," << p.y;
    EXPECT_EQ(events, std::vector<std::string>{"EBoom"});
    EXPECT_EQ(Sounds("event:/skillApply"), 1);
    EXPECT_EQ(logic.skillBag, std::vector<int32_t>{102});
}

INSTANTIATE_TEST_SUITE_P(
    Skills, SkillHits,
    ::testing::Values(
        HitCase{"CircleBelowThirty",
                S::CircleBoom,
                40.5f,
                50.9f,
                {{40, 50}, {40, 79}, {11, 50}, {61, 71}},
                {{40, 80}, {10, 50}, {62, 72}}},
        HitCase{"CircleAimedOutsideTheWell", S::CircleBoom, -9.5f, 10.5f, {{0, 10}}, {{20, 10}}},
        HitCase{"HorizontalAtRowFive",
                S::HorizontalBoom,
                70.5f,
                5.5f,
                {{0, 0}, {79, 14}, {40, 5}},
                {{0, 15}}},
        HitCase{
            "HorizontalAtTheFloor", S::HorizontalBoom, 3.5f, 0.2f, {{0, 0}, {79, 9}}, {{0, 10}}},
        HitCase{"PortraitOverTheWholeHeight",
                S::PortraitBoom,
                5.5f,
                100.5f,
                {{0, 0}, {14, 240}, {5, 159}},
                {{15, 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Skills, CircleBombGrainsGoInOrderOfDistance) {
    SandBlock& near = Put(40, 55);
    SandBlock& far = Put(40, 79);
    Use(S::CircleBoom, 40.5f, 50.5f);
    Frames(9);  // 0.15 s: the grain 5 cells away has started, the one 29 away waits
    EXPECT_NE(near.sprite().position, (engine::Vec3{40, 55, 0}));
    EXPECT_EQ(far.sprite().position, (engine::Vec3{40, 79, 0}));
}

TEST_F(Skills, BlockBombTakesOneRegionAndColourBombOneColour) {
    Row(0, C::Yellow, 0, 10);
    Put(10, 0, C::Green);
    Row(0, C::Yellow, 11, 20);
    Put(30, 200, C::Yellow);  // above the visible rows
    RecordEvents();
    Use(S::BlockBoom, 3.5f, 0.5f);
    Frames(60);
    EXPECT_EQ(At(9, 0), nullptr);
    EXPECT_NE(At(11, 0), nullptr);
    EXPECT_NE(At(10, 0), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"ELittleBoom"});

    events.clear();
    Use(S::ColorBoom, 15.5f, 0.5f);
    Frames(60);
    EXPECT_EQ(At(11, 0), nullptr);
    EXPECT_EQ(At(30, 200), nullptr);
    EXPECT_NE(At(10, 0), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"EBoom"});
    EXPECT_TRUE(logic.skillBag.empty());
}

TEST_F(Skills, ColourChangeRecoloursTheOthersWithinTwenty) {
    Put(10, 10, C::Red);
    SandBlock& yellow = Put(12, 10, C::Yellow);
    SandBlock& green = Put(10, 29, C::Green);     // 19 away
    SandBlock& outside = Put(10, 30, C::Yellow);  // 20 away
    RecordEvents();
    Use(S::ColorChangeRed, 10.5f, 10.5f);
    EXPECT_EQ(yellow.colorType(), C::Red);
    EXPECT_EQ(green.colorType(), C::Red);
    EXPECT_EQ(outside.colorType(), C::Yellow);
    EXPECT_EQ(logic.sandGrid.kind(12, 10), static_cast<uint8_t>(C::Red));
    EXPECT_EQ(yellow.color, world.group->PaletteColor(0, C::Red));
    EXPECT_EQ(events, std::vector<std::string>{"ELittleBoom"});
    EXPECT_EQ(logic.skillBag.size(), 1u);
}

struct MissCase {
    const char* name;
    S type;
    float x, y;
};

class SkillMisses : public Skills, public ::testing::WithParamInterface<MissCase> {};

TEST_P(SkillMisses, AreCancelledAndKeepTheItem) {
    const MissCase& c = GetParam();
    Row(0, C::Red, 0, 20);
    Put(50, 160, C::Yellow);  // first row above the visible well
    Put(40, 0, C::Static);    // a level's immovable grain: no region to blow up
    const int before = GrainCount();
    RecordEvents();
    Use(c.type, c.x, c.y);
    EXPECT_TRUE(skills.bePickCancel);
    EXPECT_FALSE(skills.bePickSkill);
    EXPECT_FALSE(logic.gameUIPause);  // play resumed all the same
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(world.statistics->useItemTimes, 0);
    EXPECT_EQ(StepEvents(), 0);
    EXPECT_TRUE(events.empty());
    Frames(60);
    EXPECT_EQ(GrainCount(), before);
    EXPECT_EQ(At(5, 0)->colorType(), C::Red);
}

INSTANTIATE_TEST_SUITE_P(
    Skills, SkillMisses,
    ::testing::Values(MissCase{"CircleFortyAway", S::CircleBoom, 60.5f, 40.5f},
                      MissCase{"HorizontalAboveEverything", S::HorizontalBoom, 5, 180},
                      MissCase{"PortraitBesideEverything", S::PortraitBoom, 70, 0},
                      MissCase{"BlockOverEmptyCell", S::BlockBoom, 30.5f, 0.5f},
                      MissCase{"BlockAboveTheVisibleRows", S::BlockBoom, 50.5f, 160.5f},
                      MissCase{"BlockLeftOfTheWell", S::BlockBoom, -0.5f, 0.5f},
                      MissCase{"BlockBelowTheFloor", S::BlockBoom, 5.5f, -0.5f},
                      MissCase{"BlockOnAStaticGrain", S::BlockBoom, 40.5f, 0.5f},
                      MissCase{"ColourOverEmptyCell", S::ColorBoom, 5.5f, 1.5f},
                      MissCase{"ColourRightOfTheWell", S::ColorBoom, 80.5f, 0.5f},
                      MissCase{"ChangeToRedWhereAllIsRed", S::ColorChangeRed, 5.5f, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Skills, AnAppliedSkillUsesUpItsItemAndResumesInputAFrameLater) {
    Put(5, 5);
    skills.PickSkill(S::CircleBoom);
    EXPECT_TRUE(logic.gameUIPause);
    EXPECT_TRUE(world.input->pauseInput);
    skills.ApplyItem(5.5f, 5.5f);
    skills.ApplySkill(1);
    EXPECT_EQ(logic.skillBag, std::vector<int32_t>{101});
    EXPECT_EQ(world.statistics->useItemTimes, 1);
    EXPECT_EQ(StepEvents(), 1);
    EXPECT_FALSE(logic.gameUIPause);
    EXPECT_TRUE(world.input->pauseInput);
    Frames(1);
    EXPECT_FALSE(world.input->pauseInput);
}

TEST_F(Skills, ASlotThatIsNotInTheBagConsumesNothing) {
    Put(5, 5);
    engine::Log::Capture log;
    skills.PickSkill(S::CircleBoom);
    skills.ApplyItem(5.5f, 5.5f);
    skills.ApplySkill(2);
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(world.statistics->useItemTimes, 0);
    EXPECT_TRUE(log.Contains("ApplySkill: the skill bag has no entry 2"));
    EXPECT_FALSE(logic.gameUIPause);
}

TEST_F(Skills, PreviewsFollowTheFingerCellByCell) {
    SandBlock& a = Put(10, 10);
    skills.PickSkill(S::CircleBoom);
    skills.PickItem(10.2f, 10.2f);
    EXPECT_TRUE(a.bePick);
    SandBlock& b = Put(11, 10);  // appears while the finger stays in its cell
    skills.PickItem(10.9f, 10.9f);
    EXPECT_FALSE(b.bePick);
    skills.PickItem(11.1f, 10.9f);
    EXPECT_TRUE(b.bePick);
    skills.PickItem(70.5f, 10.5f);  // out of reach: every highlight goes
    EXPECT_FALSE(a.bePick);
    EXPECT_FALSE(b.bePick);
}

TEST_F(Skills, BlockBombPreviewStaysWhileTheFingerIsInsideItsRegion) {
    Row(0, C::Yellow, 0, 10);
    SandBlock& other = Put(30, 0, C::Green);
    skills.PickSkill(S::BlockBoom);
    skills.PickItem(2.5f, 0.5f);
    EXPECT_TRUE(At(9, 0)->bePick);
    EXPECT_FALSE(other.bePick);
    other.bePick = true;  // a recomputed preview would clear it
    skills.PickItem(7.5f, 0.5f);
    EXPECT_TRUE(other.bePick);
    skills.PickItem(20.5f, 0.5f);  // an empty cell clears the preview
    EXPECT_FALSE(other.bePick);
    EXPECT_FALSE(At(9, 0)->bePick);
    skills.PickItem(30.5f, 0.5f);
    EXPECT_TRUE(other.bePick);
    EXPECT_FALSE(At(0, 0)->bePick);
}

TEST_F(Skills, TheFallingGroupIsNeverHitHighlightedOrRecoloured) {
    const std::vector<SandBlock*> group = FallingGroup();
    ASSERT_FALSE(group.empty());
    ASSERT_LT(group.front()->y, Config::visibleHeight);
    // A settled column of the group's colour right below the group's lowest grain.
    const SandBlock& low = **std::min_element(group.begin(), group.end(),
                                              [](auto* p, auto* q) { return p->y < q->y; });
    const Config::ColorTYPE colour = low.colorType();
    const int32_t base = low.y - 10;
    ASSERT_GE(base, 0);
    const auto refill = [&] {
        for (int32_t y = base; y < low.y; ++y)
            if (!At(low.x, y)) Put(low.x, y, colour);
    };
    // Grains of the group that left their cell, went to the pool, lit up or changed colour.
    const auto disturbed = [&] {
        return std::count_if(group.begin(), group.end(), [&](const SandBlock* g) {
            return g->inPool || At(g->x, g->y) != g || g->bePick || g->colorType() != colour;
        });
    };
    refill();
    const float x = static_cast<float>(low.x) + 0.5f;
    const float onGroup = static_cast<float>(low.y) + 0.5f;
    const float onColumn = static_cast<float>(base) + 0.5f;

    for (const S type : {S::CircleBoom, S::BlockBoom, S::ColorBoom}) {
        skills.PickSkill(type);
        // A different cell each time: a preview is only recomputed when the cell changes.
        const float y =
            type == S::CircleBoom ? onGroup : onColumn + (type == S::ColorBoom ? 1.0f : 0.0f);
        skills.PickItem(x, y);
        EXPECT_TRUE(At(low.x, low.y - 1)->bePick);
        EXPECT_EQ(disturbed(), 0) << "preview " << static_cast<int>(type);
        skills.PickCancel();
        logic.StopAllPickColorCor();  // as the skill slot does when the aim ends
    }

    // Aimed at a grain of the group, a block or colour bomb finds nothing.
    for (const S type : {S::BlockBoom, S::ColorBoom}) {
        Use(type, x, onGroup);
        EXPECT_TRUE(skills.bePickCancel);
    }
    EXPECT_EQ(logic.skillBag.size(), 2u);

    const S change = colour == C::Red ? S::ColorChangeGreen : S::ColorChangeRed;
    for (const S type :
         {S::CircleBoom, S::HorizontalBoom, S::PortraitBoom, S::BlockBoom, S::ColorBoom, change}) {
        refill();
        skills.PickSkill(type);
        skills.ApplyItem(x, type == S::BlockBoom || type == S::ColorBoom ? onColumn : onGroup);
        EXPECT_FALSE(skills.bePickCancel);
        Frames(90);
        EXPECT_EQ(disturbed(), 0) << "skill " << static_cast<int>(type);
        if (type != change) {
            EXPECT_EQ(At(low.x, low.y - 1), nullptr);
        }
    }
}

TEST_F(Skills, TouchesAimTheSkillAndTheCancelButtonKeepsTheItem) {
    engine::Camera& camera = world.scene.camera();
    camera.position = {40, 80, 0};
    camera.orthographicSize = 90;
    const auto touch = [&](engine::TouchPhase phase, float wx, float wy) {
        const engine::Vec3 s = camera.WorldToScreenPoint({wx, wy, 0});
        world.scene.input().Inject({0, phase, {s.x, s.y}});
        Frames(1);
    };
    SandBlock& a = Put(20, 20);
    Put(60, 20);

    // Released over the cancel button: nothing happens, the item stays.
    skills.PickSkill(S::CircleBoom);
    touch(engine::TouchPhase::Moved, 20.5f, 20.5f);
    EXPECT_TRUE(a.bePick);
    skills.bePickCancel = true;  // the finger is over the cancel button
    touch(engine::TouchPhase::Ended, 20.5f, 20.5f);
    skills.PickCancel();
    Frames(60);
    EXPECT_NE(At(20, 20), nullptr);
    EXPECT_EQ(logic.skillBag.size(), 2u);

    // Released over the sand: the skill acts before the slot's handler runs.
    skills.PickSkill(S::CircleBoom);
    touch(engine::TouchPhase::Began, 60.5f, 20.5f);  // new touches are not aimed with
    touch(engine::TouchPhase::Ended, 60.5f, 20.5f);
    skills.ApplySkill(0);
    Frames(60);
    EXPECT_EQ(At(60, 20), nullptr);
    EXPECT_NE(At(20, 20), nullptr);
    EXPECT_EQ(logic.skillBag, std::vector<int32_t>{102});
}

}  // namespace
