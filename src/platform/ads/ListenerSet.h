// The listeners currently hung on the ad layer, and the dispatch of one event to them.
// Setting a listener waits for a handler that is running on the delivery thread to return,
// so a component that clears its listeners before it dies is never called afterwards.
#pragma once

#include <mutex>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdListeners.h"

namespace ads {

class ListenerSet {
public:
    void SetInit(InitListener listener);
    void SetVideo(VideoListener listener);
    void SetBanner(BannerListener listener);

    // Delivery thread: calls the handler of the event's kind, if one is set.
    void Dispatch(const AdEvent& event);

private:
    // Recursive: a handler may set listeners itself.
    std::recursive_mutex mutex_;
    InitListener init_;
    VideoListener video_;
    BannerListener banner_;
};

}  // namespace ads
