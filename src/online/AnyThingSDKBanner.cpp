#include "online/AnyThingSDKBanner.h"

void AnyThingSDKBanner::Awake() {
    instance = this;
}

void AnyThingSDKBanner::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AnyThingSDKBanner::reshowBannerAd() {
    calls.push_back("reshowBannerAd");
    shown = true;
}

void AnyThingSDKBanner::hideBannerAd() {
    calls.push_back("hideBannerAd");
    shown = false;
}
