/*
 * Plays scene after scene against the server while keeping a local ledger of what the acknowledged
 * requests must have changed. Start seeds the ledger from the account's present state, so an
 * account used before can play again, and Scene then picks games, videos, boards or the bag by
 * turn number. Ledger entries move only once the server has answered, which leaves the expectation
 * as it was after a refusal. Rewards are entered before the inventory is read back, because the
 * reload compares the two. Check finally reads everything again and sends its requests and
 * findings to another report.
 */
#include "app/LoadPlayer.h"

#include <algorithm>

#include "game/Config.h"
#include "online/AccountSDK.h"
#include "online/DailyRecord.h"
#include "online/DateTime.h"
#include "online/PlayerEventBody.h"

namespace {

using backend::Operation;
using namespace backend;

constexpr const char* kContainer = "20001";
constexpr int32_t kZenUnlockVideos = 3;
// Added to a Unix time before the date is taken, this moves midnight to 16:00 UTC: 16:00 UTC on
// the 1st already gives the 2nd.
constexpr int64_t kUtcPlus8Ms = 8 * 3'600'000;
const std::vector<std::string> kStartupKeys = {"VersionCode",   "VersionMin", "VersoinRecommend",
                                               "DownLoadURL",   "UnlockZenTime", "OpenBanner"};
// The counts the player adds to (the game's own, and those its rewards raise), checked at rest.
const char* const kCounts[] = {"count_play_times_start", "count_play_times_end", "count_play_duration",
                               "count_ad_times",         "count_ad_finish_times", "count_ad_new_gift_times",
                               "count_ad_unlock_zen_times"};

// The boards stand in the order of Mode (Normal 0, Zen 1, Daily 2); a change to either order must
// be made in both.
const char* BoardOf(int mode) {
    static const char* const boards[] = {AccountSDK::kHighScoreAllTime, AccountSDK::kHighScoreZen,
                                         AccountSDK::kHighScoreDaily};
    return boards[mode];
}

}  // namespace

// client_ is built from the member customId_, not from the parameter, which has been moved from by
// then. This relies on customId_ being declared before client_.
LoadPlayer::LoadPlayer(const LoadClient::Options& options, std::string customId, uint32_t seed)
    : customId_(std::move(customId)), client_(options, customId_), rng_(seed) {
    client_.ReportTo(report_);
}

void LoadPlayer::Fail(const std::string& what) { current_->CheckFailed(customId_ + ": " + what); }

void LoadPlayer::Play(std::chrono::steady_clock::time_point until) {
    if (!Start()) return;
    // The time is looked at only between scenes, so a scene that has begun runs to its end.
    for (int turn = 0; std::chrono::steady_clock::now() < until; ++turn) Scene(turn);
}

// The login and the server data the game loads before its main menu.
bool LoadPlayer::Start() {
    std::optional<LoginResult> login = client_.LogIn();
    if (!login) return false;
    playFabId_ = login->PlayFabId;
    if (!login->AccountInfo || !login->AccountInfo->TitleInfo.DisplayName) {
        // The name takes the last 12 characters of the id at most: an id of 15 loses its first 3,
        // one of 5 is kept whole.
        const std::string name = "load" + customId_.substr(customId_.size() - std::min<size_t>(customId_.size(), 12));
        if (!client_.Call<UpdateUserTitleDisplayNameResult>(Operation::UpdateUserTitleDisplayName,
                                                            UpdateUserTitleDisplayNameRequest{name}))
            return false;
    }
    client_.Call<GetTitleDataResult>(Operation::GetTitleData, GetTitleDataRequest{kStartupKeys});
    std::optional<GetTitleDataResult> game =
        client_.Call<GetTitleDataResult>(Operation::GetTitleData, GetTitleDataRequest{AccountSDK::CreateNormalDataKey()});
    if (!game) return false;
    // Only the exact text "true" turns a switch on.
    sendsEvents_ = game->Data["EnableWritePlayerEvent"] == "true";
    sendsCounts_ = game->Data["EnableUpdatePlayerStatistics"] == "true";
    // firstDay_ is still empty during this call, so Today does not take the first day for a change
    // of day.
    firstDay_ = Today();
    std::optional<GetUserDataResult> data =
        client_.Call<GetUserDataResult>(Operation::GetUserData, GetUserDataRequest{{DailyRecord::kUserDataKey}});
    std::optional<GetUserInventoryResult> inventory =
        client_.Call<GetUserInventoryResult>(Operation::GetUserInventory, GetUserInventoryRequest{});
    std::optional<GetPlayerStatisticsResult> stats =
        client_.Call<GetPlayerStatisticsResult>(Operation::GetPlayerStatistics, GetPlayerStatisticsRequest{});
    if (!data || !inventory || !stats || firstDay_.empty()) return false;
    if (auto it = data->Data.find(DailyRecord::kUserDataKey); it != data->Data.end()) record_ = it->second.Value;
    for (const ItemInstance& item : inventory->Inventory) {
        items_[item.ItemId] = item.RemainingUses.value_or(0);
        instances_[item.ItemId] = item.ItemInstanceId;
    }
    // Every count is entered at 0 first. The keys then serve as the filter here and in Video: a
    // statistic that is not among them is not followed.
    for (const char* name : kCounts) counted_[name] = 0;
    for (const StatisticValue& s : stats->Statistics)
        if (counted_.count(s.StatisticName)) counted_[s.StatisticName] = s.Value;
    zenOpen_ = counted_["count_ad_unlock_zen_times"] >= kZenUnlockVideos;
    // The gift for new players is watched only while its count is 0, so an account that has
    // already had it skips this video.
    if (counted_["count_ad_new_gift_times"] == 0) Video(Config::newRewardAdId.c_str());
    return true;
}

// What the player does next: mostly games, between them the boards, videos and the bag.
void LoadPlayer::Scene(int turn) {
    switch (turn % 8) {
        case 0: return Boards(AccountSDK::kHighScoreAllTime);
        case 1: return Game(Mode::Normal);
        // Until Zen is open its turn goes to an unlock video. For a new account whose rewards add
        // one each, turns 2, 10 and 18 unlock it and turn 26 is the first Zen game.
        case 2: return zenOpen_ ? Game(Mode::Zen) : Video(Config::ZenUnlockReward.c_str());
        // The cycle is really 16 turns long: turn 3 opens the Zen board, turn 11 the daily one,
        // turn 19 Zen again.
        case 3: return Boards(turn % 16 == 3 ? AccountSDK::kHighScoreZen : AccountSDK::kHighScoreDaily);
        case 4: return Game(Mode::Daily);
        case 5: return Video(Config::rewardAdId.c_str());
        case 6: return OpenContainer();
        default: return Game(Mode::Normal);
    }
}

// The leaderboard screen's tab (the top and the player's own place), and the menu's daily five.
void LoadPlayer::Boards(const char* board) {
    // The answers are dropped; Call has already timed them or reported the failure.
    client_.Call<GetLeaderboardResult>(Operation::GetLeaderboard, GetLeaderboardRequest{board, 0, 100});
    client_.Call<GetLeaderboardAroundPlayerResult>(Operation::GetLeaderboardAroundPlayer,
                                                   GetLeaderboardAroundPlayerRequest{board, std::nullopt});
    client_.Call<GetLeaderboardResult>(Operation::GetLeaderboard,
                                       GetLeaderboardRequest{AccountSDK::kHighScoreDaily, 0, 5});
}

void LoadPlayer::Game(Mode mode) {
    client_.Call<GetTitleDataResult>(Operation::GetTitleData, GetTitleDataRequest{AccountSDK::CreateNormalDataKey()});
    // ConsumeForGame counts the start only as its last step, so a game given up here adds neither
    // a start nor an end.
    if (!ConsumeForGame(mode)) return;
    EndGame(mode);
}

// The picked items consumed, with the daily game's try taken in the same request.
bool LoadPlayer::ConsumeForGame(Mode mode) {
    std::map<std::string, std::string> data;
    if (mode == Mode::Daily && !TakeDailyTry(data)) return false;
    const std::vector<std::string> picked = PickItems();
    std::vector<GoodsInfo> goods;
    ConsumeItemsRequest request{{}, data};
    for (const std::string& item : picked) {
        request.Items.push_back({instances_[item], 1});
        // Item ids must start with a number, since stoi throws on anything else.
        goods.push_back({std::stoi(item), 1, instances_[item]});
    }
    if (!picked.empty()) {
        std::optional<ConsumeItemsResult> consumed = client_.Call<ConsumeItemsResult>(Operation::ConsumeItems, request);
        if (!consumed || consumed->Items.size() != picked.size()) return false;
        // The answer is matched to the picked items by position. An item held at 5 uses goes to 4
        // in the ledger, and the answer must say 4 too.
        for (size_t i = 0; i < picked.size(); ++i) {
            const int32_t left = --items_[picked[i]];
            if (consumed->Items[i].RemainingUses != left)
                Fail("item " + picked[i] + " has " + std::to_string(consumed->Items[i].RemainingUses) +
                     " uses after a consumption, not " + std::to_string(left));
        }
    } else if (!data.empty()) {
        if (!client_.Call<UpdateUserDataResult>(Operation::UpdateUserData, UpdateUserDataRequest{data, {}})) return false;
    }
    // TakeDailyTry is the only writer of `data` and adds one key, so the first entry is the daily
    // record. It becomes the expected record only now that the server has accepted it.
    if (!data.empty()) record_ = data.begin()->second;
    Count("count_play_times_start", 1);
    Event("VORNE_GAME_START", PlayerEventBody::GameStart(goods, mode == Mode::Daily, mode == Mode::Zen));
    return true;
}

// Today's try of the daily record, written into `data`; false when none is left.
bool LoadPlayer::TakeDailyTry(std::map<std::string, std::string>& data) {
    // The day is asked for at each try, so a run that passes midnight gets the new day's tries.
    // All changes are made to a local copy; nothing counts as taken until the caller has sent it.
    const std::string today = Today();
    if (today.empty()) return false;
    DailyRecord::Json record = DailyRecord::Json::object();
    // With no record, or one that does not parse, the player starts from an empty object, as on a
    // first day.
    if (record_)
        if (std::optional<DailyRecord::Json> parsed = DailyRecord::Parse(*record_)) record = *parsed;
    std::optional<int32_t> left = DailyRecord::Today(record, DailyRecord::kLeft, today);
    // No entry for today means no try was taken yet: the day starts with the full number of tries
    // and nothing added.
    if (!left) {
        left = Config::DailyCount;
        DailyRecord::Replace(record, DailyRecord::kAdd, today, 0);
    }
    if (*left == 0) return false;
    DailyRecord::Replace(record, DailyRecord::kLeft, today, *left - 1);
    data[DailyRecord::kUserDataKey] = record.dump();
    return true;
}

// Up to two of the held skills, as the picking screen offers them.
std::vector<std::string> LoadPlayer::PickItems() {
    std::vector<std::string> held;
    for (const auto& [item, uses] : items_)
        if (uses > 0 && item != kContainer && instances_.count(item)) held.push_back(item);
    // Shuffling before the cut makes the kept items a random choice without repeats.
    std::shuffle(held.begin(), held.end(), rng_);
    // The draw gives 0, 1 or 2 and is capped by what is held: a draw of 2 with one item held keeps
    // one.
    held.resize(std::min<size_t>(held.size(), rng_() % 3));
    return held;
}

// The game over: its end counted and reported, the score submitted, the gift of the game.
void LoadPlayer::EndGame(Mode mode) {
    const int m = static_cast<int>(mode);
    // Scores run from 0 to 49,999 in Zen and from 0 to 499,999 in the other modes.
    const int32_t score = static_cast<int32_t>(rng_() % (mode == Mode::Zen ? 50'000 : 500'000));
    Count("count_play_times_end", 1);
    Count("count_play_duration", static_cast<int32_t>(30 + rng_() % 600));
    nlohmann::ordered_json end = {{"VORNE_GAME_END_score", score}, {"VORNE_GAME_END_Zen", mode == Mode::Zen ? "True" : "False"}};
    Event("VORNE_GAME_END", std::move(end));
    // A score of 0 is not submitted, and a refused one does not raise the expected best. After
    // 900, an accepted 1200 makes the best 1200, while an accepted 700 leaves it at 900.
    if (score > 0 && SubmitBest(BoardOf(m), score)) bests_[BoardOf(m)] = std::max(bests_[BoardOf(m)], score);
    GameOverGift();
}

// The score is sent even when it is below the player's best. The ledger keeps the highest, so
// CheckBoard holds only if the board does the same.
bool LoadPlayer::SubmitBest(const char* board, int32_t score) {
    UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({board, score});
    return client_.Call<UpdatePlayerStatisticsResult>(Operation::UpdatePlayerStatistics, request).has_value();
}

void LoadPlayer::Count(const char* statistic, int32_t value) {
    // With the switch off neither the server nor the ledger moves, so the two still agree at the
    // end.
    if (!sendsCounts_) return;
    UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({statistic, value});
    // The value is an amount to add, not a new total, and the ledger adds it only after the
    // answer.
    if (client_.Call<UpdatePlayerStatisticsResult>(Operation::UpdatePlayerStatistics, request)) counted_[statistic] += value;
}

void LoadPlayer::Event(const char* name, nlohmann::ordered_json body) {
    if (sendsEvents_) client_.Call<WriteEventResponse>(Operation::WritePlayerEvent, WritePlayerEventRequest{name, std::move(body)});
}

std::optional<AdPlacementDetails> LoadPlayer::Placement(const char* adUnit) {
    std::optional<GetAdPlacementsResult> placements =
        client_.Call<GetAdPlacementsResult>(Operation::GetAdPlacements, GetAdPlacementsRequest{adUnit});
    if (!placements || placements->AdPlacements.empty()) return std::nullopt;
    const AdPlacementDetails& first = placements->AdPlacements.front();
    // A placement that gives no remaining views is taken as unlimited; only a stated 0 or less
    // rules it out.
    if (first.PlacementViewsRemaining && *first.PlacementViewsRemaining <= 0) return std::nullopt;
    return first;
}

// A rewarded video watched to its end: the views reported in the order the ad network
// plays them, the reward claimed, the inventory reloaded once the reward is shown.
void LoadPlayer::Video(const char* adUnit) {
    // Once the unlock count has reached 3 no further unlock video is asked for.
    if (adUnit == Config::ZenUnlockReward && counted_["count_ad_unlock_zen_times"] >= kZenUnlockVideos) return;
    std::optional<AdPlacementDetails> placement = Placement(adUnit);
    if (!placement) return;
    Count("count_ad_times", 1);
    const auto report = [&](AdActivity activity) {
        return client_
            .Call<ReportAdActivityResult>(Operation::ReportAdActivity,
                                          ReportAdActivityRequest{placement->PlacementId, placement->RewardId, activity})
            .has_value();
    };
    // The reports stop at the first one that fails, and then no reward is claimed.
    if (!report(AdActivity::Opened) || !report(AdActivity::Start) || !report(AdActivity::End)) return;
    std::optional<RewardAdActivityResult> reward = client_.Call<RewardAdActivityResult>(
        Operation::RewardAdActivity, RewardAdActivityRequest{placement->PlacementId, placement->RewardId});
    if (reward) {
        for (const auto& [statistic, value] : reward->RewardResults.IncrementedStatistics)
            if (counted_.count(statistic)) counted_[statistic] += value;
        // The grants must be in the ledger before ReloadInventory below, or the check would report
        // the new items as differences.
        Granted(reward->RewardResults.GrantedItems);
        Count("count_ad_finish_times", 1);
        if (!reward->RewardResults.GrantedItems.empty()) ReloadInventory();
    }
    // The closing is reported even when the reward was refused.
    report(AdActivity::Closed);
    zenOpen_ = counted_["count_ad_unlock_zen_times"] >= kZenUnlockVideos;
}

// The game-over screen's gift, paid once per game without a video.
void LoadPlayer::GameOverGift() {
    // Without a placement that still has views the game simply ends with no gift, and no failure
    // is recorded.
    std::optional<AdPlacementDetails> placement = Placement(Config::newRewardDaily.c_str());
    if (!placement) return;
    std::optional<RewardAdActivityResult> reward = client_.Call<RewardAdActivityResult>(
        Operation::RewardAdActivity, RewardAdActivityRequest{placement->PlacementId, placement->RewardId});
    if (!reward) return;
    Granted(reward->RewardResults.GrantedItems);
    if (!reward->RewardResults.GrantedItems.empty()) ReloadInventory();
}

// The bag screen opens one gift container, when the player holds one.
void LoadPlayer::OpenContainer() {
    if (items_[kContainer] <= 0) return;
    std::optional<UnlockContainerItemResult> opened =
        client_.Call<UnlockContainerItemResult>(Operation::UnlockContainerItem, UnlockContainerItemRequest{kContainer});
    if (!opened) return;
    // The container leaves the ledger only after the server has opened it, and what was inside is
    // then added like any other grant.
    --items_[kContainer];
    Granted(opened->GrantedItems);
}

void LoadPlayer::Granted(const std::vector<ItemInstance>& items) {
    for (const ItemInstance& item : items) {
        // A grant that does not state its uses counts as one: 2 held and an increment of 3 make 5,
        // while 2 and no increment make 3.
        items_[item.ItemId] += item.UsesIncrementedBy.value_or(1);
        instances_[item.ItemId] = item.ItemInstanceId;
    }
}

void LoadPlayer::ReloadInventory() {
    std::optional<GetUserInventoryResult> inventory =
        client_.Call<GetUserInventoryResult>(Operation::GetUserInventory, GetUserInventoryRequest{});
    // A failed read skips the check instead of comparing with an empty bag. The answer never
    // overwrites the ledger, so a difference stays visible in later checks.
    if (inventory) CheckInventory(inventory->Inventory, "after a reward");
}

// Every item held, at the uses the ledger gives, and nothing else.
void LoadPlayer::CheckInventory(const std::vector<ItemInstance>& inventory, const char* when) {
    std::map<std::string, int32_t> held;
    // Several instances of one item are added up, because the ledger counts uses by item id.
    for (const ItemInstance& item : inventory) held[item.ItemId] += item.RemainingUses.value_or(0);
    std::map<std::string, int32_t> expected;
    // Used-up items stay in the ledger at 0 and are left out here, since the server is expected
    // not to list them.
    for (const auto& [item, uses] : items_)
        if (uses != 0) expected[item] = uses;
    if (held == expected) return;
    std::string text;
    // Reading held[item] adds a 0 for a missing item. The loop after this one is not disturbed, as
    // it passes over every expected item.
    for (const auto& [item, uses] : expected)
        if (held[item] != uses) text += " " + item + " " + std::to_string(held[item]) + " (expected " + std::to_string(uses) + ")";
    for (const auto& [item, uses] : held)
        if (!expected.count(item)) text += " " + item + " " + std::to_string(uses) + " (expected none)";
    Fail(std::string("the inventory ") + when + " differs:" + text);
}

std::string LoadPlayer::Today() {
    std::optional<GetTimeResult> time = client_.Call<GetTimeResult>(Operation::GetTime, GetTimeRequest{});
    // An empty string means that the time could not be read; callers must not use it as a day.
    if (!time) return {};
    const std::string day = DailyRecord::DateKey(DateTime::FromUnixMilliseconds(time->Time + kUtcPlus8Ms));
    if (!firstDay_.empty() && day != firstDay_) dayTurned_ = true;
    return day;
}

void LoadPlayer::Check(LoadReport& into) {
    // Both targets have to change together: Fail writes through current_, the requests through
    // client_.
    current_ = &into;
    client_.ReportTo(into);
    std::optional<GetUserInventoryResult> inventory =
        client_.Call<GetUserInventoryResult>(Operation::GetUserInventory, GetUserInventoryRequest{});
    if (!inventory) return Fail("the inventory could not be read at the end");
    CheckInventory(inventory->Inventory, "at the end");
    // Called only to set dayTurned_ if the day has changed since the last daily game; the board
    // checks below depend on it.
    Today();
    for (const auto& [name, value] : counted_)
        if (Statistic(name).value_or(0) != value)
            Fail(name + " is " + std::to_string(Statistic(name).value_or(0)) + ", not " + std::to_string(value));
    // After a change of day the daily best may belong to an earlier day, so that board is passed
    // over.
    for (const auto& [board, best] : bests_)
        if (board != AccountSDK::kHighScoreDaily || !dayTurned_) CheckBoard(board, best);
    std::optional<GetUserDataResult> data =
        client_.Call<GetUserDataResult>(Operation::GetUserData, GetUserDataRequest{{DailyRecord::kUserDataKey}});
    const auto kept = data ? data->Data.find(DailyRecord::kUserDataKey) : decltype(data->Data.end()){};
    // The test of `data` must come first, because `kept` belongs to no map when the read failed.
    // The record is compared as text, so even a different key order is a failure.
    if (record_ && (!data || kept == data->Data.end() || kept->second.Value != *record_))
        Fail("the daily record is not the one last written");
}

std::optional<int32_t> LoadPlayer::Statistic(const std::string& name) {
    std::optional<GetPlayerStatisticsResult> stats =
        client_.Call<GetPlayerStatisticsResult>(Operation::GetPlayerStatistics, GetPlayerStatisticsRequest{{name}});
    // A failed read and a statistic without a value both give none.
    if (!stats || stats->Statistics.empty()) return std::nullopt;
    return stats->Statistics.front().Value;
}

// The best is the player's value on its board, and the board's entry at the player's
// position is the player's.
void LoadPlayer::CheckBoard(const std::string& board, int32_t best) {
    std::optional<GetLeaderboardAroundPlayerResult> around = client_.Call<GetLeaderboardAroundPlayerResult>(
        Operation::GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest{board, 1});
    // One entry around the player is asked for, which must be the player's own.
    if (!around || around->Leaderboard.size() != 1) return Fail(board + ": no entry around the player");
    const PlayerLeaderboardEntry& mine = around->Leaderboard.front();
    if (mine.PlayFabId != playFabId_ || mine.StatValue != best)
        return Fail(board + ": the player's entry shows " + std::to_string(mine.StatValue) + ", its best is " +
                    std::to_string(best));
    // The position found is used as the start of a one-entry page, so the two ways of reading the
    // board must agree. This needs the other players at rest, or the position could move between
    // the requests.
    std::optional<GetLeaderboardResult> page = client_.Call<GetLeaderboardResult>(
        Operation::GetLeaderboard, GetLeaderboardRequest{board, mine.Position, 1});
    if (!page || page->Leaderboard.size() != 1 || page->Leaderboard.front().PlayFabId != playFabId_)
        return Fail(board + ": the board's entry at position " + std::to_string(mine.Position) + " is not the player");
    // Only a standing that passed both checks is kept for the comparison across players.
    standings_.push_back({board, best, mine.Position});
}
