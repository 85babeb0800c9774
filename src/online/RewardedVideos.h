// The backend's side of a rewarded video: the screen names a reward identifier, the backend
// gives the placement and reward for it, the video plays (AnyThingSDK), its view stages are
// reported, and at its reward the backend grants the items, which are shown, and the
// inventory is reloaded before the screen's callback runs. One flow at a time: a new flow
// takes over the fields of the last.
#pragma once

#include <optional>
#include <string>

#include "online/OnlineCallbacks.h"

class BackendCalls;
class PlayerInventory;
class OnlineDialogs;
class PlayerTelemetry;

class RewardedVideos {
public:
    SdkCallback adFinishCallBack;              // the screen's callback of the current flow
    std::optional<std::string> m_PlacementId;  // none when the backend had no placement
    std::optional<std::string> m_RewardId;

    RewardedVideos(BackendCalls& calls, OnlineDialogs& dialogs, PlayerInventory& inventory,
                   PlayerTelemetry& telemetry)
        : calls_(calls), dialogs_(dialogs), inventory_(inventory), telemetry_(telemetry) {}

    // Plays a rewarded video for the reward identifier `AppId` and claims its reward;
    // `callback(Success)` once the reward was granted and shown, never after a failure or a
    // video closed before its end.
    void GetAdPlacements(const std::string& AppId, SdkCallback callback);
    // Claims the reward of `AppId` without a video.
    void GetAdPlacementsImt(const std::string& AppId, SdkCallback callback);
    // The view stages of the current video; nothing when the backend had no placement.
    void AdReportStart();
    void AdReportOpened();
    void AdReportEnd();
    void AdReportClosed();
    // Claims the reward of the current flow.
    void AdFinishDeal();
    // A reward claim is on its way to the backend.
    bool RewardClaimPending() const { return claimPending_ > 0; }

private:
    // The placement of a flow's backend answer (none when it lists none).
    void TakePlacement(const backend::GetAdPlacementsResult& result);
    void ReportAdActivity(backend::AdActivity activity, const char* successLog);
    // The screen's callback of the current flow, once.
    void FinishAdFlow();

    BackendCalls& calls_;
    OnlineDialogs& dialogs_;
    PlayerInventory& inventory_;
    PlayerTelemetry& telemetry_;
    int claimPending_ = 0;
};
