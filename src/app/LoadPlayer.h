// One simulated player of the load test. It does what the game does online, in the game's
// order and within the game's rules: logs in (and names itself the first time), loads its
// server data, then, until its time is up, opens the boards, plays Normal, Zen and daily
// games (items picked and consumed, the start and end counted and reported, the score
// submitted, the game-over gift claimed), watches rewarded videos (opened, started, ended,
// rewarded, closed) and opens gift containers. Zen opens after three unlock videos, the
// daily challenge takes a try from the daily record, and no reward is claimed past the views
// the server says remain.
//
// Its ledger keeps what the server acknowledged: each board's best, every item's uses (the
// first inventory, plus what rewards and containers granted, less what was consumed), the
// counts it added and the last daily record. Every inventory the game reloads must match it,
// and so must everything the server holds when all players have stopped (Check).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/LoadClient.h"
#include "app/LoadReport.h"

class LoadPlayer {
public:
    // Where the player stands on a board at rest, for the checks across players.
    struct Standing {
        std::string board;
        int32_t value = 0;
        int32_t position = 0;
    };

    LoadPlayer(const LoadClient::Options& options, std::string customId, uint32_t seed);

    // Plays until `until` (the scene under way is finished); every request goes into report().
    void Play(std::chrono::steady_clock::time_point until);
    // With every player stopped: the server's inventory, statistics, boards and daily record
    // of this player agree with the ledger. The requests and failures go into `into`.
    void Check(LoadReport& into);
    const std::vector<Standing>& standings() const { return standings_; }
    LoadReport& report() { return report_; }
    const std::string& customId() const { return customId_; }

private:
    enum class Mode { Normal, Zen, Daily };

    bool Start();
    void Scene(int turn);
    void Boards(const char* board);
    void Game(Mode mode);
    bool TakeDailyTry(std::map<std::string, std::string>& data);
    std::vector<std::string> PickItems();  // item ids
    bool ConsumeForGame(Mode mode);
    void EndGame(Mode mode);
    void Video(const char* adUnit);
    void GameOverGift();
    void OpenContainer();
    // The placement of a reward the server still pays today, if there is one.
    std::optional<backend::AdPlacementDetails> Placement(const char* adUnit);
    void Count(const char* statistic, int32_t value);
    void Event(const char* name, nlohmann::ordered_json body);
    bool SubmitBest(const char* board, int32_t score);
    void Granted(const std::vector<backend::ItemInstance>& items);
    void ReloadInventory();
    std::optional<int32_t> Statistic(const std::string& name);
    std::string Today();
    void Fail(const std::string& what);
    void CheckInventory(const std::vector<backend::ItemInstance>& inventory, const char* when);
    void CheckBoard(const std::string& board, int32_t best);

    std::string customId_;
    LoadReport report_;
    LoadReport* current_ = &report_;  // where requests and failures go now
    LoadClient client_;
    std::mt19937 rng_;
    std::string playFabId_;
    bool sendsEvents_ = false, sendsCounts_ = false;  // the title data's switches
    bool zenOpen_ = false;
    std::string firstDay_;  // the server's day (UTC+8) at the start, as "yyyyMMdd"
    bool dayTurned_ = false;
    // The ledger.
    std::map<std::string, int32_t> items_;  // item id -> uses held
    std::map<std::string, std::string> instances_;  // item id -> its instance
    std::map<std::string, int32_t> bests_;  // board -> best score
    std::map<std::string, int64_t> counted_;  // counting statistic -> the value it must hold
    std::optional<std::string> record_;  // the daily record, as last written
    std::vector<Standing> standings_;
};
