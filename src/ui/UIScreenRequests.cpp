/*
 * Translates the requests of the online side into calls on UIManager and the screen classes. Each
 * request with contents first pushes its screen and then fills it through SetInfo. Since UIManager
 * caches one screen per class, a repeated request reaches the same object instead of stacking a
 * second one. No request is queued: if the screen does not open, its texts and callbacks are
 * dropped.
 */
#include "ui/UIScreenRequests.h"

#include "online/GoodsInfo.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformRebornView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GameOverView.h"
#include "ui/UI_GetGoodsView.h"
#include "ui/UI_SplashView.h"

namespace MainUI {

bool UIScreenRequests::LoadScreens(const engine::Resources& resources, std::string* error) {
    // `audio` is read at this moment, so it has to be set before the call for the buttons to have
    // a click sound.
    return UIManager::Init(resources, audio, error);
}

bool UIScreenRequests::OpenSplash() {
    return UIManager::PushUI<UI_SplashView>(false) != nullptr;
}

void UIScreenRequests::SetSoundVolume(float volume) {
    UIManager::SetVolume(volume);
}

void UIScreenRequests::SetLoading(bool shown) {
    UIManager::SetLoading(shown);
}

void UIScreenRequests::ShowMessage(const std::string& text, std::function<void()> ok,
                                   bool notClose) {
    if (auto* view = UIManager::PushUI<UI_ConformView>(true))
        view->SetInfo(text, std::move(ok), notClose);
}

void UIScreenRequests::ShowQuestion(const std::string& text, std::function<void()> ok,
                                    std::function<void()> cancel) {
    if (auto* view = UIManager::PushUI<UI_ConformCancelView>(true))
        view->SetInfo(text, std::move(ok), std::move(cancel));
}

bool UIScreenRequests::ShowGoods(const std::vector<GoodsInfo>& goods,
                                 std::function<void()> closed) {
    auto* view = UIManager::PushUI<UI_GetGoodsView>(true);
    // False tells the caller that `closed` was not handed over and will not run.
    if (!view) return false;
    view->SetInfo(goods, std::move(closed));
    return true;
}

void UIScreenRequests::OfferRebirth(bool daily, int score) {
    if (auto* offer = UIManager::PushUI<UI_ConformRebornView>(true)) offer->SetInfo(daily, score);
}

void UIScreenRequests::ShowGameOver(bool daily, int score) {
    if (auto* over = UIManager::PushUI<UI_GameOverView>(false)) over->SetInfo(daily, score);
}

}  // namespace MainUI
