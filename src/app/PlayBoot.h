// The play tool's `boot`: the program's start-up as the window runs it (the item table, the
// UI package, the splash with its intro and the login, the store's sign-in step asked in a
// dialog), run on to the first screen that waits for the player.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "app/UiSnapshot.h"

class PlayBoot {
public:
    static constexpr const char* kHelp =
        "  boot: start-up through the splash and the login to the first screen that waits for\n"
        "    the player (NewPlayerView, MainMenuView or a dialog); after a dialog, boot again\n"
        "    goes on from it\n";

    // `frames` runs that many frames of the session; `frameCount` is its frame counter.
    PlayBoot(GameWorld& world, std::function<void(long long)> frames, const long long& frameCount,
             OnlineOptions online)
        : world_(world), frames_(std::move(frames)), frameCount_(frameCount), online_(std::move(online)),
          snapshot_(world.ui) {}

    // False with `error` set when the line is not a valid boot or the start-up failed.
    bool Run(const std::vector<std::string>& words, std::string& error);

private:
    // The top shown window's package item, or empty.
    std::string TopScreen() const;
    // Nothing moves on by itself: no window animates, no backend answer or loading is
    // awaited, the splash is not on top.
    bool WaitsForPlayer() const;

    GameWorld& world_;
    std::function<void(long long)> frames_;
    const long long& frameCount_;
    OnlineOptions online_;
    UiSnapshot snapshot_;
    bool started_ = false;
};
