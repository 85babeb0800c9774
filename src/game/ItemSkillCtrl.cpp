/*
 * Turns touches into a target cell and runs the chosen skill on it: moves repaint a highlight, the
 * release changes the sand. LateUpdate sends touch events through ScreenToWorld to PickItem or
 * ApplyItem, which branch on the type set by PickSkill. Previews only set marks and tints on
 * grains, and the grains' own Update later restores the tint. An application that finds nothing
 * calls PickCancel; bePickCancel then stays set until the next PickSkill, so an ApplySkill that
 * follows leaves the skill bag alone. Effects reach the grains through ForEachSettled or
 * FillSettledRegion, which both skip the falling group.
 */
#include "game/ItemSkillCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SaturatedAdd.h"
#include "online/AccountSDK.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "services/AudioComponent.h"
#include "services/NotificationCenter.h"
#include "services/StatisticsCtrl.h"

namespace {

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

// Works in double, so a target a million cells away squares without overflow and simply compares
// as too far.
double Distance(const SandBlock& grain, int32_t tx, int32_t ty) {
    const double dx = grain.x - static_cast<double>(tx);
    const double dy = grain.y - static_cast<double>(ty);
    return std::sqrt(dx * dx + dy * dy);
}

bool InBand(int32_t v, int32_t target) {
    // Widened to 64 bits so that the subtraction cannot overflow. For target row 5 the band is -4
    // to 14, of which rows 0 to 14 exist in the well.
    return std::abs(static_cast<int64_t>(v) - target) <= kBandHalfWidth;
}

Config::ColorTYPE ChangeColour(Config::SkillType type) {
    switch (type) {
        case Config::SkillType::ColorChangeGreen:
            return Config::ColorTYPE::Green;
        case Config::SkillType::ColorChangeRed:
            return Config::ColorTYPE::Red;
        case Config::SkillType::ColorChangePurple:
            return Config::ColorTYPE::Purple;
        // ColorChangeYellow comes through here too; callers pass only the four colour-change
        // types.
        default:
            return Config::ColorTYPE::Yellow;
    }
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
    // Finger moves within one cell change nothing about the selection; without this test each of
    // them would walk the grid and restart the pulse from its beginning.
    if (target.x == lastX && target.y == lastY) return;
    lastX = target.x;
    lastY = target.y;
    switch (type) {
        case Config::SkillType::CircleBoom:
            PickCircleBoom(x, y);
            break;
        case Config::SkillType::HorizontalBoom:
            PickHorizontalBoom(x, y);
            break;
        case Config::SkillType::PortraitBoom:
            PickPortraitBoom(x, y);
            break;
        case Config::SkillType::BlockBoom:
            PickBlockBoom(x, y);
            break;
        case Config::SkillType::ColorBoom:
            PickColorBoom(x, y);
            break;
        case Config::SkillType::ColorChangeYellow:
        case Config::SkillType::ColorChangeGreen:
        case Config::SkillType::ColorChangeRed:
        case Config::SkillType::ColorChangePurple:
            PickCircleChange(x, y, ChangeColour(type));
            break;
        default:
            break;
    }
}

void ItemSkillCtrl::ApplyItem(float x, float y) {
    switch (type) {
        case Config::SkillType::CircleBoom:
            ApplyCircleBoom(x, y);
            break;
        case Config::SkillType::HorizontalBoom:
            ApplyHorizontalBoom(x, y);
            break;
        case Config::SkillType::PortraitBoom:
            ApplyPortraitBoom(x, y);
            break;
        case Config::SkillType::BlockBoom:
            ApplyBlockBoom(x, y);
            break;
        case Config::SkillType::ColorBoom:
            ApplyColorBoom(x, y);
            break;
        case Config::SkillType::ColorChangeYellow:
        case Config::SkillType::ColorChangeGreen:
        case Config::SkillType::ColorChangeRed:
        case Config::SkillType::ColorChangePurple:
            ApplyCircleChange(x, y, ChangeColour(type));
            break;
        default:
            // Cancelling here also resumes the game and keeps the bag entry.
            PickCancel();
            break;  // no skill: nothing is hit
    }
}

// ---- grid helpers ----

ItemSkillCtrl::Cell ItemSkillCtrl::TargetCell(float x, float y) {
    return {Floor(x), Floor(y)};
}

SandBlock* ItemSkillCtrl::TargetGrain(Cell target) const {
    // The upper limit is the visible height, not the grid height, so sand hidden above the well
    // cannot be aimed at. The region or colour that starts from the target may still extend into
    // the hidden rows.
    if (target.x < 0 || target.x >= Config::width || target.y < 0 ||
        target.y >= Config::visibleHeight)
        return nullptr;
    SandBlock* grain = logic->sandGrid.at(target.x, target.y);
    return grain && !grain->inGroup() ? grain : nullptr;
}

template <class F>
void ItemSkillCtrl::ForEachSettled(F f) const {
    // The callback may start a burst during the walk, because a bursting grain gives up its cell
    // only when its animation finishes.
    const SandGrid& grid = logic->sandGrid;
    for (int32_t x = 0; x < Config::width; ++x)
        for (int32_t y = 0; y < Config::height; ++y)
            if (SandBlock* grain = grid.at(x, y); grain && !grain->inGroup()) f(*grain);
}

// Clears only the bePick flags. A grain that is marked again before its own Update runs keeps its
// highlight without a flicker; the others get their plain tint back there.
void ItemSkillCtrl::ReturnAllPickColor() {
    const SandGrid& grid = logic->sandGrid;
    for (size_t i = 0; i < SandGrid::cellCount; ++i)
        if (SandBlock* grain = grid.cell(i)) grain->ReturnPickColor();
}

template <class Hit>
void ItemSkillCtrl::PickAndPulse(Hit hits) {
    // Old marks go first, so grains that left the area since the last preview drop out.
    ReturnAllPickColor();
    ForEachSettled([&](SandBlock& grain) {
        if (!hits(grain)) return;
        grain.PickColor();
        // Restarting grains that were already pulsing keeps the whole area in step with the newly
        // added ones.
        grain.RestartColorAni();
    });
}

// The region fill of a clear, kept to settled grains: a falling group that touches sand of
// its own colour must not be torn apart by a block bomb.
template <class OnMark>
void ItemSkillCtrl::FillSettledRegion(SandBlock& start, bool SandBlock::*mark, OnMark onMark) {
    if (start.*mark || start.inGroup() || start.colorType() == Config::ColorTYPE::Static) return;
    const SandGrid& grid = logic->sandGrid;
    const Config::ColorTYPE colour = start.colorType();
    // The stack is shared with the clear search and emptied here, so onMark must not start another
    // search or fill.
    std::vector<SandBlock*>& stack = logic->searchStack;
    stack.clear();
    // Grains are marked when pushed, not when popped. Each one therefore enters the stack at most
    // once, even if several neighbours reach it.
    start.*mark = true;
    onMark(start);
    stack.push_back(&start);
    while (!stack.empty()) {
        const SandBlock* b = stack.back();
        stack.pop_back();
        // Only the four direct neighbours connect a region, diagonals do not. At an edge these
        // coordinates lie one step outside the grid, which is why they are read with Get.
        SandBlock* const around[4] = {grid.Get(b->x - 1, b->y), grid.Get(b->x + 1, b->y),
                                      grid.Get(b->x, b->y - 1), grid.Get(b->x, b->y + 1)};
        for (SandBlock* o : around) {
            if (!o || o->*mark || o->inGroup() || o->colorType() != colour) continue;
            o->*mark = true;
            onMark(*o);
            stack.push_back(o);
        }
    }
}

// Called once an application has something to hit, so a cancelled aim gives neither event nor
// sound.
void ItemSkillCtrl::Applied(bool little) {
    NotificationCenter::Get().PostDispatchEvent(little ? ENotificationMsgType::ELittleBoom
                                                       : ENotificationMsgType::EBoom);
    if (audio) audio->PlayAudio("event:/skillApply");
}

// ---- previews ----

void ItemSkillCtrl::PickCircleBoom(float x, float y) {
    const Cell t = TargetCell(x, y);
    PickAndPulse([&](const SandBlock& g) { return Distance(g, t.x, t.y) < kCircleBoomRadius; });
}

void ItemSkillCtrl::PickHorizontalBoom(float x, float y) {
    const Cell t = TargetCell(x, y);
    PickAndPulse([&](const SandBlock& g) { return InBand(g.y, t.y); });
}

void ItemSkillCtrl::PickPortraitBoom(float x, float y) {
    const Cell t = TargetCell(x, y);
    PickAndPulse([&](const SandBlock& g) { return InBand(g.x, t.x); });
}

void ItemSkillCtrl::PickCircleChange(float x, float y, Config::ColorTYPE colour) {
    const Cell t = TargetCell(x, y);
    PickAndPulse([&](const SandBlock& g) {
        // Grains that already have the new colour stay dark, matching what ApplyCircleChange will
        // skip.
        return Distance(g, t.x, t.y) < kCircleChangeRadius && g.colorType() != colour;
    });
}

void ItemSkillCtrl::PickBlockBoom(float x, float y) {
    SandBlock* target = TargetGrain(TargetCell(x, y));
    // The same region would be found again, so the fill is saved while the finger wanders inside
    // it.
    if (target && target->bePick) return;  // still inside the highlighted region
    ReturnAllPickColor();
    // No pulse is started here: PickColor sets bePick, and the grain's Update starts the animation
    // when it sees the flag.
    if (target) FillSettledRegion(*target, &SandBlock::bePick, [](SandBlock& g) { g.PickColor(); });
}

void ItemSkillCtrl::PickColorBoom(float x, float y) {
    SandBlock* target = TargetGrain(TargetCell(x, y));
    if (target && target->bePick) return;
    ReturnAllPickColor();
    if (!target) return;
    // The match is by colour alone, so grains need not be connected to the target.
    const Config::ColorTYPE colour = target->colorType();
    ForEachSettled([&](SandBlock& g) {
        if (g.colorType() == colour) g.PickColor();
    });
}

// ---- applications ----

void ItemSkillCtrl::ApplyCircleBoom(float x, float y) {
    ReturnAllPickColor();
    const Cell t = TargetCell(x, y);
    int32_t hit = 0;
    ForEachSettled([&](SandBlock& g) {
        const double d = Distance(g, t.x, t.y);
        if (d >= kCircleBoomRadius) return;
        // The blast runs outward at 0.01 s per cell: a grain 20 cells away bursts after 0.2 s. The
        // total of 0.3 s is the radius of 30 at the same rate, so the delay stays below it, as
        // gotoDelBoom needs for its flash.
        g.gotoDelBoom(static_cast<float>(d * 0.01), 0.3f);
        ++hit;
    });
    // An aim at empty space counts as cancelled, which keeps the item in the bag.
    if (hit == 0) {
        PickCancel();
        return;
    }
    Applied(false);
}

void ItemSkillCtrl::ApplyHorizontalBoom(float x, float y) {
    ReturnAllPickColor();
    const Cell t = TargetCell(x, y);
    int32_t hit = 0;
    ForEachSettled([&](SandBlock& g) {
        if (!InBand(g.y, t.y)) return;
        // Sweeps from left to right at 0.005 s per column: column 40 bursts after 0.2 s. The
        // second value is the time for the full width, which no column's delay reaches.
        g.gotoDelBoom(static_cast<float>(g.x) * 0.005f, static_cast<float>(Config::width) * 0.005f);
        ++hit;
    });
    if (hit == 0) {
        PickCancel();
        return;
    }
    Applied(false);
}

void ItemSkillCtrl::ApplyPortraitBoom(float x, float y) {
    ReturnAllPickColor();
    const Cell t = TargetCell(x, y);
    int32_t hit = 0;
    ForEachSettled([&](SandBlock& g) {
        if (!InBand(g.x, t.x)) return;
        // Sweeps from the bottom up: row 100 bursts after 0.5 s.
        g.gotoDelOther(static_cast<float>(g.y) * 0.005f);
        ++hit;
    });
    if (hit == 0) {
        PickCancel();
        return;
    }
    Applied(false);
}

void ItemSkillCtrl::ApplyBlockBoom(float x, float y) {
    ReturnAllPickColor();
    SandBlock* target = TargetGrain(TargetCell(x, y));
    // A Static grain belongs to no region: the bomb would hit nothing and still use the item.
    if (!target || target->colorType() == Config::ColorTYPE::Static) {
        PickCancel();
        return;
    }
    Applied(true);
    // The region is marked first and burst in a second pass, so the delays follow the column order
    // of ForEachSettled and not the jumping order of the fill.
    FillSettledRegion(*target, &SandBlock::beMatch, [](SandBlock&) {});
    int32_t n = 0;
    ForEachSettled([&](SandBlock& g) {
        // Grains go one after another, 0.0001 s apart: the thousandth starts about 0.1 s after the
        // first.
        if (g.beMatch) g.gotoDelOther(static_cast<float>(n++) * 0.0001f);
    });
}

void ItemSkillCtrl::ApplyColorBoom(float x, float y) {
    ReturnAllPickColor();
    SandBlock* target = TargetGrain(TargetCell(x, y));
    if (!target) {
        PickCancel();
        return;
    }
    Applied(false);
    // No hit count is needed, since the target itself is settled and of this colour.
    const Config::ColorTYPE colour = target->colorType();
    int32_t n = 0;
    ForEachSettled([&](SandBlock& g) {
        if (g.colorType() == colour) g.gotoDelOther(static_cast<float>(n++) * 0.0001f);
    });
}

void ItemSkillCtrl::ApplyCircleChange(float x, float y, Config::ColorTYPE colour) {
    ReturnAllPickColor();
    const Cell t = TargetCell(x, y);
    int32_t hit = 0;
    ForEachSettled([&](SandBlock& g) {
        // Only real changes count as hits. Over sand that already has the chosen colour the count
        // stays 0 and the item is kept.
        if (Distance(g, t.x, t.y) >= kCircleChangeRadius || g.colorType() == colour) return;
        g.SetColor(colour);
        ++hit;
    });
    if (hit == 0) {
        PickCancel();
        return;
    }
    Applied(true);
}
