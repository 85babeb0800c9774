/*
 * Turns game figures and plain values into the JSON bodies of the player events, without sending
 * anything or keeping state. The end, save, load and cheat bodies go through AddGameValues, which
 * writes one table of values under the event's own key prefix; the other builders list their pairs
 * directly. Bodies are ordered_json, which keeps keys in the order of insertion, so the order of
 * statements and table rows here is the order in the report.
 */
#include "online/PlayerEventBody.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>


namespace {

constexpr const char* kKind = "VORNE_Start_End_Rebirth";
constexpr size_t kGameValues = 15;
// Cuts the table in AddGameValues after its twelfth row, so moving or inserting rows there changes
// what a cheat report holds. DailyChallenge, Zen and GameGuid fall outside it.
constexpr size_t kCheatValues = 12;  // "playTimeSec" to "beCatch"

}  // namespace

// Widening a float straight to double would expose its binary error, so the value goes through
// text: 12.3f is written as "12.3", the shortest text that reads back as the same float, and
// strtod gives the double nearest to 12.3.
double PlayerEventBody::Number(float value) {
    char text[32];
    // One byte is held back for the terminator, since to_chars writes none and strtod needs one.
    const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

const char* PlayerEventBody::StepName(Config::EventStep step) {
    // Indexed by the numeric value of the step, so the names must stand in the order of
    // Config::EventStep; a step added in the middle there needs its name at the same place here.
    static constexpr std::array<const char*, 24> kNames = {
        "InitEnd",          "OldUser",           "NameStart",           "GuideStart",
        "GuideStep_Rotate", "GuideStep_Move",    "GuideStep_Down",      "GuideStep_Hold",
        "GuideStep_Combo",  "GuideStep_End",     "Game_Finish_Abandon", "Game_Finish_Over",
        "Game_Abandon_Rebirth", "Game_AD_Rebirth", "Game_AD_Rebirth_End", "Game_Use_SKill__",
        "Game_Finish_Over_2ed", "Game_Finish_Abandon_2", "MainMenu",    "Game_NewGift__",
        "Game_Normal",      "Game_Daily",        "MainMenu2",           "Game_Start_Three"};
    // A negative value would become a huge index and so also give "Unknown" instead of a read
    // outside the table.
    const auto index = static_cast<size_t>(step);
    return index < kNames.size() ? kNames[index] : "Unknown";
}

std::string PlayerEventBody::GoodsCost(const std::vector<GoodsInfo>& goodsInfo) {
    // A vector searched from the front, because a map would sort the ids: entries 10004, 10001,
    // 10004 give "10004=2,10001=1,". An empty list gives an empty text.
    std::vector<std::pair<int32_t, int>> counts;  // in the order of first entry
    for (const GoodsInfo& goods : goodsInfo) {
        auto it = counts.begin();
        while (it != counts.end() && it->first != goods.goodsId) ++it;
        if (it == counts.end()) counts.emplace_back(goods.goodsId, 1);
        else ++it->second;
    }
    std::string text;
    for (const auto& [id, n] : counts) text += std::to_string(id) + "=" + std::to_string(n) + ",";
    return text;
}

void PlayerEventBody::AddGameValues(Body& body, const std::string& prefix, const GameFigures& game,
                                    const Version& version, size_t count) {
    // Each row is converted to JSON of its own type before the loop copies it, so counts stay
    // numbers while the Flag rows are texts.
    const std::pair<const char*, Body> values[kGameValues] = {
        {"playTimeSec", Number(game.playTimeSec)},
        {"playtimeMin", game.playtimeMin},
        {"score", game.score},
        {"matchTimes", game.matchTimes},
        {"matchPreMinFloat", Number(game.matchPreMinFloat)},
        {"matchPreMinInt", game.matchPreMinInt},
        {"useItemTimes", game.useItemTimes},
        {"usedReborn", game.usedReborn},
        {"abandonGame", game.abandonGame},
        {"versionCode", version.code},
        {"versionConfig", version.config},
        {"beCatch", Flag(game.beCatch)},
        {"DailyChallenge", Flag(game.isDaily)},
        {"Zen", Flag(game.isZenMode)},
        {"GameGuid", game.gameGuid},
    };
    for (size_t i = 0; i < count && i < kGameValues; ++i) body[prefix + values[i].first] = values[i].second;
}

PlayerEventBody::Body PlayerEventBody::GameInit(const std::string& packageName, const std::string& version,
                                                const std::string& channel, const std::string& adId) {
    // The JSON library reads a braced list as an object when each element is a pair that begins
    // with a string; an element of another shape would turn the whole body into an array.
    return Body{{"VORNE_GAME_INIT_PackageName", packageName},
                {"VORNE_GAME_INIT_Version", version},
                {"VORNE_GAME_INIT_Channel", channel},
                {"VORNE_GAME_INIT_TopOn_ADID", adId}};
}

PlayerEventBody::Body PlayerEventBody::GameStart(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen) {
    return Body{{"VORNE_GAME_START_GoodsCost", GoodsCost(goodsInfo)},
                {"VORNE_GAME_START_DailyChallenge", Flag(isDaily)},
                {"VORNE_GAME_START_Zen", Flag(isZen)},
                {kKind, "start"}};
}

PlayerEventBody::Body PlayerEventBody::GameEnd(const GameFigures& game, const Version& version) {
    Body body = Body::object();
    AddGameValues(body, "VORNE_GAME_END_", game, version, kGameValues);
    body[kKind] = "end";
    // These keys are built from the maps' own keys, so their number varies from game to game, and
    // an empty map adds none.
    for (const auto& [k, n] : game.matchComboTimes) body["VORNE_GAME_END_matchComboTimes_" + k] = n;
    for (const auto& [k, n] : game.matchComboBlockNum) body["VORNE_GAME_END_matchComboBlockNum_" + k] = n;
    return body;
}

PlayerEventBody::Body PlayerEventBody::GameSave(const GameFigures& game, const Version& version) {
    Body body = Body::object();
    AddGameValues(body, "VORNE_GAME_SAVE_", game, version, kGameValues);
    body[kKind] = "save";
    return body;
}

PlayerEventBody::Body PlayerEventBody::GameLoad(const GameFigures& game, const Version& version) {
    Body body = Body::object();
    AddGameValues(body, "VORNE_GAME_LOAD_", game, version, kGameValues);
    body[kKind] = "load";
    return body;
}

PlayerEventBody::Body PlayerEventBody::GameRebirth() { return Body{{kKind, "rebirth"}}; }

PlayerEventBody::Body PlayerEventBody::GameCheat(const GameFigures& game, const Version& version) {
    Body body = Body::object();
    AddGameValues(body, "VORNE_CHEAT_", game, version, kCheatValues);
    return body;
}

PlayerEventBody::Body PlayerEventBody::GameStep(const std::string& channel, const std::string& version,
                                                Config::EventStep step) {
    return Body{{"VORNE_STEP_Channel", channel}, {"VORNE_STEP_Version", version}, {"VORNE_STEP_Step", StepName(step)}};
}

PlayerEventBody::Body PlayerEventBody::GameError(const std::string& error) { return Body{{"VORNE_ERROR_info", error}}; }

PlayerEventBody::Body PlayerEventBody::PlayeAd(const std::string& channel, const std::string& version,
                                               const std::string& adId) {
    return Body{{"VORNE_AD_Channel", channel}, {"VORNE_AD_Version", version}, {"VORNE_AD_ADId", adId}};
}
