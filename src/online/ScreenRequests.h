// What the layers below the screens ask of them: loading the screens and opening the first,
// a dialog, the loading indicator, the goods a player received, the end-of-game screens, the
// volume of the buttons' clicks. The screens implement it (ui/), the program hands that one
// implementation to every class that asks (app/), and so no class of game/, services/ or
// online/ includes a screen. It sits in the lowest game folder so that every layer above may
// hold it.
//
// Every request runs on the main thread. A class without screens (a test of the game alone,
// a tool without the UI) holds no ScreenRequests, and its requests show nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Resources;
}
class GoodsInfo;

class ScreenRequests {
public:
    virtual ~ScreenRequests() = default;

    // Start-up: loads the screens from the UI package in `resources`. False, with `error`
    // naming what is wrong, when the package cannot serve; then no screen can be opened.
    virtual bool LoadScreens(const engine::Resources& resources, std::string* error) = 0;
    // The splash screen, the first the player meets: it plays its intro and runs the login.
    // False when it cannot be opened.
    virtual bool OpenSplash() = 0;

    // The sound volume (0 to 1) the buttons' clicks follow; it holds also before the screens
    // are loaded.
    virtual void SetSoundVolume(float volume) = 0;

    // The loading indicator over every screen, shown while a request the player waits for runs.
    virtual void SetLoading(bool shown) = 0;

    // A message with one button; `ok` runs when it is pressed. A message that must not close
    // (a fault the game cannot go past) stays up after its button.
    virtual void ShowMessage(const std::string& text, std::function<void()> ok, bool notClose) = 0;

    // A question with two buttons.
    virtual void ShowQuestion(const std::string& text, std::function<void()> ok,
                              std::function<void()> cancel) = 0;

    // The goods the player just received; `closed` runs when the player closes the screen.
    // Returns false when no screen could show them (then `closed` is not kept).
    virtual bool ShowGoods(const std::vector<GoodsInfo>& goods, std::function<void()> closed) = 0;

    // The end of a game: the offer to play on after a video, or the game-over screen.
    virtual void OfferRebirth(bool daily, int score) = 0;
    virtual void ShowGameOver(bool daily, int score) = 0;
};
