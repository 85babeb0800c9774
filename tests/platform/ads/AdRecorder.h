// Listeners that write down every event they get, with the thread it came on.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdListeners.h"

namespace ads {

// The handlers it gives out hold a pointer to it, so it must outlive whatever they are registered
// with. They may run on another thread than the test's, so access to the list goes through the
// mutex.
class AdRecorder {
public:
    // The error stays empty for events that are not failures, and the placement id for both init
    // results.
    struct Entry {
        std::string name;
        std::string placementId;
        AdError error;
        std::thread::id thread;
    };

    InitListener Init() {
        return {[this] { Add("InitSucceeded", {}, {}); },
                [this](const std::string& message) {
                    // An init failure comes with a message alone, so the error code is left empty.
                    Add("InitFailed", {}, {{}, message});
                }};
    }
    VideoListener Video() {
        // The handlers are matched by position, so this order must follow the fields of
        // VideoListener.
        return {On("VideoLoaded"),   Fail("VideoLoadFailed"), On("VideoStarted"),
                On("VideoEnded"),    Fail("VideoPlayFailed"), On("VideoClicked"),
                On("VideoRewarded"), On("VideoClosed")};
    }
    BannerListener Banner() {
        return {On("BannerLoaded"),
                Fail("BannerLoadFailed"),
                On("BannerRefreshed"),
                Fail("BannerRefreshFailed"),
                On("BannerClicked"),
                On("BannerClosed"),
                On("BannerCloseButtonTapped"),
                On("BannerImpression"),
                On("BannerSourceAttempt"),
                On("BannerSourceFilled"),
                Fail("BannerSourceFailed"),
                On("BannerBiddingAttempt"),
                On("BannerBiddingFilled"),
                Fail("BannerBiddingFailed")};
    }

    // Everything recorded since the last call.
    std::vector<Entry> TakeEntries() {
        std::lock_guard lock(mutex_);
        // Swaps in an empty list under the lock, so an event arriving meanwhile lands in this
        // batch or the next.
        return std::exchange(entries_, {});
    }
    // Empties the record too: use TakeEntries when errors or threads matter.
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        for (const Entry& e : TakeEntries()) names.push_back(e.name);
        return names;
    }

private:
    PlacementHandler On(std::string name) {
        // The name is copied, since the parameter is gone when the handler runs.
        return [this, name](const std::string& p) { Add(name, p, {}); };
    }
    FailureHandler Fail(std::string name) {
        return [this, name](const std::string& p, const AdError& e) { Add(name, p, e); };
    }
    void Add(const std::string& name, const std::string& p, const AdError& e) {
        std::lock_guard lock(mutex_);
        // Runs inside the handler, so this is the delivering thread's id.
        entries_.push_back({name, p, e, std::this_thread::get_id()});
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace ads
