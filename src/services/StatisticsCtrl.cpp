#include "services/StatisticsCtrl.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "game/Config.h"
#include "online/AccountSDK.h"
#include "online/ScreenRequests.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "services/ConfigCtrl.h"
#include "services/SaturatedAdd.h"
#include "services/SaveData.h"

namespace {

constexpr double kMaxScore = std::numeric_limits<int32_t>::max();

// A chain index key: a non-empty run of decimal digits. Indexes past the 32-bit range are
// capped there; they score at least as much as the cap, which already saturates the bound.
std::optional<int64_t> ParseComboKey(const std::string& key) {
    if (key.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min<int64_t>(value * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
    }
    return value;
}

std::string FormatUuid(std::array<unsigned char, 16> bytes) {
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string StatisticsCtrl::NewGuid() const {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (size_t i = 0; i < bytes.size(); i += 8) {
            const uint64_t bits =
                random ? random->Bits() : (uint64_t{device()} << 32) | uint64_t{device()};
            for (size_t k = 0; k < 8; ++k)
                bytes[i + k] = static_cast<unsigned char>(bits >> (8 * k));
        }
    }
    return FormatUuid(bytes);
}

namespace {

// A whole number of seconds or minutes, held in the int range whatever the play time says
// (a resumed game brings its own).
int32_t SaturatedInt(double v) {
    if (!(v > 0)) return 0;
    return v >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
}

}  // namespace

void StatisticsCtrl::GameStart(bool daily, bool, bool isZen) {
    beCatch = false;
    score = 0;
    matchTimes = 0;
    matchPreMinFloat = 0;
    matchPreMinInt = 0;
    playTimeSec = 0;
    playtimeMin = 0;
    useItemTimes = 0;
    isDaily = daily;
    isZenMode = isZen;
    matchComboTimes.clear();
    matchComboBlockNum.clear();
    usedReborn = false;
    abandonGame = false;
    statisticsStart = true;
    gameGuid = NewGuid();
}

void StatisticsCtrl::GameStartWithSave(const SaveData& data, bool daily, bool, bool isZen) {
    beCatch = false;
    isDaily = daily;
    isZenMode = isZen;
    playTimeSec = data.playTimeSec;
    playtimeMin = data.playtimeMin;
    score = data.score;
    matchTimes = data.matchTimes;
    matchComboTimes = data.matchComboTimes;
    matchComboBlockNum = data.matchComboBlockNum;
    usedReborn = data.usedReborn;
    useItemTimes = data.useItemTimes;
    gameGuid = data.gameGuid;
    dailyStartDay = data.dailyStartDay;
    matchPreMinFloat = 0;
    matchPreMinInt = 0;
    abandonGame = false;
    statisticsStart = true;
}

void StatisticsCtrl::statisticsUpdate() {
    if (!statisticsStart) return;
    if (isGameRun && !isGameRun()) return;
    playTimeSec += engine::Time::deltaTime;
}

void StatisticsCtrl::MatchStat(int32_t combo, int32_t count) {
    matchTimes = SaturatedAdd(matchTimes, 1);
    int32_t& grains = matchComboBlockNum[std::to_string(combo)];
    grains = SaturatedAdd(grains, count);
}

void StatisticsCtrl::MatchComboStat(int32_t combo) {
    int32_t& times = matchComboTimes[std::to_string(combo)];
    times = SaturatedAdd(times, 1);
}

void StatisticsCtrl::UseItem() {
    useItemTimes = SaturatedAdd(useItemTimes, 1);
}

void StatisticsCtrl::GameRebirth() {
    usedReborn = true;
}

// The score is checked against the grains recorded per chain index. A clear of n grains at
// index c scores trunc(base^min(c, 6) * n) in single precision, saturating at INT32_MAX
// (Normal, Daily), or n * (c + 1) (Zen), so the grains under key c can have scored at most
// base^min(c, 6) * grains[c] (or grains[c] * (c + 1)). Their sum, in double and saturated
// at INT32_MAX, bounds the score; the slack of 1e-6 and one point covers the rounding of
// each clear in single precision. Every clear region touches both walls, so it holds at
// least one grain per column and at most the whole grid: the grains must fit matchTimes.
bool StatisticsCtrl::VerifyScore() const {
    if (score < 0) return false;
    const double base = configCtrl ? configCtrl->scorePowNum : 10.0;  // 10: the built-in base
    double bound = 0;
    int64_t grains = 0;
    for (const auto& [key, count] : matchComboBlockNum) {
        const std::optional<int64_t> combo = ParseComboKey(key);
        if (!combo || count < 0) return false;
        grains += count;
        const double perGrain =
            isZenMode ? static_cast<double>(*combo) + 1
                      : std::pow(base, static_cast<double>(std::min<int64_t>(*combo, 6)));
        bound = std::min(kMaxScore, bound + std::min(kMaxScore, perGrain * count));
    }
    const int64_t clears = matchTimes;
    if (grains < int64_t{Config::width} * clears) return false;
    if (grains > int64_t{Config::width} * Config::height * clears) return false;
    return score <= bound * (1 + 1e-6) + 1;
}

void StatisticsCtrl::GameEnd(bool abandon) {
    abandonGame = abandon;
    playtimeMin = std::max(SaturatedInt(std::ceil(playTimeSec / 60.0f)), int32_t{1});
    matchPreMinFloat = static_cast<float>(matchTimes) / static_cast<float>(playtimeMin);
    matchPreMinInt = SaturatedInt(matchPreMinFloat);
    statisticsStart = false;

    if (!VerifyScore()) {
        beCatch = true;
        if (accountSdk) accountSdk->GameCheatEvent(*this);
    }
    if (accountSdk) accountSdk->GameEndEvent(*this);
    if (!abandon && accountSdk) accountSdk->CountPlayTimes();
    if (!beCatch && !abandon) SubmitScore();
    if (accountSdk) accountSdk->CountPlayDuration(SaturatedInt(playTimeSec));
}

void StatisticsCtrl::SubmitScore() {
    if (!accountSdk) return;
    if (isDaily) {
        // The completion reads the score and the start day as they are when it arrives.
        accountSdk->GetServerTime([this](Config::ErrorCode) {
            if (dailyStartDay == accountSdk->curDataTime.day) {
                accountSdk->HighScoreDailyRank(score);
            } else if (screens) {
                screens->ShowMessage("抱歉，挑战时间已过分数无法上传", {}, false);
            }
            if (configCtrl) {
                configCtrl->reloadRankDaily = true;
                configCtrl->reloadRankDailyFive = true;
            }
        });
    } else if (isZenMode) {
        accountSdk->HighScoreZenRank(score);
        if (configCtrl) configCtrl->reloadRankZen = true;
    } else {
        accountSdk->HighScoreRank(score);
        if (configCtrl) configCtrl->reloadRankNormal = true;
    }
}
