// The screens' side of ScreenRequests: each request opens its screen through UIManager.
// Before the screens are loaded UIManager opens none (and logs which was asked for), so a
// request then shows nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/ScreenRequests.h"

class AudioComponent;

namespace MainUI {

class UIScreenRequests : public ScreenRequests {
public:
    // Whose click sound the buttons play; none: they play none.
    AudioComponent* audio = nullptr;

    bool LoadScreens(const engine::Resources& resources, std::string* error) override;
    bool OpenSplash() override;
    void SetSoundVolume(float volume) override;
    void SetLoading(bool shown) override;
    void ShowMessage(const std::string& text, std::function<void()> ok, bool notClose) override;
    void ShowQuestion(const std::string& text, std::function<void()> ok,
                      std::function<void()> cancel) override;
    bool ShowGoods(const std::vector<GoodsInfo>& goods, std::function<void()> closed) override;
    void OfferRebirth(bool daily, int score) override;
    void ShowGameOver(bool daily, int score) override;
};

}  // namespace MainUI
