#include "game/ItemSkillCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandContext.h"
#include "online/AccountSDK.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "services/AudioComponent.h"
#include "services/NotificationCenter.h"
#include "services/SaturatedAdd.h"
#include "services/StatisticsCtrl.h"

// Where one preview or use of a skill aims.
struct SkillAim {
    int32_t x = 0, y = 0;  // the target cell
    // What a colour change paints, or the colour of the grain a colour bomb aims at.
    Config::ColorTYPE colour = Config::ColorTYPE::Yellow;
    // The mark the region fill leaves on a block bomb's region: bePick in a preview (the
    // highlight itself), beMatch in a use.
    bool SandBlock::*region = &SandBlock::bePick;
};

// A skill as its preview and its use both read it: what it aims at, which settled grains it
// hits, what it does to each of them (n counts the grains hit before, in scan order) and the
// event its blast posts.
struct SkillShape {
    // A settled grain of the visible well; else any cell, even one outside the well.
    bool aimsAtGrain;
    // The target grain's one-colour region is marked before the grains are scanned.
    bool fillsRegion;
    // The preview pulses what it highlights.
    bool pulses;
    ENotificationMsgType event;
    bool (*hits)(const SandBlock& grain, const SkillAim& aim);
    void (*effect)(SandBlock& grain, const SkillAim& aim, int32_t n);
};

namespace {

using S = Config::SkillType;
using C = Config::ColorTYPE;

// Distances are in cells and compared with a strict less-than: a grain exactly 30 cells away is
// not hit.
constexpr double kCircleBoomRadius = 30;
constexpr double kCircleChangeRadius = 20;
constexpr int32_t kBandHalfWidth = 9;  // a band bomb hits 19 rows or columns

// Cell of a world coordinate, defined for any value: far-away points stay far away.
int32_t Floor(float v) {
    // NaN passes through clamp unchanged and has no integer value, so it is mapped to a cell far
    // outside the well. Rounding is downward, not toward zero: -0.2 gives -1, so a point just left
    // of the well does not count as column 0.
    if (std::isnan(v)) return -1000000;
    return static_cast<int32_t>(std::floor(std::clamp(v, -1e6f, 1e6f)));
}

double Distance(const SandBlock& grain, const SkillAim& aim) {
    const double dx = grain.x - static_cast<double>(aim.x);
    const double dy = grain.y - static_cast<double>(aim.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool InBand(int32_t v, int32_t target) {
    // Widened to 64 bits so that the subtraction cannot overflow. For target row 5 the band is -4
    // to 14, of which rows 0 to 14 exist in the well.
    return std::abs(static_cast<int64_t>(v) - target) <= kBandHalfWidth;
}

// ---- the skills' shapes ----

using E = ENotificationMsgType;

// Grains within 30 cells burst outward, the nearest first.
constexpr SkillShape kCircleBoom = {
    .aimsAtGrain = false, .fillsRegion = false, .pulses = true, .event = E::EBoom,
    .hits = [](const SandBlock& g, const SkillAim& a) { return Distance(g, a) < kCircleBoomRadius; },
    .effect = [](SandBlock& g, const SkillAim& a, int32_t) {
        g.gotoDelBoom(static_cast<float>(Distance(g, a) * 0.01), 0.3f);
    },
};

// A band of 19 rows across the whole width, bursting from the left wall.
constexpr SkillShape kHorizontalBoom = {
    .aimsAtGrain = false, .fillsRegion = false, .pulses = true, .event = E::EBoom,
    .hits = [](const SandBlock& g, const SkillAim& a) { return InBand(g.y, a.y); },
    .effect = [](SandBlock& g, const SkillAim&, int32_t) {
        g.gotoDelBoom(static_cast<float>(g.x) * 0.005f, static_cast<float>(Config::width) * 0.005f);
    },
};

// A band of 19 columns over the whole height, going from the floor up.
constexpr SkillShape kPortraitBoom = {
    .aimsAtGrain = false, .fillsRegion = false, .pulses = true, .event = E::EBoom,
    .hits = [](const SandBlock& g, const SkillAim& a) { return InBand(g.x, a.x); },
    .effect = [](SandBlock& g, const SkillAim&, int32_t) { g.gotoDelOther(static_cast<float>(g.y) * 0.005f); },
};

// The one-colour region of the grain aimed at.
constexpr SkillShape kBlockBoom = {
    .aimsAtGrain = true, .fillsRegion = true, .pulses = false, .event = E::ELittleBoom,
    .hits = [](const SandBlock& g, const SkillAim& a) { return g.*a.region; },
    .effect = [](SandBlock& g, const SkillAim&, int32_t n) { g.gotoDelOther(static_cast<float>(n) * 0.0001f); },
};

// Every grain of the colour of the grain aimed at.
constexpr SkillShape kColorBoom = {
    .aimsAtGrain = true, .fillsRegion = false, .pulses = false, .event = E::EBoom,
    .hits = [](const SandBlock& g, const SkillAim& a) { return g.colorType() == a.colour; },
    .effect = [](SandBlock& g, const SkillAim&, int32_t n) { g.gotoDelOther(static_cast<float>(n) * 0.0001f); },
};

// Grains within 20 cells that are not yet of the colour it paints take that colour.
constexpr SkillShape kCircleChange = {
    .aimsAtGrain = false, .fillsRegion = false, .pulses = true, .event = E::ELittleBoom,
    .hits = [](const SandBlock& g, const SkillAim& a) {
        return Distance(g, a) < kCircleChangeRadius && g.colorType() != a.colour;
    },
    .effect = [](SandBlock& g, const SkillAim& a, int32_t) { g.SetColor(a.colour); },
};

// The item table's skill types: each one's shape and, for a colour change, the colour it paints
// (the bombs leave it unused).
struct SkillOfType {
    Config::SkillType type;
    const SkillShape* shape;
    Config::ColorTYPE colour;
};

constexpr SkillOfType kSkills[] = {
    {S::CircleBoom, &kCircleBoom, C::Yellow},
    {S::HorizontalBoom, &kHorizontalBoom, C::Yellow},
    {S::PortraitBoom, &kPortraitBoom, C::Yellow},
    {S::BlockBoom, &kBlockBoom, C::Yellow},
    {S::ColorBoom, &kColorBoom, C::Yellow},
    {S::ColorChangeYellow, &kCircleChange, C::Yellow},
    {S::ColorChangeGreen, &kCircleChange, C::Green},
    {S::ColorChangeRed, &kCircleChange, C::Red},
    {S::ColorChangePurple, &kCircleChange, C::Purple},
};

// The row of a skill type; null for None or a value the table does not know.
const SkillOfType* FindSkill(Config::SkillType type) {
    for (const SkillOfType& skill : kSkills)
        if (skill.type == type) return &skill;
    return nullptr;
}

}  // namespace

// ---- aiming ----

void ItemSkillCtrl::LateUpdate() {
    if (!bePickSkill) return;
    for (const engine::Touch& touch : scene().input().touches()) {
        if (touch.phase == engine::TouchPhase::Moved)
            HandleTouchMove(touch.position);
        else if (touch.phase == engine::TouchPhase::Ended)
            HandleTouchEnd(touch.position);
    }
}

// Both pauses are lifted again by PickCancel or ApplySkill, so an aim must end in one of them.
// Clearing bePickCancel here is what lets the new aim act and use up its item.
void ItemSkillCtrl::PickSkill(Config::SkillType skill) {
    gameInputDeal->inputPause();
    logic->GamePause();
    type = skill;
    bePickSkill = true;
    bePickCancel = false;
}

void ItemSkillCtrl::PickCancel() {
    // The game resumes at once, while the input is handed to a routine of its own.
    StartRoutine(gameInputDeal->ExecuteNextFrame());
    logic->GameResume();
    bePickSkill = false;
    bePickCancel = true;
}

// Expects the effect to have run already: it only settles the bag and ends the aim. It may also
// follow a PickCancel, in which case the bag and the statistics stay as they are and only the
// resuming is repeated.
void ItemSkillCtrl::ApplySkill(int32_t index) {
    if (!bePickCancel) {
        std::vector<int32_t>& bag = logic->skillBag;
        if (index >= 0 && static_cast<size_t>(index) < bag.size()) {
            // Later entries move down by one, so an index kept from before this call no longer
            // names the same item.
            bag.erase(bag.begin() + index);
            statisticsCtrl->useItemTimes = SaturatedAdd(statisticsCtrl->useItemTimes, 1);
            if (accountSdk)
                accountSdk->GameStepEvent(Config::EventStep::Game_Use_SKill__,
                                          Config::EventStep::InitEnd);
        } else {
            engine::Log::Warning("ApplySkill: the skill bag has no entry " + std::to_string(index));
        }
    }
    StartRoutine(gameInputDeal->ExecuteNextFrame());
    logic->GameResume();
    bePickSkill = false;
}

engine::Vec3 ItemSkillCtrl::ScreenToWorld(engine::Vec2 position) const {
    return scene().camera().ScreenToWorldPoint({position.x, position.y, 0});
}

void ItemSkillCtrl::HandleTouchMove(engine::Vec2 position) {
    const engine::Vec3 world = ScreenToWorld(position);
    PickItem(world.x, world.y);
}

void ItemSkillCtrl::HandleTouchEnd(engine::Vec2 position) {
    const engine::Vec3 world = ScreenToWorld(position);
    // A cancelled aim must not touch the sand, so the flag is read before the effect runs.
    if (!bePickCancel) ApplyItem(world.x, world.y);
}

void ItemSkillCtrl::PickItem(float x, float y) {
    const Cell target = TargetCell(x, y);
    if (target.x == lastX && target.y == lastY) return;
    lastX = target.x;
    lastY = target.y;
    if (const SkillOfType* skill = FindSkill(type)) Preview(*skill->shape, target, skill->colour);
}

void ItemSkillCtrl::ApplyItem(float x, float y) {
    if (const SkillOfType* skill = FindSkill(type))
        Use(*skill->shape, TargetCell(x, y), skill->colour);
    else
        PickCancel();  // no skill: nothing is hit
}

// ---- grid helpers ----

ItemSkillCtrl::Cell ItemSkillCtrl::TargetCell(float x, float y) {
    return {Floor(x), Floor(y)};
}

SandContext& ItemSkillCtrl::sand() const {
    return logic->sandContext;
}

SandBlock* ItemSkillCtrl::TargetGrain(Cell target) const {
    if (target.x < 0 || target.x >= Config::width || target.y < 0 ||
        target.y >= Config::visibleHeight)
        return nullptr;
    SandBlock* grain = sand().grid.at(target.x, target.y);
    return grain && !grain->inGroup() ? grain : nullptr;
}

template <class F>
void ItemSkillCtrl::ForEachSettled(F f) const {
    const SandGrid& grid = sand().grid;
    for (int32_t x = 0; x < Config::width; ++x)
        for (int32_t y = 0; y < Config::height; ++y)
            if (SandBlock* grain = grid.at(x, y); grain && !grain->inGroup()) f(*grain);
}

void ItemSkillCtrl::ReturnAllPickColor() {
    const SandGrid& grid = sand().grid;
    for (size_t i = 0; i < SandGrid::cellCount; ++i)
        if (SandBlock* grain = grid.cell(i)) grain->ReturnPickColor();
}

// ---- preview and use ----

void ItemSkillCtrl::Preview(const SkillShape& shape, Cell target, Config::ColorTYPE colour) {
    SkillAim aim{target.x, target.y, colour, &SandBlock::bePick};
    SandBlock* grain = shape.aimsAtGrain ? TargetGrain(target) : nullptr;
    if (grain && grain->bePick) return;  // still over what is highlighted
    ReturnAllPickColor();
    if (shape.aimsAtGrain) {
        if (!grain) return;
        aim.colour = grain->colorType();
        if (shape.fillsRegion) grain->MarkSettledRegion(aim.region);
    }
    ForEachSettled([&](SandBlock& g) {
        if (!shape.hits(g, aim)) return;
        g.PickColor();
        if (shape.pulses) g.RestartColorAni();
    });
}

void ItemSkillCtrl::Use(const SkillShape& shape, Cell target, Config::ColorTYPE colour) {
    ReturnAllPickColor();
    SkillAim aim{target.x, target.y, colour, &SandBlock::beMatch};
    if (!shape.aimsAtGrain) {
        // An aim that hits nothing is cancelled, so the item stays in the bag.
        if (HitAll(shape, aim) == 0)
            PickCancel();
        else
            Applied(shape);
        return;
    }
    SandBlock* grain = TargetGrain(target);
    // A Static grain belongs to no region: the bomb would hit nothing and still use the item.
    if (!grain || (shape.fillsRegion && grain->colorType() == Config::ColorTYPE::Static)) {
        PickCancel();
        return;
    }
    // The grain aimed at is sure to be hit, so the blast goes off before the grains react.
    Applied(shape);
    aim.colour = grain->colorType();
    if (shape.fillsRegion) grain->MarkSettledRegion(aim.region);
    HitAll(shape, aim);
}

int32_t ItemSkillCtrl::HitAll(const SkillShape& shape, const SkillAim& aim) {
    int32_t n = 0;
    ForEachSettled([&](SandBlock& g) {
        if (shape.hits(g, aim)) shape.effect(g, aim, n++);
    });
    return n;
}

void ItemSkillCtrl::Applied(const SkillShape& shape) {
    NotificationCenter::Get().PostDispatchEvent(shape.event);
    if (audio) audio->PlayAudio("event:/skillApply");
}

// ---- the skills one by one ----

void ItemSkillCtrl::PickCircleBoom(float x, float y) { Preview(kCircleBoom, TargetCell(x, y)); }
void ItemSkillCtrl::PickHorizontalBoom(float x, float y) { Preview(kHorizontalBoom, TargetCell(x, y)); }
void ItemSkillCtrl::PickPortraitBoom(float x, float y) { Preview(kPortraitBoom, TargetCell(x, y)); }
void ItemSkillCtrl::PickBlockBoom(float x, float y) { Preview(kBlockBoom, TargetCell(x, y)); }
void ItemSkillCtrl::PickColorBoom(float x, float y) { Preview(kColorBoom, TargetCell(x, y)); }
void ItemSkillCtrl::PickCircleChange(float x, float y, Config::ColorTYPE colour) {
    Preview(kCircleChange, TargetCell(x, y), colour);
}

void ItemSkillCtrl::ApplyCircleBoom(float x, float y) { Use(kCircleBoom, TargetCell(x, y)); }
void ItemSkillCtrl::ApplyHorizontalBoom(float x, float y) { Use(kHorizontalBoom, TargetCell(x, y)); }
void ItemSkillCtrl::ApplyPortraitBoom(float x, float y) { Use(kPortraitBoom, TargetCell(x, y)); }
void ItemSkillCtrl::ApplyBlockBoom(float x, float y) { Use(kBlockBoom, TargetCell(x, y)); }
void ItemSkillCtrl::ApplyColorBoom(float x, float y) { Use(kColorBoom, TargetCell(x, y)); }
void ItemSkillCtrl::ApplyCircleChange(float x, float y, Config::ColorTYPE colour) {
    Use(kCircleChange, TargetCell(x, y), colour);
}
