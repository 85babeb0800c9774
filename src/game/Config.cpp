/*
 * Defines the game's shared texts, identifiers and resource names, and converts hex colour text
 * into engine colours. HexToColor answers unreadable text with white, so a bad entry never stops
 * the caller.
 */
#include "game/Config.h"

#include <cctype>

#include "platform/engine/Log.h"

const std::string Config::adError = "广告错误:";
const std::string Config::adErrorNoLoadToPlay = "暂时没有广告可以播放,请稍等片刻";
const std::string Config::adErrorInit = "广告初始化失败，请向开发者提交bug";
const std::string Config::playfabError = "PlayFab错误:";
const std::string Config::dailyButton = "每日挑战({0}/{1})";
// The 3 is fixed text, not a numbered slot like those in dailyButton, and the square brackets are
// colour markup around it.
const std::string Config::addCountsTips =
    "每日挑战次数不足，是否看广告获取[color=#e73d3d]3[/color]次挑战次数？";
const std::string Config::saveTips = "您有未结束的游戏存档，是否继续?(点击取消则开始新游戏)";
const std::string Config::textOpen = "开启";
const std::string Config::textClose = "关闭";
const std::string Config::textDate = "yyyy年MM月dd日";
const std::string Config::verionTip = "游戏版本过低，请更新";
const std::string Config::verionReTip = "有船新版本出现了，快去下载啊";

const std::string Config::rebirthAdId = "10001";
const std::string Config::rewardAdId = "10002";
const std::string Config::addCountAdId = "10003";
const std::string Config::dailyRewardAdId = "10004";
const std::string Config::newRewardAdId = "10005";
const std::string Config::newRewardDaily = "10006";
const std::string Config::DevReward = "10007";
const std::string Config::ZenUnlockReward = "10008";

const std::array<std::string, 5> Config::matchAudio = {
    "event:/match", "event:/match2", "event:/match3", "event:/match4", "event:/match5"};
const std::array<std::string, 7> Config::GroupTypeUrl = {
    "ui://MainUI/i", "ui://MainUI/j", "ui://MainUI/l", "ui://MainUI/o",
    "ui://MainUI/s", "ui://MainUI/t", "ui://MainUI/z"};
// ColorNext is built from these entry by entry, so an index means the same colour in both lists.
const std::array<std::string, 4> Config::colorStr = {"#fcd91e", "#37dab1", "#fc6c8a", "#a070ff"};
// Defined after colorStr in this file, so it is initialised after it.
const std::array<engine::Color, 4> Config::ColorNext = {
    Config::HexToColor(Config::colorStr[0]), Config::HexToColor(Config::colorStr[1]),
    Config::HexToColor(Config::colorStr[2]), Config::HexToColor(Config::colorStr[3])};

namespace {

// Returns -1 for a non-digit, which the caller can tell from a real 0. The unsigned char cast
// matters because tolower is undefined for negative values other than EOF.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

}  // namespace

engine::Color Config::HexToColor(std::string_view hex) {
    // Empty text gives white without a log entry. It has to leave here, since hex[0] and size() -
    // 1 below need at least one character.
    if (hex.empty()) return engine::Color::White();
    bool ok = hex[0] == '#' && (hex.size() == 7 || hex.size() == 9);
    float parts[4] = {1, 1, 1, 1};
    const size_t components = (hex.size() - 1) / 2;  // 3 without alpha, 4 with it
    // Testing ok here keeps a wrong length out of the loop: 11 characters would give 5 components,
    // one more than parts holds.
    for (size_t k = 0; ok && k < components; ++k) {
        // For "#fcd91e" the first pair is f and c, so 15 * 16 + 12 = 252, stored as about 0.988.
        const int hi = HexDigit(hex[1 + 2 * k]);
        const int lo = HexDigit(hex[2 + 2 * k]);
        if (hi < 0 || lo < 0) ok = false;
        else parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) {
        engine::Log::Error(std::string("Invalid hex color format: ") + std::string(hex));
        return engine::Color::White();
    }
    // With six digits the fourth part keeps its initial 1, so the colour is opaque.
    return {parts[0], parts[1], parts[2], parts[3]};
}
