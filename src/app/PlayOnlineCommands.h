// The play tool's online commands: the login, scripted answers of the backend and the store,
// title data, and the online state in the dumps.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameWorld.h"

class PlayOnlineCommands {
public:
    static constexpr const char* kHelp =
        "  login   backend fail OPERATION [COUNT]   backend delay OPERATION SECONDS\n"
        "  store cancel|fail|refuse   title-data KEY VALUE   wait\n";

    // `frame` runs one frame of the session; `frameCount` is its frame counter.
    PlayOnlineCommands(GameWorld& world, std::function<void()> frame, const long long& frameCount,
                       std::string backendDir)
        : world_(world), frame_(std::move(frame)), frameCount_(frameCount), backendDir_(std::move(backendDir)) {}

    // Runs the command if it is one of these: true with `handled` set; false with `error` set
    // when the line is not a valid command of these.
    bool Run(const std::vector<std::string>& words, const std::string& line, bool& handled, std::string& error);
    // The online state: identity, server time, remote configuration, inventory and counters.
    void AddToDump(nlohmann::ordered_json& dump) const;

private:
    bool NeedsService(const std::string& cmd, std::string& error) const;
    bool Login(std::string& error);
    bool Backend(const std::vector<std::string>& words, std::string& error);
    bool Store(const std::vector<std::string>& words, std::string& error);
    bool TitleData(const std::vector<std::string>& words, const std::string& line, std::string& error);
    // Frames until `done`, waiting (without frames) while a backend answer is on its way.
    // False when the bound of frames or real time passed first.
    bool RunUntil(const std::function<bool()>& done);
    bool AtDialog() const;

    GameWorld& world_;
    std::function<void()> frame_;
    const long long& frameCount_;
    std::string backendDir_;
};
