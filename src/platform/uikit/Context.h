// The UI toolkit of one program: its settings, packages, factory, root, touch dispatch and
// drawing. The app makes one and hooks it into the frame:
//
//   uikit::Context ui(scene.tweens());
//   ui.AddPackage(resources, "UIPack/MainUI", &error);       // stop start-up on failure
//   scene.SetUiDispatch([&] { ui.Dispatch(scene.input(), engine::Time::unscaledDeltaTime); });
//   ... in the render hook, after the world:  ui.Draw(renderer);
//   ... SDL text input:  ui.OnTextInput(e.text.text);  ui.OnKey(uikit::Key::Backspace);
//
// An object on the stage reaches its toolkit through its root (Object::context()); code that
// holds no object, as the screens' static CreateInstance functions, through
// Context::Current(): the context made (or made current) last. A context that dies takes
// itself out of both, so neither ever points at a dead one; callers check for null.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GlyphCache.h"
#include "platform/engine/Input.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Tween.h"
#include "platform/uikit/Atlas.h"
#include "platform/uikit/DragAgent.h"
#include "platform/uikit/Factory.h"
#include "platform/uikit/Package.h"
#include "platform/uikit/Painter.h"
#include "platform/uikit/Settings.h"
#include "platform/uikit/TouchDispatcher.h"

namespace uikit {

class Object;
class Root;
class TextInput;

enum class Key { Backspace, Enter, Escape };

struct ContextOptions {
    Vec2 designSize{1080, 2340};  // the package's screen in units
    std::string fontPath;         // empty: the renderer's choice of a CJK font
};

class Context {
public:
    explicit Context(engine::TweenRunner& tweens, const ContextOptions& options = {});
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Null once the current context is destroyed, even while others live: make one of
    // them current again with MakeCurrent.
    static Context* Current() { return current_; }
    void MakeCurrent() { current_ = this; }

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    Factory& factory() { return factory_; }
    Root& root() { return *root_; }
    DragAgent& dragAgent() { return dragAgent_; }
    TouchDispatcher& dispatcher() { return dispatcher_; }
    engine::TweenRunner& tweens() { return tweens_; }
    engine::GlyphCache& metrics() { return metrics_; }
    const Atlas& atlas() const { return atlas_; }

    // Loads and checks a package folder under the resources ("UIPack/MainUI"). Null, with
    // `error` naming the file and the element, on the first fault; nothing of it is kept.
    const Package* AddPackage(const engine::Resources& resources, const std::string& path,
                              std::string* error);
    const Package* GetPackage(std::string_view nameOrId) const;
    const std::vector<std::unique_ptr<Package>>& packages() const { return packages_; }

    // An item by address: a component (through the factory) or an image. Null, with a log
    // line, when the address names nothing or the registered class does not fit the item.
    std::shared_ptr<Object> CreateObject(std::string_view url);
    std::shared_ptr<Object> CreateObject(std::string_view package, std::string_view item);
    const ComponentItem* FindComponent(std::string_view url) const;
    const ImageItem* FindImage(std::string_view url) const;

    // The phone-shaped drawing area in pixels; the root's units follow from it.
    void SetScreenSize(int pixelWidth, int pixelHeight);
    Vec2 rootSize() const;
    float scale() const { return scale_; }  // pixels per unit
    // Screen pixels with y up from the bottom (engine input) to root units, and back.
    Vec2 ScreenToRoot(Vec2 screen) const;
    Vec2 RootToScreen(Vec2 rootPoint) const;

    // Step 9 of the frame: this frame's touches, long presses, scrolling lists.
    void Dispatch(const engine::Input& input, float dt);
    // After the world: the whole UI (the renderer's drawn area decides the screen size).
    void Draw(engine::Renderer& renderer);
    // Seconds of dispatch so far (UI time: caret blinks, scroll speeds).
    double time() const { return time_; }

    // Typing, handed over by the app.
    void OnTextInput(std::string_view utf8);
    void OnKey(Key key);
    TextInput* focusedInput() const;
    void SetFocus(TextInput* input);

    // `object` gets Tick(dt) every frame until it returns false.
    void AddTicker(Object& object);
    // Some object still ticks (a list coasting after a flick).
    bool Ticking() const { return !tickers_.empty(); }
    void CancelClick(int finger) { dispatcher_.CancelClick(finger); }
    Object* ObjectUnderFinger(int finger = 0) const { return dispatcher_.ObjectUnderFinger(finger); }

private:
    // The package an address names, and the item part of it.
    const Package* PackageOf(std::string_view url, std::string_view* item) const;

    static inline Context* current_ = nullptr;
    engine::TweenRunner& tweens_;
    Vec2 designSize_;
    Settings settings_;
    Factory factory_;
    engine::GlyphCache metrics_;
    Atlas atlas_;
    Painter painter_;
    std::vector<std::unique_ptr<Package>> packages_;
    std::shared_ptr<Root> root_;
    DragAgent dragAgent_;
    TouchDispatcher dispatcher_;
    std::weak_ptr<Object> focus_;
    std::vector<std::weak_ptr<Object>> tickers_;
    uint64_t prefetchedAt_ = 0;  // the root's show count when the pictures were last prefetched
    Vec2 screenPixels_;
    float scale_ = 1;
    double time_ = 0;
};

}  // namespace uikit
