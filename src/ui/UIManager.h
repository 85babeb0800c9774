// The UI's static access point: loads the package "MainUI" into the program's UI toolkit,
// opens screens by class (each screen class is made once and its window cached for the life
// of the program) and shows or hides the global loading indicator.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "ui/UIBase.h"
#include "ui/WindowNormal.h"

namespace engine {
class Resources;
}
namespace uikit {
class Context;
}
class AudioComponent;

namespace MainUI {

class UIManager {
public:
    static constexpr const char* kPackagePath = "UIPack/MainUI";
    static constexpr const char* kModalWait = "ui://MainUI/CommonLoading";

    // Start-up, into the toolkit of this program (uikit::Context::Current()): adds the package
    // from `resources`, registers the screen classes, sets the click sound (the audio
    // facade's clip; none without `audio`), the modal layer colour, no bringing of a touched
    // window to the front, and the modal wait. Every screen and item is then made once to
    // check that it finds its elements. False, with `error` naming the file and the element,
    // when the package cannot serve; the game can then make no screen or item.
    static bool Init(const engine::Resources& resources, AudioComponent* audio, std::string* error);
    // Forgets every screen; the toolkit they belong to is going away.
    static void Shutdown();
    static bool initialized() { return context_ != nullptr; }
    static uikit::Context* context() { return context_; }

    // Button clicks play at `vol` × 0.8 (also before Init: the value waits for it).
    static void SetVolume(float vol);
    static float ClickVolume() { return clickVolume_; }

    // The global modal wait over everything; not counted (one false closes it).
    static void SetLoading(bool loading);
    static bool loadingShown();

    // Shows the screen of class T (made and cached at the first call, with the window's
    // animation flag `showAni` and modal; shown again as it is afterwards) and returns it.
    // Null, with a log line, before Init or when the screen cannot be made.
    template <class T>
    static T* PushUI(bool showAni) {
        static_assert(std::is_base_of_v<UIBase, T>);
        if (!context_) {
            NotReady(T::URL);
            return nullptr;
        }
        if (const auto it = uiCache.find(typeid(T)); it != uiCache.end()) {
            it->second->Show();
            return static_cast<T*>(&it->second->content());
        }
        std::shared_ptr<T> screen = T::CreateInstance();
        if (!screen) return nullptr;
        auto window = std::make_shared<WindowNormal>(screen, showAni);
        window->modal = true;  // before the first show: OnInit may clear it
        uiCache.emplace(typeid(T), window);
        window->Show();
        return screen.get();
    }

    // The screen of class T if it was ever opened, else null; nothing is shown.
    template <class T>
    static T* Get() {
        const auto it = uiCache.find(typeid(T));
        return it == uiCache.end() ? nullptr : static_cast<T*>(&it->second->content());
    }
    // Whether the screen of class T is on the screen now.
    template <class T>
    static bool IsShowing() {
        const T* screen = Get<T>();
        return screen && screen->IsShowing();
    }

    // Every window leaves at once, without animation; each screen gets its OnHide.
    static void CloseAllWindows();

    static inline std::map<std::type_index, std::shared_ptr<WindowNormal>> uiCache;

private:
    static void NotReady(const char* screen);
    static inline uikit::Context* context_ = nullptr;
    static inline float clickVolume_ = 0.8f;
};

}  // namespace MainUI
