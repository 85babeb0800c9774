/*
 * Holds what one running UI shares: packages, atlas, root, focus, tickers and the mapping between
 * screen pixels and root units. Dispatch takes a frame's input, converts the touches for the
 * dispatcher and then steps the tickers; Draw follows the renderer's size and paints the root.
 * Objects are made from URLs by finding the package, then the item, and handing it to Builder.
 * Text and keys do not pass through the dispatcher but go straight to the focused input, which is
 * held weakly.
 */
#include "platform/uikit/Context.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/uikit/Builder.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/PackageLoader.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/Url.h"

namespace uikit {

Context::Context(engine::TweenRunner& tweens, const ContextOptions& options)
    : tweens_(tweens),
      designSize_(options.designSize),
      metrics_(nullptr, options.fontPath.empty() ? engine::Renderer::FindFont() : options.fontPath,
               engine::Renderer::FindFallbackFonts()),
      painter_(atlas_),
      root_(std::make_shared<Root>(*this)),
      dragAgent_(*this),
      dispatcher_(*root_, settings_) {
    current_ = this;
    root_->SetSize(designSize_);
    screenPixels_ = designSize_;
}

Context::~Context() {
    dragAgent_.StopDrag();
    root_->CloseModalWait();
    root_->HidePopup();
    // Windows are left on the root: their owners may still hold them, and the root with it.
    root_->context_ = nullptr;
    // A context made after this one stays current.
    if (current_ == this) current_ = nullptr;
}

const Package* Context::AddPackage(const engine::Resources& resources, const std::string& path,
                                   std::string* error) {
    PackageLoader loader(resources, packages_);
    std::unique_ptr<Package> package = loader.Load(path, error);
    if (!package) return nullptr;
    // Checked whole: only now do its pictures join the atlas (each placed on a page and
    // decoded when it is first drawn).
    std::vector<engine::CheckedPng>& pictures = loader.pictures();
    // images[i] and pictures[i] are the same picture, so the loader must keep both in one order.
    for (size_t i = 0; i < pictures.size(); ++i)
        package->images[i].atlasImage = atlas_.AddPng(std::move(pictures[i]));
    packages_.push_back(std::move(package));
    return packages_.back().get();
}

const Package* Context::GetPackage(std::string_view nameOrId) const {
    for (const auto& p : packages_)
        if (p->name == nameOrId || p->id == nameOrId) return p.get();
    return nullptr;
}

// Writes *item as soon as the URL parses, even when no package matches, so it counts only with a
// non-null result.
const Package* Context::PackageOf(std::string_view url, std::string_view* item) const {
    const auto parsed = Url::Parse(url);
    if (!parsed) return nullptr;
    *item = parsed->item;
    for (const auto& p : packages_)
        if ((parsed->byId ? p->id : p->name) == parsed->package) return p.get();
    return nullptr;
}

const ComponentItem* Context::FindComponent(std::string_view url) const {
    std::string_view item;
    const Package* p = PackageOf(url, &item);
    return p ? p->FindComponent(item) : nullptr;
}

const ImageItem* Context::FindImage(std::string_view url) const {
    std::string_view item;
    const Package* p = PackageOf(url, &item);
    return p ? p->FindImage(item) : nullptr;
}

std::shared_ptr<Object> Context::CreateObject(std::string_view url) {
    // Components come first, so one wins over an image the same URL would match. Builder logs its
    // own failures.
    if (const ComponentItem* item = FindComponent(url)) return Builder(factory_).Build(*item);
    if (const ImageItem* image = FindImage(url)) return Builder::BuildImage(*image);
    engine::Log::Error("UI: no package item at " + std::string(url));
    return nullptr;
}

std::shared_ptr<Object> Context::CreateObject(std::string_view package, std::string_view item) {
    return CreateObject("ui://" + std::string(package) + "/" + std::string(item));
}

void Context::SetScreenSize(int pixelWidth, int pixelHeight) {
    // A zero size would make scale_ zero, and the conversions divide by it.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    const Vec2 pixels{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    if (pixels == screenPixels_) return;
    screenPixels_ = pixels;
    // The smaller ratio keeps the whole design size visible, and the other side gains room. A
    // design of 1000 by 500 on 2000 by 1500 pixels gives min(2, 3) = 2 and a root of 1000 by 750.
    scale_ = std::min(pixels.x / designSize_.x, pixels.y / designSize_.y);
    root_->SetSize(pixels.x / scale_, pixels.y / scale_);
    root_->OnResized();
}

Vec2 Context::rootSize() const {
    return root_->size();
}

// Screen y counts from the bottom and root y from the top. At scale 2 and 1500 pixels high, a
// screen y of 100 becomes (1500 - 100) / 2 = 700; RootToScreen turns it back.
Vec2 Context::ScreenToRoot(Vec2 screen) const {
    return {screen.x / scale_, (screenPixels_.y - screen.y) / scale_};
}

Vec2 Context::RootToScreen(Vec2 p) const {
    return {p.x * scale_, screenPixels_.y - p.y * scale_};
}

void Context::Dispatch(const engine::Input& input, float dt) {
    time_ += dt;
    for (const engine::Touch& t : input.touches()) {
        const Vec2 p = ScreenToRoot(t.position);
        switch (t.phase) {
            case engine::TouchPhase::Began: dispatcher_.Begin(t.fingerId, p, time_); break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary: dispatcher_.Move(t.fingerId, p); break;
            case engine::TouchPhase::Ended: dispatcher_.End(t.fingerId, p, false); break;
            case engine::TouchPhase::Cancelled: dispatcher_.End(t.fingerId, p, true); break;
        }
    }
    // Once a frame, after its touches and also when there were none.
    dispatcher_.Update(time_);
    // Index loop: a ticker may add tickers.
    for (size_t i = 0; i < tickers_.size();) {
        const auto o = tickers_[i].lock();
        if (o && o->Tick(dt)) {
            ++i;
            continue;
        }
        // The last ticker takes the freed place and i stays, so it is ticked in this pass too; the
        // order of tickers is not kept.
        tickers_[i] = std::move(tickers_.back());
        tickers_.pop_back();
    }
}

// Held weakly: a destroyed object drops out at the next Dispatch.
void Context::AddTicker(Object& object) {
    tickers_.push_back(object.weak_from_this());
}

namespace {

// The pictures of what is shown under `object`, as atlas numbers.
void ShownPictures(const Object& object, std::vector<int>& out) {
    // A hidden object leaves out all below it.
    if (!object.shown()) return;
    if (const auto* image = dynamic_cast<const Image*>(&object); image && image->item)
        out.push_back(image->item->atlasImage);
    if (const auto* loader = dynamic_cast<const Loader*>(&object); loader && loader->image())
        out.push_back(loader->image()->atlasImage);
    if (const auto* component = dynamic_cast<const Component*>(&object))
        for (const auto& child : component->children()) ShownPictures(*child, out);
}

}  // namespace

void Context::Draw(engine::Renderer& renderer) {
    SetScreenSize(renderer.width(), renderer.height());
    // A window or popup came up: the pictures of the screen not drawn before are decoded
    // together on worker threads, rather than one by one as the painter meets them.
    if (root_->showCount() != prefetchedAt_) {
        prefetchedAt_ = root_->showCount();
        std::vector<int> pictures;
        ShownPictures(*root_, pictures);
        for (const auto& popup : root_->popups()) ShownPictures(*popup, pictures);
        atlas_.Prefetch(pictures);
    }
    painter_.Paint(renderer, *root_, Matrix::Scale({scale_, scale_}), time_);
}

TextInput* Context::focusedInput() const {
    // SetFocus fills focus_ from a TextInput, which is what makes the static cast hold.
    return static_cast<TextInput*>(focus_.lock().get());
}

void Context::SetFocus(TextInput* input) {
    // Kept alive until told: its handler may destroy it.
    const std::shared_ptr<Object> was = focus_.lock();
    // The new focus is in place before FocusLost runs, so a handler that asks sees it.
    focus_ = input ? input->weak_from_this() : std::weak_ptr<Object>();
    if (was && was.get() != input) static_cast<TextInput*>(was.get())->FocusLost();
}

void Context::OnTextInput(std::string_view utf8) {
    // Text for a focused input that is not shown is dropped.
    if (TextInput* input = focusedInput(); input && input->IsShownOnStage()) input->InsertText(utf8);
}

void Context::OnKey(Key key) {
    TextInput* input = focusedInput();
    if (!input) return;
    switch (key) {
        case Key::Backspace: input->DeleteBackward(); break;
        case Key::Enter:
        case Key::Escape: input->Blur(); break;
    }
}

}  // namespace uikit
