// The falling group is one component because all its parts (the queue, building a group from a
// shape image and the palette, the fall, sideways moves, quarter turns and the hold) read and
// write the same few fields: the group's grains, its box, its offset and its speeds. Every move
// is tested on the grid for all the group's grains before any grain moves, so a group never
// overlaps the sand, and the grains then move leading side first into the cells their
// neighbours have just left. A clear that took grains of the group lands it before anything
// else moves it (LandIfCut). The file is long because a group falls, lands, moves, turns and
// is held in its own ways; each has its own section.
//
// Sections: set-up and palette; helpers; queue and resets; building; falling and landing;
// sideways moves; quarter turns; hold.

#include "game/SandGroupCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameLogicMain.h"
#include "game/PaletteSearch.h"
#include "game/SandBlock.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/HapitcManager.h"
#include "services/NotificationCenter.h"
#include "services/SaveData.h"
#include "services/StatisticsCtrl.h"

// ---- set-up and palette ----

namespace {

// [column from the left][row from the top].
std::vector<std::vector<engine::Color>> ReadPixels(const engine::Image& image) {
    std::vector<std::vector<engine::Color>> out(static_cast<size_t>(image.width()));
    for (int i = 0; i < image.width(); ++i) {
        out[static_cast<size_t>(i)].resize(static_cast<size_t>(image.height()));
        // PixelFromBottom counts rows upward while the result counts them downward: in an image 8
        // high, r = 0 is stored at index 7.
        for (int r = 0; r < image.height(); ++r)
            out[static_cast<size_t>(i)][static_cast<size_t>(image.height() - 1 - r)] =
                image.PixelFromBottom(i, r);
    }
    return out;
}

}  // namespace

SandGroupCtrl::SandGroupCtrl(GameLogicMain& logic, ConfigCtrl& config)
    : logic_(logic), config_(config) {
    logic_.sandContext.palette = &pixelPalette;
}

// Only stores the images; pixelColors stays empty until Start reads them. A shape larger than
// GrainBox::kMaxSide on either side is refused, and the palette needs at least four columns of
// shades and four rows of colours.
bool SandGroupCtrl::LoadImages(const std::vector<engine::Image>& shapes,
                               const engine::Image& palette) {
    BockItems.clear();
    for (const engine::Image& img : shapes) {
        if (img.width() > GrainBox::kMaxSide || img.height() > GrainBox::kMaxSide) return false;
        BockItems.push_back({img, {}});
    }
    imagePalette = palette;
    return !BockItems.empty() && palette.width() >= 4 && palette.height() >= 4;
}

void SandGroupCtrl::Start() {
    for (BockTypeItem& item : BockItems) item.pixelColors = ReadPixels(item.image);
    pixelPalette = ReadPixels(imagePalette);
}

engine::Color SandGroupCtrl::PaletteColor(int shade, Config::ColorTYPE color) const {
    return PaletteEntry(pixelPalette, shade, color);
}

// Drops the speed at once to matchSpeed; UpdatePos brings it back to normalSpeed over
// matchSpeedTime.
void SandGroupCtrl::MatchSpeedDown() {
    speed = matchSpeed;
    matchSpeedLastTime = config_.matchSpeedTime;
}

// ---- helpers ----

namespace {

// The shade a shape pixel marks, or -1 when the pixel is not a marker.
int MarkerShade(engine::Color c) {
    // The comparison is exact, so a pixel even slightly off one of these four colours, or not
    // fully opaque, puts no grain in the group.
    if (c == engine::Color{1, 1, 1, 1}) return 0;
    if (c == engine::Color{1, 0, 0, 1}) return 1;
    if (c == engine::Color{0, 1, 0, 1}) return 2;
    if (c == engine::Color{0, 0, 0, 1}) return 3;
    return -1;
}

// Column offsets in the order 0, +1, -1, +2, -2, ... up to ±limit.
template <class F>
bool TryOffsets(int32_t limit, F tryOffset) {
    if (tryOffset(0)) return true;
    // Stops at the first offset that is accepted, so the group ends up as near as possible to
    // where it was, with the right side preferred on a tie. A limit of 16 means at most 33 tries.
    for (int32_t k = 1; k <= limit; ++k) {
        if (tryOffset(k)) return true;
        if (tryOffset(-k)) return true;
    }
    return false;
}

}  // namespace

// Visits column by column, each from the bottom up, and skips the box's empty cells. The box is
// read through a reference into sandChild, so f must not reset or replace sandChild; callers do
// that after the loop.
template <class F>
void SandGroupCtrl::ForEachGrain(bool fromRight, F f) const {
    if (!sandChild) return;
    const GrainBox& box = *sandChild;
    const int32_t w = box.width();
    for (int32_t k = 0; k < w; ++k) {
        const int32_t i = fromRight ? w - 1 - k : k;
        for (int32_t j = 0; j < box.height(); ++j)
            if (SandBlock* grain = box.at(i, j)) f(*grain);
    }
}

bool SandGroupCtrl::IsGroupPaused() const { return logic_.gamePause; }

// A clear can take grains of the falling group; they go back to the pool while the group
// still lists them. Such a group lands where it is before anything else moves it, so that
// no move or turn ever writes a pooled grain into the well.
bool SandGroupCtrl::LandIfCut() {
    bool cut = false;
    // A grain counts as lost when it is in the pool or has dropped its group mark. The landing
    // waits until the loop is over because GroupDone resets the box being walked.
    ForEachGrain(false, [&](const SandBlock& g) { cut |= g.inPool || !g.inGroup(); });
    if (cut) GroupDone();
    return cut;
}

bool SandGroupCtrl::IsZen() const { return logic_.gameType == Config::GameType::Zen; }

void SandGroupCtrl::PlayAudio(const char* path) {
    if (audio) audio->PlayAudio(path);
}

void SandGroupCtrl::TakeSpeedsFromConfig() {
    highSpeed = config_.highSpeed;
    matchSpeed = config_.matchSpeed;
    maxSpeed = config_.maxSpeed;
}

// ---- queue and resets ----

BockGroupType SandGroupCtrl::CreateNewGroupType() {
    engine::Random& rnd = logic_.scene().random();
    BockGroupType record;
    record.groupType = static_cast<Config::GroupTYPE>(rnd.Range(0, static_cast<int>(BockItems.size())));
    record.color = static_cast<Config::ColorTYPE>(rnd.Range(0, ColorNum));
    record.rotateCount = rnd.Range(0, 4);
    return record;
}

void SandGroupCtrl::SetBeginSpeed() { normalSpeed = IsZen() ? config_.zenSpeed : config_.beginSpeed; }

// Needs the shapes to be loaded, because the new queue draws its types from the size of BockItems.
void SandGroupCtrl::Reset() {
    SetBeginSpeed();
    TakeSpeedsFromConfig();
    ColorNum = IsZen() ? 4 : 3;
    groupQue.clear();
    for (int32_t k = 0; k < Config::queNum; ++k) groupQue.push_back(CreateNewGroupType());
    newHold = false;
    curGroup.reset();
    holdGroup.reset();
    sandChild.reset();
}

void SandGroupCtrl::SetGuide() {
    normalSpeed = config_.beginSpeed;
    highSpeed = config_.highSpeed;
    matchSpeed = config_.matchSpeed;
    ColorNum = 3;
    using G = Config::GroupTYPE;
    using C = Config::ColorTYPE;
    // Each record is a shape, a colour and a number of quarter turns. CreateNewGroupByType adds
    // random groups behind these three once the queue is shorter than queNum.
    groupQue = {{G::s, C::Red, 1}, {G::o, C::Red, 0}, {G::l, C::Green, 0}};
    newHold = false;
    curGroup.reset();
    holdGroup.reset();
    sandChild.reset();
}

void SandGroupCtrl::ResetWithSaveData(const SaveData& data) {
    // The normal speed comes from the save because GroupDone raises it during play; the other
    // speeds are taken from the config.
    normalSpeed = data.normalSpeed;
    ColorNum = data.ColorNum;
    groupQue.assign(data.groupQue.begin(), data.groupQue.end());
    newHold = data.newHold;
    curGroup = data.curGroup;
    holdGroup = data.holdGroup;
    TakeSpeedsFromConfig();
    sandChild.reset();
}

// Puts only the speeds back to their starting values: the queue, the number of colours and the
// held group carry on as they were.
void SandGroupCtrl::ResetReborn() {
    SetBeginSpeed();
    TakeSpeedsFromConfig();
}

// ---- building ----

void SandGroupCtrl::BuildGroup(const BockGroupType& record, int32_t toffx, int32_t toffy) {
    const auto type = static_cast<size_t>(record.groupType);
    if (type >= BockItems.size()) return;
    const auto& pixels = BockItems[type].pixelColors;
    const auto w = static_cast<int32_t>(pixels.size());
    const auto h = w > 0 ? static_cast<int32_t>(pixels[0].size()) : 0;
    // The box has one cell for each shape pixel. Cells without a marker, or outside the well, get
    // no grain, which is why users of the box test for null.
    sandChild.emplace(w, h);
    GrainBox& box = *sandChild;
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
            // Pixel rows count from the top and box rows from the bottom, hence h - 1 - j: in a
            // shape 8 high, j = 0 reads pixel row 7.
            const int shade = MarkerShade(pixels[static_cast<size_t>(i)][static_cast<size_t>(h - 1 - j)]);
            if (shade < 0 || !SandGrid::Inside(toffx + i, toffy + j)) continue;
            const engine::Color c = PaletteColor(shade, record.color);
            box.at(i, j) =
                &logic_.CreateNewSandBlock(toffx + i, toffy + j, record.color, c.r, c.g, c.b, c.a);
        }
    }
}

void SandGroupCtrl::CreateNewGroupByType(int32_t toffx, int32_t toffy) {
    if (groupQue.empty()) groupQue.push_back(CreateNewGroupType());
    curGroup = groupQue.front();
    groupQue.erase(groupQue.begin());
    BuildGroup(*curGroup, toffx, toffy);
    beyondLeft = beyondRight = isGuided = false;
    speed = normalSpeed;
    offx = toffx;
    offy = toffy;
    // The record's turns belong to building the group: a clear that began in this frame
    // step, which refuses the player's turns, must not refuse these.
    for (int32_t k = 0; k < curGroup->rotateCount && sandChild; ++k) TurnWhereThereIsRoom(false);
    // Refill to the queue's length. A resumed game's queue starts with the group that was
    // falling, one longer than usual: building that group brings it back to length.
    while (groupQue.size() < static_cast<size_t>(Config::queNum)) groupQue.push_back(CreateNewGroupType());
    newCreate = true;
    if (newCreateCor_) logic_.scene().routines().Stop(newCreateCor_);
    newCreateCor_ = logic_.scene().routines().Start(ClearNewCreate(), this);
}

engine::Routine SandGroupCtrl::ClearNewCreate() {
    co_await engine::WaitForSeconds{0.5f};
    newCreate = false;
    // Forgetting the handle keeps the next group from stopping a routine that has already ended.
    newCreateCor_ = {};
}

// ---- falling and landing ----

void SandGroupCtrl::UpdatePos() {
    if (!sandChild) return;
    const float dt = engine::Time::deltaTime;
    // The slowdown after a match fades out linearly: with the full time left the speed is
    // matchSpeed, with half left it is midway to normalSpeed. A speed above normalSpeed cancels
    // the slowdown, and in the guide it does not run down.
    if (matchSpeedLastTime > 0 && !logic_.isGuide) {
        matchSpeedLastTime -= dt;
        if (speed > normalSpeed) {
            matchSpeedLastTime = 0;
        } else {
            const auto ms = static_cast<float>(matchSpeed);
            const auto ns = static_cast<float>(normalSpeed);
            speed = ms + (ns - ms) * engine::Clamp01(1.0f - matchSpeedLastTime / config_.matchSpeedTime);
        }
    }
    // Rows to fall this frame; 0.6 of a row or more counts as a whole row and the rest of the
    // time carries over to the next frame.
    const double t = dtTime + dt;
    // If speed * t is 0.5, f is 0.9, no row falls and 0.5 of a row is carried over. If it is 0.7,
    // f is 1.1, one row falls and -0.3 is carried, so the early step is paid back in the next
    // frame.
    const double f = speed * t + 0.4;
    const auto des = static_cast<int32_t>(f);
    dtTime = speed != 0 ? (f - des - 0.4) / speed : 0;

    // The group lands in the frame in which it reaches its support: with des = 3 and done = 2 it
    // moves two rows and lands, and with no room left it lands even when des is 0.
    const int32_t done = GetDoneHeight();
    if (des >= done) {
        GroupDoneImmediately(done);
        offy -= done;
        return;
    }
    if (des > 0) {
        offy -= des;
        bool lost = false;
        ForEachGrain(false, [&](SandBlock& g) { lost |= !g.CheckGroupUpdate(des); });
        // A grain cleared meanwhile ends the group; the guide check below still runs.
        if (lost) GroupDone();
    }
    // Posted once per group, when its origin first sinks below this row; isGuided is cleared when
    // the next group is created.
    if (logic_.isGuide && !isGuided && offy < Config::visibleHeight - 40) {
        isGuided = true;
        NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGuidePos);
    }
}

// The group can fall only as far as its most restricted column: with 7, 3 and 5 free rows below
// three columns the result is 3. Without any grains it is the full height of the well.
int32_t SandGroupCtrl::GetDoneHeight() const {
    int32_t room = Config::height;
    if (!sandChild) return room;
    const GrainBox& box = *sandChild;
    for (int32_t i = 0; i < box.width(); ++i) {
        for (int32_t j = 0; j < box.height(); ++j) {
            const SandBlock* grain = box.at(i, j);
            if (!grain) continue;
            room = std::min(room, grain->GetHeightOfDone());
            break;  // only the lowest grain of a column
        }
    }
    return room;
}

void SandGroupCtrl::GroupDoneImmediately(int32_t doneHeight) {
    // Passing -1 asks for the height to be measured here; UpdatePos passes the one it already has.
    if (doneHeight == -1) doneHeight = GetDoneHeight();
    if (doneHeight > 0) ForEachGrain(false, [&](SandBlock& g) { g.goDonePos(doneHeight); });
    GroupDone();
}

void SandGroupCtrl::GroupDone() {
    if (!sandChild) return;
    newHold = false;
    PlayAudio("event:/done");
    NotificationCenter& bus = NotificationCenter::Get();
    bus.PostDispatchEvent(ENotificationMsgType::EGroupDone);
    // comboTimes is read before it is set back to 0 below. Outside Zen, a count of exactly 1 with
    // four colours in play raises normalSpeed by addSpeed, and the raise stays for the following
    // groups.
    const int32_t c = logic_.comboTimes;
    if (c != 0) {
        if (statisticsCtrl) statisticsCtrl->MatchComboStat(c - 1);
        if (!IsZen() && c == 1 && ColorNum == 4) {
            normalSpeed += config_.addSpeed;
            speed = normalSpeed;
        }
    }
    logic_.comboTimes = 0;
    HapitcManager::PlayEmphasis(1, 1);
    bool overflow = false;
    ForEachGrain(false, [&](SandBlock& g) {
        if (g.inPool) return;  // cleared by a match while falling
        // A grain in row visibleHeight itself still lands; one above it ends the game and keeps
        // its group mark. The remaining grains become loose sand through SetInGroup(false).
        if (g.y > Config::visibleHeight) overflow = true;
        else g.SetInGroup(false);
    });
    sandChild.reset();
    if (overflow) bus.PostDispatchEvent(ENotificationMsgType::EGameOver);
}

// ---- sideways moves ----

void SandGroupCtrl::GroupMoveBy(engine::Vec3 v) {
    // LandIfCut comes after the pause and empty tests because it can land the group. The finite
    // test protects the conversion to an integer below, which is undefined for NaN.
    if (IsGroupPaused() || !sandChild || LandIfCut() || !std::isfinite(v.x)) return;
    // No move is wider than the well; a wider one would only be shortened to a wall.
    const float width = static_cast<float>(Config::width);
    // The fraction is cut off toward zero, so 2.7 moves two columns.
    int32_t n = static_cast<int32_t>(std::clamp(v.x, -width, width));
    const bool right = v.x > 0;
    // Once blocked on a side, further pushes that way end here without a new haptic or event,
    // until a move the other way, a turn, a hold or a new group clears the flag.
    if (right ? beyondRight : beyondLeft) return;
    bool blocked = false;
    // Each test may shorten the move to reach the wall; later tests use the shorter move.
    ForEachGrain(right, [&](SandBlock& g) {
        if (!blocked && !g.CheckBlockMoveBy(n, n)) blocked = true;
    });
    // The test loop has moved nothing yet, so a single blocked grain leaves the whole group in
    // place.
    if (blocked) {
        if (right) {
            beyondRight = true;
            NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGuidePos);
        } else {
            beyondLeft = true;
        }
        HapitcManager::PlayEmphasis(0.8f, 0.5f);
        return;
    }
    if (right) beyondLeft = false;
    else beyondRight = false;
    PlayAudio("event:/da");
    if (engine::Application::IsIPhone()) HapitcManager::PlayEmphasis(0.2f, 1);
    const auto dy = static_cast<int32_t>(v.y);
    offx += n;
    offy += dy;
    // Grains move into cells their neighbours have just left: the leading side first.
    const engine::Vec3 step{static_cast<float>(n), static_cast<float>(dy), 0};
    ForEachGrain(n > 0, [&](SandBlock& g) { g.BlockMoveBy(step); });
}

// ---- quarter turns ----

bool SandGroupCtrl::CheckRotate(int32_t offset) const {
    if (!sandChild) return false;
    return CheckRotate(sandChild->width(), sandChild->height(), offset);
}

bool SandGroupCtrl::CheckRotate(int32_t w, int32_t h, int32_t offset) const {
    const SandGrid& grid = logic_.sandGrid;
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
            // A clockwise quarter turn about the box's middle: up becomes right and right becomes
            // down. A box 4 wide and 2 high with its origin at (10, 20) and offset 0 covers
            // columns 11 to 12 and rows 20 to 23 afterwards.
            const int32_t X = offx + offset + w / 2 + (j - h / 2);
            const int32_t Y = offy + h / 2 - (i - w / 2);
            if (!SandGrid::Inside(X, Y)) return false;
            const SandBlock* other = grid.at(X, Y);
            // Cells held by the group itself count as free, since ApplyRotate empties them first.
            // Every cell of the turned box is tested, including those that will hold no grain.
            if (other && !other->inGroup()) return false;
        }
    }
    return true;
}

bool SandGroupCtrl::RotateGroup(bool playAudio) {
    if (IsGroupPaused() || !sandChild || LandIfCut()) return false;
    return TurnWhereThereIsRoom(playAudio);
}

// Has none of the refusals of RotateGroup, so that CreateNewGroupByType can apply a record's turns
// at any time. It shifts the turned box up to 16 columns either way to find room.
bool SandGroupCtrl::TurnWhereThereIsRoom(bool playAudio) {
    sandGrid = &logic_.sandGrid;
    return TryOffsets(16, [&](int32_t offset) {
        if (!CheckRotate(offset)) return false;
        ApplyRotate(offset, playAudio);
        return true;
    });
}

// Turns at exactly the given offset, silently and without searching for room; ApplyHold uses it
// for the record's turns.
bool SandGroupCtrl::RotateGroup(int32_t offset) {
    if (IsGroupPaused() || !sandChild || LandIfCut()) return false;
    sandGrid = &logic_.sandGrid;
    if (!CheckRotate(offset)) return false;
    ApplyRotate(offset, false);
    return true;
}

void SandGroupCtrl::ApplyRotate(int32_t offset, bool playAudio) {
    if (!sandChild) return;
    if (playAudio) {
        PlayAudio("event:/ok");
        HapitcManager::PlayEmphasis(0.8f, 0.4f);
    }
    SandGrid& grid = logic_.sandGrid;
    const GrainBox old = *sandChild;
    const int32_t w = old.width();
    const int32_t h = old.height();
    // Only the group's own cells are emptied: loose sand lying in a gap of the group's box
    // keeps its cell (the turn's room test already kept the turned box clear of it).
    ForEachGrain(false, [&](SandBlock& g) {
        grid.Release(g.x, g.y, &g);
    });
    GrainBox& turned = sandChild.emplace(h, w);
    bool originSet = false;
    int32_t nx = 0, ny = 0;
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
            SandBlock* grain = old.at(i, j);
            turned.at(j, w - 1 - i) = grain;
            if (!grain) continue;
            const int32_t X = offx + offset + w / 2 + (j - h / 2);
            const int32_t Y = offy + h / 2 - (i - w / 2);
            grid.Set(X, Y, *grain, grain->kind());
            grain->SetPosAndPosition(X, Y);
            if (!originSet) {
                originSet = true;
                nx = X - j;
                ny = Y - (w - 1 - i);
            }
        }
    }
    beyondLeft = beyondRight = false;
    offx = nx;
    offy = ny;
}

// ---- hold ----

bool SandGroupCtrl::CheckHold(const BockGroupType& record, int32_t offset) const {
    const int32_t a = offx + offset;
    if (a < 0) return false;
    const auto type = static_cast<size_t>(record.groupType);
    if (type >= BockItems.size()) return false;
    const auto& pixels = BockItems[type].pixelColors;
    const auto w = static_cast<int32_t>(pixels.size());
    const auto h = w > 0 ? static_cast<int32_t>(pixels[0].size()) : 0;
    const SandGrid& grid = logic_.sandGrid;
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
            if (MarkerShade(pixels[static_cast<size_t>(i)][static_cast<size_t>(h - 1 - j)]) < 0) continue;
            const int32_t X = a + i, Y = offy + j;
            // Must come before grid.at, which does not check its bounds. Only marker pixels are
            // tested, so the shape's empty margin may reach past the right wall.
            if (X >= Config::width || Y >= Config::height || Y < 0) return false;
            const SandBlock* other = grid.at(X, Y);
            // The falling group's own cells count as free because ApplyHold removes its grains
            // before building the replacement.
            if (other && !other->inGroup()) return false;
        }
    }
    // Covers the first quarter turn only. RotateGroup tests each turn again in ApplyHold, and a
    // turn without room is left out.
    return record.rotateCount <= 0 || CheckRotate(w, h, offset);
}

void SandGroupCtrl::ApplyHold(const BockGroupType& record, int32_t offset) {
    // The old grains must go first: the replacement may be built in the very cells they occupy.
    ForEachGrain(false, [](SandBlock& g) { g.gotoDelImmediately(); });
    sandChild.reset();
    BuildGroup(record, offx + offset, offy);
    beyondLeft = beyondRight = false;
    speed = normalSpeed;
    // BuildGroup was given the shifted column directly; offx must follow before the turns, which
    // start from it and therefore use offset 0.
    offx += offset;
    for (int32_t k = 0; k < record.rotateCount; ++k) RotateGroup(int32_t{0});
}

void SandGroupCtrl::HoldGroup() {
    if (IsGroupPaused() || newHold || !sandChild || !curGroup || LandIfCut()) return;
    sandGrid = &logic_.sandGrid;
    if (!holdGroup && groupQue.empty()) groupQue.push_back(CreateNewGroupType());
    const BockGroupType replacement = holdGroup ? *holdGroup : groupQue.front();
    int32_t found = 0;
    const bool fits = TryOffsets(64, [&](int32_t offset) {
        if (!CheckHold(replacement, offset)) return false;
        found = offset;
        return true;
    });
    if (!fits) {
        engine::Log::Info("hold 失败失败大失败");
        return;
    }
    engine::Log::Info("off = " + std::to_string(found));
    ApplyHold(replacement, found);
    newHold = true;
    const BockGroupType previous = *curGroup;
    if (holdGroup) {
        curGroup = *holdGroup;
    } else {
        curGroup = groupQue.front();
        groupQue.erase(groupQue.begin());
        groupQue.push_back(CreateNewGroupType());
    }
    holdGroup = previous;
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGroupHold);
}
