#include "game/GameLogicMain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GameInputDeal.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "game/SandPoolControl.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/EventArgs.h"
#include "services/HapitcManager.h"
#include "services/NotificationCenter.h"
#include "services/StatisticsCtrl.h"

namespace {

constexpr size_t kCells = static_cast<size_t>(Config::width) * Config::height;

}  // namespace

void GameLogicMain::Awake() {
    NotificationCenter& bus = NotificationCenter::Get();
    bus.AddEventListener(ENotificationMsgType::EGameOver,
                         NotificationListener::Of<&GameLogicMain::GameOver>(this));
    bus.AddEventListener(ENotificationMsgType::EGroupDone,
                         NotificationListener::Of<&GameLogicMain::SetCreateTime>(this));
    // Worst cases of the search: every cell marked, every cell waiting on the stack.
    searchStack.reserve(kCells * 4);
    calcMarked.reserve(kCells);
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

void GameLogicMain::PlayAudio(const std::string& path) {
    if (audio) audio->PlayAudio(path);
}

// ---- sand ----

SandBlock& GameLogicMain::CreateNewSandBlock(int32_t x, int32_t y, Config::ColorTYPE type, float r,
                                             float g, float b, float a) {
    SandBlock& grain = sandPool->GetSandInstance(x, y, type, r, g, b, a);
    sandGrid.at(x, y) = &grain;
    grain.inGroup = true;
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
            for (int32_t y = 0; y < height; ++y) {
                SandBlock* grain = sandGrid.at(x, y);
                if (!grain) continue;
                if (!grain->inGroup) maxY = std::max(maxY, y);
                grain->CheckUpdate();
            }
        }
    }
    curMaxY = static_cast<float>(maxY);
    const float begin = configCtrl->sandBeginSpeed;
    const float max = configCtrl->sandMaxSpeed;
    speed = begin + (max - begin) * engine::Clamp01(curMaxY / static_cast<float>(Config::visibleHeight));
    CheckMathch();
}

void GameLogicMain::StopAllPickColorCor() {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            if (SandBlock* grain = sandGrid.at(x, y)) grain->StopPickColorCor();
}

// ---- clears and scoring ----

void GameLogicMain::CheckMathch() {
    calcMarked.clear();
    for (int32_t y = 0; y < height; ++y) {
        SandBlock* start = sandGrid.at(0, y);
        if (!start || start->beCalc) continue;
        if (!start->CheckMatch()) continue;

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
                if (remembered == engine::Vec3{}) remembered = grain->sprite().position;
                grain->gotoMatch(offTime);
                offTime += 0.001f;
                ++count;
            }
        }
        const engine::Vec3 screen = scene().camera().WorldToScreenPoint(remembered);
        StartRoutine(DelayedCode(static_cast<float>(width) * 0.01f + 0.4f));
        StartRoutine(CallEveryInterval(50, hapticGap));
        DealMatch(count, {screen.x, screen.y, 0});
        break;
    }
    // Only grains the searches visited carry the mark.
    for (SandBlock* grain : calcMarked) grain->beCalc = false;
    calcMarked.clear();
}

void GameLogicMain::DealMatch(int32_t count, engine::Vec3 screenPos) {
    const int32_t c = comboTimes;
    int32_t p;
    if (gameType == Config::GameType::Zen) {
        p = count * (c + 1);
    } else {
        const float points = std::pow(configCtrl->scorePowNum, static_cast<float>(std::min(c, 6))) *
                             static_cast<float>(count);
        // Points beyond the 32-bit range saturate.
        p = points >= 2147483647.0f ? std::numeric_limits<int32_t>::max()
                                    : static_cast<int32_t>(points);
    }
    // The total saturates too, instead of wrapping round to a negative score.
    score = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(score) + p, std::numeric_limits<int32_t>::max()));
    statisticsCtrl->MatchStat(c, count);
    statisticsCtrl->score = score;
    comboTimes += 1;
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
