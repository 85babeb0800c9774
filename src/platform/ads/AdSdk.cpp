/*
 * Checks the app's credentials, passes requests to the video and the banner, and decides which
 * touches belong to an ad. Requests and clock steps only append to a shared outbox; Tick empties
 * it into the delivery thread, where the listeners are called. Touches are tracked per finger from
 * press to release, so an ad keeps a finger that went down on it.
 */
#include "platform/ads/AdSdk.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ads/BannerView.h"
#include "platform/ads/PhoneLayout.h"
#include "platform/ads/VideoPanel.h"
#include "platform/engine/Log.h"

namespace ads {

namespace {

// The unsigned char parameter matters because std::isxdigit is undefined for negative values. An
// empty range counts as all hex, so callers check the length first.
bool AllHex(const std::string& s, size_t from) {
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// An app id: a letter and 13 hexadecimal digits.
bool WellFormedId(const std::string& id) {
    // The length test comes first, so id[0] exists when it is read.
    return id.size() == 14 && std::isalpha(static_cast<unsigned char>(id[0])) && AllHex(id, 1);
}

bool WellFormedKey(const std::string& key) {
    return key.size() == 32 && AllHex(key, 0);
}

}  // namespace

// The banner keeps references to settings_, script_ and outbox_, so these must be declared before
// it and outlive it. A later SetRewardOrder changes the same settings object.
AdSdk::AdSdk(AdSettings settings)
    : settings_(std::move(settings)),
      video_(settings_, script_, outbox_),
      banner_(settings_, script_, outbox_),
      delivery_([this](const AdEvent& e) { listeners_.Dispatch(e); }) {}

AdSdk::~AdSdk() = default;

AdSdk& AdSdk::Main() {
    static AdSdk sdk;
    return sdk;
}

// Never names the key itself: it is a secret of the app.
std::string AdSdk::InitProblem(const std::string& appId, const std::string& appKey) const {
    if (!WellFormedId(appId)) return "the app id is not a valid app id";
    if (!WellFormedKey(appKey)) return "the app key is not a valid app key";
    if (appId != settings_.appId || appKey != settings_.appKey)
        return "the app id and key do not belong to this app";
    return {};
}

void AdSdk::Init(const std::string& appId, const std::string& appKey, InitListener listener) {
    listeners_.SetInit(std::move(listener));
    std::string problem = InitProblem(appId, appKey);
    // The scripted failure is taken even when the credentials are already bad, so it does not
    // linger for the next Init. An empty scripted message gets a default text, because an empty
    // problem means success below.
    if (auto scripted = script_.TakeInitFailure(); scripted && problem.empty())
        problem = scripted->empty() ? "initialisation failed" : *scripted;
    // A failed repeat of Init also clears an earlier success, and later loads are refused again.
    initialised_ = problem.empty();
    if (initialised_)
        outbox_.push_back({AdEventKind::InitSucceeded, {}, {}});
    else
        outbox_.push_back({AdEventKind::InitFailed, {}, {{}, problem}});
}

bool AdSdk::RefusedBeforeInit(AdEventKind failure, const std::string& placementId) {
    if (initialised_) return false;
    outbox_.push_back(
        {failure, placementId, {errors::kNotInitialised, "the ad network is not initialised"}});
    return true;
}

void AdSdk::LoadVideo(const std::string& placementId) {
    if (RefusedBeforeInit(AdEventKind::VideoLoadFailed, placementId)) return;
    video_.Load(placementId);
}

// False after a failed Init, whatever the video holds.
bool AdSdk::IsVideoReady(const std::string& placementId) const {
    return initialised_ && video_.IsReady(placementId);
}

void AdSdk::ShowVideo(const std::string& placementId) {
    if (RefusedBeforeInit(AdEventKind::VideoPlayFailed, placementId)) return;
    video_.Show(placementId);
}

void AdSdk::LoadBanner(const std::string& placementId, const BannerRequest& request) {
    if (RefusedBeforeInit(AdEventKind::BannerLoadFailed, placementId)) return;
    banner_.Load(placementId, request);
}

// Needs no refusal of its own: only a successful Init lets a load through, and the banner ignores
// a show without a loaded fill, queuing no event.
void AdSdk::ShowBanner(const std::string& placementId, BannerPosition position) {
    banner_.Show(placementId, position);
}

std::string AdSdk::BannerStatus(const std::string& placementId) const {
    return banner_.Status(placementId);
}

std::string AdSdk::BannerValidCaches(const std::string& placementId) const {
    return banner_.ValidCaches(placementId);
}

void AdSdk::ScriptNoFill() {
    script_.SetNoFill();
    video_.DropCache();
}

void AdSdk::Tick(float seconds) {
    // A NaN, infinite or negative step counts as zero: the clock stands still, but events already
    // queued still go out.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    video_.Advance(seconds);
    banner_.Advance(seconds);
    if (outbox_.empty()) return;
    // Logging comes before the hand-over, which may leave the outbox without its events.
    if (debugLog_)
        for (const AdEvent& e : outbox_)
            engine::Log::Info(std::string("ads: ") + AdEventName(e.kind) + " " + e.placementId +
                              (e.error.code.empty() ? "" : " " + e.error.code));
    delivery_.Post(std::move(outbox_));
    // A moved-from vector has unspecified contents; clearing it ensures no event is posted twice.
    outbox_.clear();
}

void AdSdk::Draw(engine::Renderer& renderer, engine::Rect area) {
    // The banner goes first so that the video panel covers it; Target tests them in the opposite
    // order, topmost first.
    if (banner_.shown()) DrawBanner(renderer, area, banner_);
    if (video_.showing()) DrawVideoPanel(renderer, area, video_);
}

AdSdk::Owner AdSdk::Target(engine::Vec2 point, engine::Rect area) const {
    if (video_.showing()) {
        switch (HitVideoPanel(point, area)) {
            case PanelTarget::CloseButton:
                return Owner::VideoClose;
            case PanelTarget::Clip:
                return Owner::VideoClip;
            case PanelTarget::None:
                // A point beside the panel's targets still belongs to the video, so neither the
                // banner nor the game gets a new press beneath it.
                return Owner::VideoOther;
        }
    }
    if (banner_.shown()) {
        switch (HitBanner(point, area, banner_)) {
            case BannerTarget::CloseButton:
                return Owner::BannerClose;
            case BannerTarget::Body:
                return Owner::BannerBody;
            case BannerTarget::None:
                break;
        }
    }
    return Owner::Game;
}

// A tap acts when the finger comes up over what it went down on, as with a button.
void AdSdk::Release(Owner owner, Owner over) {
    // A press on the close button released over the clip does nothing. The same holds if the
    // banner was hidden in between, since the point then belongs to the game.
    if (owner != over) return;
    switch (owner) {
        case Owner::VideoClose:
            video_.Close();
            break;
        case Owner::VideoClip:
            video_.Click();
            break;
        case Owner::BannerClose:
            banner_.TapCloseButton();
            break;
        case Owner::BannerBody:
            banner_.Click();
            break;
        case Owner::Game:
        case Owner::VideoOther:
            break;
    }
}

bool AdSdk::HandleTouch(const engine::Touch& touch, engine::Rect area) {
    // Flips y from up to down. With area.y = 100 and area.h = 2340, a touch at y = 40 becomes
    // 2400, which is 40 above the bottom edge at 2440.
    const engine::Vec2 point{touch.position.x, area.y + area.h - touch.position.y};
    auto press = std::find_if(presses_.begin(), presses_.end(),
                              [&](const Press& p) { return p.fingerId == touch.fingerId; });
    switch (touch.phase) {
        case engine::TouchPhase::Began: {
            const Owner owner = Target(point, area);
            // A finger still listed gets its owner replaced, keeping one entry per finger.
            if (press != presses_.end())
                press->owner = owner;
            else
                presses_.push_back({touch.fingerId, owner});
            return owner != Owner::Game;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            // An ad's finger stays with the ad even after the ad has gone. Moves of other fingers
            // are withheld from the game only while a video shows.
            if (press != presses_.end() && press->owner != Owner::Game) return true;
            return video_.showing();
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled: {
            if (press == presses_.end()) return false;
            // Copied first, because erasing the entry invalidates `press`.
            const Owner owner = press->owner;
            presses_.erase(press);
            // The game receives the end of a press it saw begin, even under a video; otherwise it
            // would think the finger was still down.
            if (owner == Owner::Game) return false;
            // A cancelled touch is swallowed like an ended one but triggers nothing.
            if (touch.phase == engine::TouchPhase::Ended) Release(owner, Target(point, area));
            return true;
        }
    }
    return false;
}

}  // namespace ads
