// The play tool's UI commands: touches on elements through the real touch dispatch, the UI
// state as JSON, scripted rewarded videos, and the commands that start, resume, save, give
// up or continue a game the way the screens do it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "app/UiSnapshot.h"
#include "platform/engine/Math.h"

namespace uikit {
class Object;
class TextInput;
}

class PlayUiCommands {
public:
    static constexpr const char* kHelp =
        "UI (PATH: a shown package item, then element names or list indices, as\n"
        "GameView/ListSkill/0; X Y: screen pixels, y up from the bottom):\n"
        "  click PATH   longpress PATH   drag PATH X Y   type PATH TEXT   clear PATH\n"
        "  slide PATH VALUE   ui FILE\n"
        "  start MODE [ITEM ...]: the item ids fill the skill bag\n"
        "  open SCREEN [ARGS]: RankView [normal|daily|zen], PackBagView,\n"
        "    PickSkillView normal|zen|daily (its confirmation starts that game),\n"
        "    SplashView (start-up's first screen: its intro and the login; frames run them),\n"
        "    NewPlayerView, MainMenuView (in place of every screen), SettingView, DebugView\n";

    // `frames` runs that many frames of the session; `outPath` resolves a file argument.
    PlayUiCommands(GameWorld& world, std::function<void(long long)> frames,
                   std::function<std::string(const std::string&)> outPath)
        : world_(world),
          frames_(std::move(frames)),
          outPath_(std::move(outPath)),
          snapshot_(world.ui) {}

    // The UI of the start-up: the package loaded and the game screen open, no game yet.
    bool Begin(std::string& error);
    // Runs the command if it is one of these: true with `handled` set; false with `error` set
    // when the line is not a valid command of these or names an element a finger cannot use.
    bool Run(const std::vector<std::string>& words, const std::string& line, bool& handled,
             std::string& error);

private:
    bool Click(const std::string& path, std::string& error);
    bool LongPress(const std::string& path, std::string& error);
    bool Drag(const std::vector<std::string>& words, std::string& error);
    uikit::TextInput* Focus(const std::string& path, std::string& error);
    bool Type(const std::vector<std::string>& words, const std::string& line, std::string& error);
    bool Clear(const std::string& path, std::string& error);
    bool Slide(const std::vector<std::string>& words, std::string& error);
    bool WriteState(const std::string& path, std::string& error) const;
    bool Start(const std::vector<std::string>& words, std::string& error);
    bool Resume(const std::vector<std::string>& words, std::string& error);
    bool Open(const std::vector<std::string>& words, std::string& error);
    bool OpenPicking(const std::string& mode, std::string& error);
    bool Save(std::string& error);
    bool Rebirth(std::string& error);
    bool Abandon(std::string& error);

    // The element at `path` if a finger can use it now (after the windows' animations).
    uikit::Object* Reach(const std::string& path, std::string& error);
    // One touch phase at a point of the root, and a frame for it to be seen.
    void Touch(int phase, engine::Vec2 at);
    // Frames until no window animates (at most half a second).
    void Settle();
    // A rewarded-video flow is playing or waiting for the backend.
    bool VideoFlowUnderWay() const;
    bool Shown(const char* item) const { return snapshot_.FindWindow(item) != nullptr; }

    GameWorld& world_;
    std::function<void(long long)> frames_;
    std::function<std::string(const std::string&)> outPath_;
    UiSnapshot snapshot_;
};
