// One `sandwell play` run: the whole game built as the window builds it, the frame counter,
// and the printing of every event and log line as a JSON line with its frame. Each script
// line goes along a chain of command sets: boot, then the screens' commands (PlayUiCommands),
// then the game's own (moves, frames, touches, skills, dumps, screenshots), then the online
// ones (PlayOnlineCommands); the first that knows the word runs it. Every number a line
// gives is bounded, so a hostile script fails with the line named instead of running away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/BusTap.h"
#include "app/GameWorld.h"
#include "app/JsonLogSink.h"
#include "app/PlayBoot.h"
#include "app/PlayOnlineCommands.h"
#include "app/PlayUiCommands.h"
#include "app/ScriptClock.h"

class PlaySession {
public:
    // `outDir`: where relative dump and screenshot paths go; empty: the current folder.
    PlaySession(const GameWorldOptions& options, std::string outDir, const OnlineOptions& online = {},
                ScriptClock* clock = nullptr);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    bool ok() const { return world_.ok() && tableError_.empty(); }
    const std::string& error() const { return world_.ok() ? tableError_ : world_.error(); }
    // After Begin: the UI could not be loaded.
    const std::string& uiError() const { return uiError_; }
    // Every component's Start (nothing is running yet) and the item table, which says which
    // bag entry a skill uses up.
    void Begin();

    // Runs one script line; false with `error` set when the line is not a valid command.
    bool Run(const std::string& line, std::string& error);

private:
    void OnEvent(ENotificationMsgType type, const Notification& n);
    bool Dump(const std::string& path, std::string& error) const;
    std::string Row(int32_t y) const;

    bool Touch(const std::vector<std::string>& words, std::string& error);
    bool Skill(const std::vector<std::string>& words, std::string& error);
    void Frames(long long n);
    std::string OutPath(const std::string& path) const;

    long long frame_ = 0;
    ScriptClock* clock_;  // the run's wall clock, moved by every frame; null: the machine's
    JsonLogSink sink_{frame_};
    GameWorld world_;
    PlayOnlineCommands online_;
    PlayUiCommands ui_;
    PlayBoot boot_;
    BusTap tap_;
    std::string tableError_;
    std::string uiError_;
    std::string outDir_;
};
