// The dialogs and the loading indicator as the online code asks for them. The dialog that is
// up is kept here, so that the tools and tests can read it and press its buttons as the
// player would; the screens (ScreenRequests) show it, and their buttons press it too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/GoodsInfo.h"

class ScreenRequests;

class OnlineDialogs {
public:
    struct Dialog {
        std::string text;
        std::function<void()> ok;      // may be empty
        std::function<void()> cancel;  // a question's Cancel; empty for a message
        bool question = false;
        bool notClose = false;         // OK leaves the message up
    };

    // Set by whoever builds the scene; null without screens (then only the record is kept).
    ScreenRequests* screens = nullptr;
    // Hears of every reward list shown; set by a tool or test that wants to know.
    std::function<void(const std::vector<GoodsInfo>&)> onGoodsShown;

    std::optional<Dialog> dialog;
    bool loadingShown = false;

    void SetLoading(bool loading);
    void ShowMessage(const std::string& text, std::function<void()> ok, bool notClose);
    void ShowQuestion(const std::string& text, std::function<void()> ok, std::function<void()> cancel);
    // The reward screen; `closed` runs when the player closes it, or at once without screens.
    void ShowGoods(const std::vector<GoodsInfo>& goods, std::function<void()> closed = {});
    // Presses a button of the dialog; false when none is up.
    bool PressDialogOk();
    bool PressDialogCancel();
};
