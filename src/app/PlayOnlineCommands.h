// The play tool's online commands: the login, scripted answers of the backend and the store,
// title data, and the online state in the dumps.
#pragma once

#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameWorld.h"

class PlayOnlineCommands {
public:
    static constexpr const char* kHelp =
        "  login   backend fail OPERATION [COUNT]   backend delay OPERATION SECONDS\n"
        "  store cancel|fail|refuse   title-data KEY VALUE   wait\n"
        "  daily (a try, the day's level, the game)   inventory   consume ID...   unlock ID\n"
        "  rank all|zen|daily|daily5|mine-all|mine-zen|mine-daily\n"
        "  ad watch|close|fail CODE|noload (the next video)   ad initfail   banner load|fail\n"
        "  reward ID [now] (a rewarded video for a reward id, or its reward without one)\n";

    // `frame` runs one frame of the session; `frameCount` is its frame counter. The online
    // services of `online` are connected at the first online command.
    PlayOnlineCommands(GameWorld& world, std::function<void()> frame, const long long& frameCount,
                       OnlineOptions online)
        : world_(world), frame_(std::move(frame)), frameCount_(frameCount), online_(std::move(online)) {
        WatchGoodsShown();
    }

    // Runs the command if it is one of these: true with `handled` set; false with `error` set
    // when the line is not a valid command of these.
    bool Run(const std::vector<std::string>& words, const std::string& line, bool& handled, std::string& error);
    // The online state: identity, server time, remote configuration, inventory and counters.
    void AddToDump(nlohmann::ordered_json& dump) const;
    // Before each frame: waits (in real time) for the answers of the backend calls under way,
    // so that every run of a script sees them at the same frames. Calls given a delay by
    // `backend delay` are not waited for.
    void BeforeFrame() const;

private:
    bool NeedsService(const std::string& cmd, std::string& error);
    bool Login(std::string& error);
    bool Backend(const std::vector<std::string>& words, std::string& error);
    bool Store(const std::vector<std::string>& words, std::string& error);
    bool TitleData(const std::vector<std::string>& words, const std::string& line, std::string& error);
    bool Daily(std::string& error);
    bool Rank(const std::vector<std::string>& words, std::string& error);
    bool Inventory(const std::vector<std::string>& words, std::string& error);
    bool Ad(const std::vector<std::string>& words, std::string& error);
    bool Banner(const std::vector<std::string>& words, std::string& error);
    bool Reward(const std::vector<std::string>& words, std::string& error);
    // Scripts the ad network before the online services connect; false once they have.
    bool BeforeConnecting(const char* cmd, std::function<void(ads::AdSdk&)> script, std::string& error);
    void AddAdsToDump(nlohmann::ordered_json& dump) const;
    // Frames until `done` or a dialog the flow stops at; false (with `error`) when neither.
    bool Await(const std::function<bool()>& done, std::string& error);
    // Prints how a command ended: done, or stopped at the dialog that is up.
    void Report(const char* cmd, bool done, nlohmann::ordered_json j) const;
    // Frames until `done`, waiting (without frames) while a backend answer is on its way.
    // False when the bound of frames or real time passed first.
    bool RunUntil(const std::function<bool()>& done);
    bool AtDialog() const;
    // Counts the reward lists the facade shows and keeps the last, for the reports.
    void WatchGoodsShown();

    GameWorld& world_;
    std::function<void()> frame_;
    const long long& frameCount_;
    OnlineOptions online_;
    std::optional<int> loginIsNew_;
    bool loginNamed_ = false;
    size_t goodsShown_ = 0;
    std::vector<GoodsInfo> lastGoodsShown_;
};
