// The game loop is one component because one frame's order matters: the sand steps, then
// the clear check runs on the settled sand, then the falling group moves, then a new group is
// spawned when the last one has landed; and a game's start, rebirth, save and end all reset
// that same state. What can stand apart already does: the clear search (ClearSearch), the
// colour lookup (PaletteSearch), the level builders (SandLevelCtrl), the grain pool
// (SandPoolControl) and the falling group (SandGroupCtrl). The file is long because the sand
// tick and the clear check work directly on the grid's column bit sets, without allocating,
// and explain each step where it is taken.
//
// Sections: the component; sand; clears and scoring (with the well's snapshot a save keeps);
// spawning; lifecycle; saving and clearing the stage.

#include "game/GameLogicMain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GameInputDeal.h"
#include "game/PaletteSearch.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "game/SandLevelCtrl.h"
#include "game/SandPoolControl.h"
#include "online/AccountSDK.h"
#include "online/GoodsInfo.h"
#include "online/ScreenRequests.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/EventArgs.h"
#include "services/HapitcManager.h"
#include "services/NotificationCenter.h"
#include "services/SaturatedAdd.h"
#include "services/SaveData.h"
#include "services/StatisticsCtrl.h"

namespace {

constexpr size_t kCells = static_cast<size_t>(Config::width) * Config::height;

// Settled sand as a saved game keeps it. Bursting sand is already scored or bombed: a
// resumed game must not have it again.
bool IsSettled(const SandBlock* grain) {
    return grain && !grain->inGroup() && !grain->isBursting();
}

}  // namespace

// ---- the component ----

void GameLogicMain::Awake() {
    NotificationCenter& bus = NotificationCenter::Get();
    bus.AddEventListener(ENotificationMsgType::EGameOver,
                         NotificationListener::Of<&GameLogicMain::GameOver>(this));
    bus.AddEventListener(ENotificationMsgType::EGroupDone,
                         NotificationListener::Of<&GameLogicMain::SetCreateTime>(this));
    // Worst cases of the searches: every cell marked, every cell waiting on the stack.
    searchStack.reserve(kCells);
    calcMarked.reserve(kCells);
    sandContext.scene = &scene();
}

void GameLogicMain::OnDestroy() {
    NotificationCenter& bus = NotificationCenter::Get();
    bus.RemoveEventListener(ENotificationMsgType::EGameOver,
                            NotificationListener::Of<&GameLogicMain::GameOver>(this));
    bus.RemoveEventListener(ENotificationMsgType::EGroupDone,
                            NotificationListener::Of<&GameLogicMain::SetCreateTime>(this));
}

void GameLogicMain::Start() {
    width = Config::width;
    height = Config::height;
    sandGrid.Clear();
}

void GameLogicMain::SetCreateTime(const Notification&) {}

void GameLogicMain::Update() {
    if (gamePause || gameUIPause) return;
    statisticsCtrl->statisticsUpdate();
    // A clear found by this tick pauses the game, but the rest of the step still runs.
    UpdateSandBlock();
    if (!waitCreateNew) sandGroupCtrl->UpdatePos();
    CheckToCreate();
}

void GameLogicMain::PlayAudio(const std::string& path) {
    if (audio) audio->PlayAudio(path);
}

// ---- sand ----

SandBlock& GameLogicMain::CreateNewSandBlock(int32_t x, int32_t y, Config::ColorTYPE type, float r,
                                             float g, float b, float a) {
    SandBlock& grain = sandPool->GetSandInstance(x, y, type, r, g, b, a);
    grain.SetInGroup(true);
    sandGrid.Set(x, y, grain, grain.kind());
    return grain;
}

void GameLogicMain::UpdateSandBlock() {
    dtTime += engine::Time::deltaTime;
    if (dtTime < 1.0f / speed) return;
    dtTime -= 1.0f / speed;
    SandTick();
}

void GameLogicMain::SandTick() {
    // Columns from both walls inward (0, 79, 1, 78, ...) so that grains stepping
    // diagonally into a column not yet visited spread evenly to both sides.
    int32_t maxY = 0;
    for (int32_t i = 0; i < width / 2; ++i) {
        for (const int32_t x : {i, width - 1 - i}) {
            maxY = std::max(maxY, TickColumn(x));
        }
    }
    curMaxY = static_cast<float>(maxY);
    const float begin = configCtrl->sandBeginSpeed;
    const float max = configCtrl->sandMaxSpeed;
    speed = begin + (max - begin) * engine::Clamp01(curMaxY / static_cast<float>(Config::visibleHeight));
    CheckMathch();
}

void GameLogicMain::FollowRun(size_t from, size_t to) {
    // The grains of a long run lie all over memory: fetch them a few steps ahead.
    constexpr size_t kAhead = 16;
    for (size_t i = from; i < to; ++i) {
        if (i + kAhead < to) __builtin_prefetch(sandGrid.cell(i + kAhead));
        sandGrid.cell(i)->FellWithRun();
    }
}

int32_t GameLogicMain::TickColumn(int32_t x) {
    // The highest settled grain (Static ones included) raises the pile height.
    const int32_t top = std::max(0, sandGrid.occupied(x).AndNot(sandGrid.group(x)).highest());
    const ColumnBits& loose = sandGrid.loose(x);
    if (!loose.any()) return top;
    // A loose grain can only move when, at its turn, a cell below it is free. Cells free now
    // are known for the whole column; cells freed during this pass lie above the lowest
    // grain that can move, so everything below that grain stays where it is.
    ColumnBits freeBelow = (~sandGrid.occupied(x)).Up1();
    if (x > 0) freeBelow |= (~sandGrid.occupied(x - 1)).Up1();
    if (x < width - 1) freeBelow |= (~sandGrid.occupied(x + 1)).Up1();
    const int32_t first = (loose & freeBelow).lowest();
    if (first < 0) {
        sandGrid.MarkStacked(x, loose);
        return top;
    }
    if (first > 0) sandGrid.MarkStacked(x, loose & ColumnBits::Range(0, first - 1));
    const int32_t last = sandGrid.occupied(x).highest();
    const uint8_t* kinds = sandGrid.kinds();
    const size_t column = SandGrid::Index(x, 0);
    for (int32_t y = first; y <= last; ++y) {
        const uint8_t k = kinds[column + static_cast<size_t>(y)];
        if (k == SandGrid::kEmpty || (k & SandGrid::kGroupBit) ||
            (k & SandGrid::kColorBits) == static_cast<uint8_t>(Config::ColorTYPE::Static))
            continue;
        const int32_t nx = SandBlock::FallTarget(sandGrid, x, y);
        if (nx < 0) {
            sandGrid.MarkStacked(x, y);
        } else if (nx != x) {
            sandGrid.cell(column + static_cast<size_t>(y))->FallTo(nx);
        } else {
            // Straight down: every loose grain resting on this one follows it at its turn,
            // so the whole run moves at once.
            int32_t lo, hi;
            sandGrid.loose(x).RunAround(y, lo, hi);
            sandGrid.FallRun(x, y, hi);
            FollowRun(column + static_cast<size_t>(y - 1), column + static_cast<size_t>(hi));
            y = hi;
        }
    }
    return top;
}

void GameLogicMain::StopAllPickColorCor() {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            if (SandBlock* grain = sandGrid.at(x, y)) grain->StopPickColorCor();
}

// ---- clears and scoring ----

void GameLogicMain::CheckMathch() {
    // The search spreads through whole columns of the grid's colour sets; its visited
    // cells play the part of the grains' beCalc marks.
    clearSearch.Begin();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t k = sandGrid.kind(0, y);
        if (k == SandGrid::kEmpty || clearSearch.Visited(0, y)) continue;
        if ((k & SandGrid::kColorBits) == static_cast<uint8_t>(Config::ColorTYPE::Static)) continue;
        if (!clearSearch.ReachesRightWall(sandGrid, y)) continue;
        SandBlock* start = sandGrid.at(0, y);

        const int32_t rank = std::min(comboTimes, 4);
        PlayAudio(Config::matchAudio[static_cast<size_t>(rank)]);
        EventMatch match;
        match.type = rank;
        NotificationCenter& bus = NotificationCenter::Get();
        bus.PostDispatchEvent(ENotificationMsgType::EMatch, match);
        bus.PostDispatchEvent(ENotificationMsgType::EGuidePos);
        gamePause = true;
        start->FindMatch();

        // Column by column from the left wall, bottom up: the burst runs as a wave.
        engine::Vec3 remembered{};
        float offTime = 0;
        int32_t count = 0;
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t yy = 0; yy < height; ++yy) {
                SandBlock* grain = sandGrid.at(x, yy);
                if (!grain || !grain->beMatch) continue;
                if (remembered == engine::Vec3{}) remembered = grain->Position();
                grain->gotoMatch(offTime);
                offTime += 0.001f;
                ++count;
            }
        }
        const engine::Vec3 screen = scene().camera().WorldToScreenPoint(remembered);
        matchPauseCor = StartRoutine(DelayedCode(static_cast<float>(width) * 0.01f + 0.4f));
        StartRoutine(CallEveryInterval(50, hapticGap));
        DealMatch(count, {screen.x, screen.y, 0});
        break;
    }
    // Grains that a grain-by-grain search (CheckMatch) visited carry its mark.
    for (SandBlock* grain : calcMarked) grain->beCalc = false;
    calcMarked.clear();
}

void GameLogicMain::DealMatch(int32_t count, engine::Vec3 screenPos) {
    const int32_t c = comboTimes;
    int32_t p;
    if (gameType == Config::GameType::Zen) {
        p = SaturatedAdd(0, int64_t{count} * (int64_t{c} + 1));
    } else {
        const float points = std::pow(configCtrl->scorePowNum, static_cast<float>(std::min(c, 6))) *
                             static_cast<float>(count);
        // Points beyond the 32-bit range saturate.
        p = points >= 2147483647.0f ? std::numeric_limits<int32_t>::max()
                                    : static_cast<int32_t>(points);
    }
    // The total saturates too, instead of wrapping round to a negative score.
    score = SaturatedAdd(score, p);
    statisticsCtrl->MatchStat(c, count);
    statisticsCtrl->score = score;
    comboTimes = SaturatedAdd(comboTimes, 1);
    if (statisticsCtrl->matchTimes == configCtrl->beginToHighMatchNumer &&
        sandGroupCtrl->ColorNum == 3)
        sandGroupCtrl->ColorNum = 4;

    NotificationCenter& bus = NotificationCenter::Get();
    EventScore total;
    total.score = score;
    bus.PostDispatchEvent(ENotificationMsgType::EScoreChange, total);
    EventScore added;
    added.score = p;
    added.screenPos = screenPos;
    bus.PostDispatchEvent(ENotificationMsgType::EScoreAdd, added);
}

engine::Routine GameLogicMain::DelayedCode(float time) {
    co_await engine::WaitForSeconds{time};
    matchPauseCor = {};
    gamePause = false;
    sandGroupCtrl->MatchSpeedDown();
    if (gameInputDealCtrl) gameInputDealCtrl->resetInput();
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGuidePos);
}

engine::Routine GameLogicMain::CallEveryInterval(int32_t maxCalls, float interval) {
    for (int32_t n = 0; n < maxCalls; ++n) {
        const float f = static_cast<float>(n) / static_cast<float>(maxCalls);
        HapitcManager::PlayEmphasis(0.5f + 0.5f * f, f);
        co_await engine::WaitForSeconds{interval};
    }
}

void GameLogicMain::PlayMatchHaptic() { StartRoutine(CallEveryInterval(50, hapticGap)); }

std::vector<uint8_t> GameLogicMain::GetCurLevelData() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(kCells);
    for (int32_t x = 0; x < Config::width; ++x) {
        for (int32_t y = 0; y < Config::height; ++y) {
            const SandBlock* grain = sandGrid.at(x, y);
            uint8_t code = 16;
            if (IsSettled(grain) && grain->colorType() != Config::ColorTYPE::Static) {
                if (auto pos = PaletteSearch(sandGroupCtrl->pixelPalette, grain->color))
                    code = static_cast<uint8_t>(pos->code());
            }
            bytes.push_back(code);
        }
    }
    return bytes;
}

std::vector<StaticCell> GameLogicMain::GetStaticCells() const {
    std::vector<StaticCell> cells;
    for (size_t i = 0; i < SandGrid::cellCount; ++i) {
        const SandBlock* grain = sandGrid.cell(i);
        if (IsSettled(grain) && grain->colorType() == Config::ColorTYPE::Static)
            cells.push_back({static_cast<int32_t>(i), grain->color});
    }
    return cells;
}

// ---- spawning ----

void GameLogicMain::CheckToCreate() {
    // A new group comes only once no cell holds a grain of the falling group.
    for (int32_t x = 0; x < width; ++x)
        if (sandGrid.group(x).any()) return;
    if (waitCreateNew) return;
    sandGroupCtrl->CreateNewGroupByType(width * 3 / 10, Config::visibleHeight + 15);
    waitCreateNew = true;
    if (waitCreateCor) StopRoutine(waitCreateCor);
    waitCreateCor = StartRoutine(CreateNewGroup());
}

engine::Routine GameLogicMain::CreateNewGroup() {
    // The higher the pile, the longer a new group waits above the well (up to 1.2 s).
    const float v = static_cast<float>(Config::visibleHeight);
    if (curMaxY > 0.6f * v)
        co_await engine::WaitForSeconds{engine::Clamp01((curMaxY - 0.6f * v) / (0.4f * v)) * 1.2f};
    waitCreateCor = {};
    waitCreateNew = false;
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGroupCreate);
}

void GameLogicMain::CreateMit() {
    if (waitCreateCor) StopRoutine(waitCreateCor);
    waitCreateCor = {};
    waitCreateNew = false;
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGroupCreate);
}

// ---- lifecycle ----

void GameLogicMain::StopGameRoutines() {
    // A game that is left must not be acted on later by its own timers: a stale spawn wait
    // would post for the next game, a stale clear pause would end the next game's pause.
    for (engine::RoutineHandle* h : {&waitCreateCor, &matchPauseCor, &rebirthCor}) {
        if (*h) StopRoutine(*h);
        *h = {};
    }
    // The falling group's grains have gone back to the pool with the stage: forget them.
    sandGroupCtrl->sandChild.reset();
}

void GameLogicMain::RemoveAllGrainsNow() {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            if (SandBlock* grain = sandGrid.at(x, y)) grain->gotoDelImmediately();
    sandPool->CheckSandAll();
}

void GameLogicMain::AfterGameStart(const SaveData* saveData) {
    gamePause = false;
    gameUIPause = false;
    if (saveData) {
        // A record without sand (no levelData) resumes over an empty well.
        if (!saveData->levelData.empty()) sandLevelCtrl->CreateLevelFromSave(saveData->levelData);
        sandLevelCtrl->CreateStaticFromSave(saveData->staticCells);
    } else if (gameType == Config::GameType::Daily) {
        // A backend level that is refused counts as none: the built-in level stands in.
        if (!levelData || !sandLevelCtrl->CreateLevelFromServer(*levelData))
            sandLevelCtrl->CreateNewLevel();
    } else if (isGuide) {
        sandLevelCtrl->CreateGuideLevel();
    }
}

void GameLogicMain::GameStart(Config::GameType type, bool guide) {
    gameType = type;
    isGuide = guide;
    score = 0;
    comboTimes = 0;
    canReBirth = true;
    waitCreateNew = false;
    gameInProgress = true;
    lost_ = false;
    StopGameRoutines();
    RemoveAllGrainsNow();
    AfterGameStart(nullptr);
    gameInputDealCtrl->resetInput();
    statisticsCtrl->GameStart(type == Config::GameType::Daily, guide, type == Config::GameType::Zen);
    if (guide) sandGroupCtrl->SetGuide();
    else sandGroupCtrl->Reset();
    EventScore total;
    total.score = 0;
    NotificationCenter& bus = NotificationCenter::Get();
    bus.PostDispatchEvent(ENotificationMsgType::EScoreChange, total);
    bus.PostDispatchEvent(ENotificationMsgType::EGameStart);
}

void GameLogicMain::GameStartWithSave(const SaveData& saveData, Config::GameType type) {
    gameType = type;
    isGuide = false;
    score = saveData.score;
    comboTimes = saveData.comboTimes;
    canReBirth = saveData.canReBirth;
    // A group that was waiting to fall when the game was saved is built again with a fresh
    // spawn wait, instead of hanging until the player happens to swipe down.
    waitCreateNew = false;
    gameInProgress = true;
    lost_ = false;
    StopGameRoutines();
    RemoveAllGrainsNow();
    AfterGameStart(&saveData);
    gameInputDealCtrl->resetInput();
    statisticsCtrl->GameStartWithSave(saveData, type == Config::GameType::Daily, false,
                                      type == Config::GameType::Zen);
    sandGroupCtrl->ResetWithSaveData(saveData);
    EventScore total;
    total.score = score;
    NotificationCenter& bus = NotificationCenter::Get();
    bus.PostDispatchEvent(ENotificationMsgType::EScoreChange, total);
    bus.PostDispatchEvent(ENotificationMsgType::EGameStart);
    if (accountSdk) accountSdk->GameLoadEvent(*statisticsCtrl);
}

void GameLogicMain::GameOver(const Notification&) {
    engine::Log::Info("GameOver");
    gamePause = true;
    gameUIPause = true;
    // A lost game goes on only through a rebirth; it cannot be saved to dodge the loss.
    lost_ = gameInProgress && canReBirth;
    gameInProgress = false;
    if (waitCreateCor) StopRoutine(waitCreateCor);
    waitCreateCor = {};
    const bool daily = gameType == Config::GameType::Daily;
    if (canReBirth) {
        if (accountSdk)
            accountSdk->GameStepEvent(Config::EventStep::Game_Finish_Over, Config::EventStep::InitEnd);
        if (screens) screens->OfferRebirth(daily, score);
    } else {
        if (accountSdk)
            accountSdk->GameStepEvent(Config::EventStep::Game_Finish_Over_2ed,
                                      Config::EventStep::InitEnd);
        if (screens) screens->ShowGameOver(daily, score);
        statisticsCtrl->GameEnd(false);
    }
    gameInputDealCtrl->resetInput();
}

void GameLogicMain::GameRebirth() {
    comboTimes = 0;
    canReBirth = false;
    if (lost_) gameInProgress = true;
    lost_ = false;
    // The lowest fifth of the well stays; everything above bursts in fire colours.
    int32_t removed = 0;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = Config::visibleHeight / 5; y < height; ++y) {
            if (SandBlock* grain = sandGrid.at(x, y)) {
                grain->gotoDel();
                ++removed;
            }
        }
    }
    if (removed > 0) rebirthCor = StartRoutine(DelayedRebirth(static_cast<float>(width) * 0.01f + 0.4f));
    else AfterGameRebirth();
    sandGroupCtrl->ResetReborn();
    statisticsCtrl->GameRebirth();
    if (accountSdk) accountSdk->GameRebirthEvent();
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::ERebirth);
}

engine::Routine GameLogicMain::DelayedRebirth(float time) {
    co_await engine::WaitForSeconds{time};
    rebirthCor = {};
    AfterGameRebirth();
}

void GameLogicMain::AfterGameRebirth() {
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGameStart);
    gamePause = false;
    gameUIPause = false;
}

void GameLogicMain::SetSkillBag(const std::vector<GoodsInfo>& goodsList) {
    skillBag.clear();
    for (const GoodsInfo& goods : goodsList) skillBag.push_back(goods.goodsId);
}

// ---- saving and clearing the stage ----

// A record is read from the group controller and the statistics too: without them there is
// nothing to save.
const StatisticsCtrl* GameLogicMain::SaveStatistics() const {
    return sandGroupCtrl ? statisticsCtrl : nullptr;
}

// The running game as a record. The falling group's grains are not in the snapshot, so
// its record goes first in the queue and it is built again when the game resumes.
SaveData GameLogicMain::SaveRecord() const {
    const StatisticsCtrl& stats = *statisticsCtrl;
    const SandGroupCtrl& group = *sandGroupCtrl;
    SaveData r;
    r.levelData = GetCurLevelData();
    r.score = score;
    r.comboTimes = comboTimes;
    r.canReBirth = canReBirth;
    r.waitCreateNew = waitCreateNew;
    r.skillList = skillBag;
    r.playTimeSec = stats.playTimeSec;
    r.playtimeMin = stats.playtimeMin;
    r.matchTimes = stats.matchTimes;
    r.matchComboTimes = stats.matchComboTimes;
    r.matchComboBlockNum = stats.matchComboBlockNum;
    r.useItemTimes = stats.useItemTimes;
    r.usedReborn = stats.usedReborn;
    r.gameGuid = stats.gameGuid;
    r.dailyStartDay = stats.dailyStartDay;
    r.normalSpeed = group.normalSpeed;
    r.ColorNum = group.ColorNum;
    if (group.sandChild && group.curGroup) r.groupQue.push_back(*group.curGroup);
    r.groupQue.insert(r.groupQue.end(), group.groupQue.begin(), group.groupQue.end());
    r.newHold = group.newHold;
    r.curGroup = group.curGroup.value_or(BockGroupType{});
    r.holdGroup = group.holdGroup;
    r.staticCells = GetStaticCells();
    return r;
}

void GameLogicMain::GameSave() {
    gameUIPause = true;
    ClearStage();
}

void GameLogicMain::GameAbanden() {
    statisticsCtrl->GameEnd(true);
    gameUIPause = true;
    ClearStage();
}

void GameLogicMain::ClearStage() {
    gameInProgress = lost_ = false;
    StopGameRoutines();
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (SandBlock* grain = sandGrid.at(x, y)) {
                sandPool->SetSandInPool(*grain);
                sandGrid.Set(x, y, nullptr);
            }
        }
    }
    sandPool->CheckSandAll();
}
