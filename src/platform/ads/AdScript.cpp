/*
 * Hands out each scripted entry once, resetting it in the same call; with no video entry, the
 * default script leaves the outcome to the player.
 */
#include "platform/ads/AdScript.h"

#include <utility>

namespace ads {

VideoScript AdScript::TakeVideo() {
    VideoScript s = video_.value_or(VideoScript{});
    video_.reset();
    return s;
}

bool AdScript::TakeNoFill() {
    return std::exchange(noFill_, false);
}

std::optional<std::string> AdScript::TakeInitFailure() {
    return std::exchange(initFailure_, std::nullopt);
}

bool AdScript::TakeBannerFailure() {
    return std::exchange(bannerFails_, false);
}

}  // namespace ads
