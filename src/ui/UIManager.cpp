/*
 * Starts and stops the UI and passes the global settings on to the toolkit. Init runs as a chain
 * of package, class binding, settings and element check, and stores the context only when all of
 * it succeeded. That stored context is the sign of readiness: PushUI, the loading indicator and
 * the closing of windows do nothing useful without it. Shutdown undoes the screens and may be
 * called at any time, also twice.
 */
#include "ui/UIManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Root.h"
#include "services/AudioComponent.h"
#include "ui/MainUIBinder.h"
#include "ui/UIHelper.h"

namespace MainUI {

bool UIManager::Init(const engine::Resources& resources, AudioComponent* audio,
                     std::string* error) {
    uikit::Context* context = uikit::Context::Current();
    // Screens of an earlier toolkit are forgotten; those of this one leave its screen.
    if (context_ != context) context_ = nullptr;
    // With the context just nulled, this clears the caches without touching the earlier toolkit's
    // root; on a repeated Init of the same toolkit it also closes the open windows.
    Shutdown();
    if (!context) {
        *error = "no UI toolkit to load the package into";
        return false;
    }
    // A package already in this context is kept, so a repeated Init does not load it twice.
    if (!context->GetPackage("MainUI") && !context->AddPackage(resources, kPackagePath, error))
        return false;
    // Must come before the check below, which makes the components from the classes bound here.
    MainUIBinder::BindAll();
    uikit::Settings& settings = context->settings();
    settings.buttonSound = audio ? audio->buttonClickClip.eventPath : std::string();
    settings.playSound = [](const std::string& sound, float volumeScale) {
        audio::Clip{sound}.Play(volumeScale);
    };
    settings.buttonSoundVolumeScale = clickVolume_;
    settings.modalLayerColor = {0, 0, 0, 0.8f};
    settings.bringWindowToFrontOnClick = false;
    settings.globalModalWaiting = kModalWait;
    // Ready only once every screen and item finds its elements: from then on their element
    // fields are never null.
    if (!MainUIBinder::Check(error)) return false;
    // Set last, so that after a failed check PushUI still refuses to open screens.
    context_ = context;
    return true;
}

void UIManager::Shutdown() {
    if (context_) {
        context_->root().CloseModalWait();
        context_->root().HidePopup();
        // Closed before the cache is cleared, so a screen's OnHide can still find other screens
        // through Get.
        context_->root().CloseAllWindows();
    }
    uiCache.clear();
    UIHelper::Reset();
    context_ = nullptr;
}

void UIManager::SetVolume(float vol) {
    // Stored even without a context, as Init copies it later; a `vol` of 0.5 gives 0.4.
    clickVolume_ = vol * 0.8f;
    if (context_) context_->settings().buttonSoundVolumeScale = clickVolume_;
}

void UIManager::SetLoading(bool loading) {
    if (!context_) return;
    if (loading)
        context_->root().ShowModalWait();
    else
        context_->root().CloseModalWait();
}

bool UIManager::loadingShown() {
    return context_ && context_->root().modalWaitShown();
}

void UIManager::NotReady(const char* screen) {
    engine::Log::Error(std::string("UI: the screen ") + screen +
                       " was asked for before the UI was loaded");
}

void UIManager::CloseAllWindows() {
    if (context_) context_->root().CloseAllWindows();
}

}  // namespace MainUI
