/*
 * Runs the backend calls of a reward flow, from looking up the placement to handing out the items.
 * GetAdPlacements passes on to the ad SDK once the placement is stored, while GetAdPlacementsImt
 * goes straight to AdFinishDeal. Both leave the callback and the two identifiers in fields that
 * the reports and the claim read later. m_RewardId is the gate: without it nothing is reported or
 * claimed.
 */
#include "online/RewardedVideos.h"

#include <utility>
#include <vector>

#include "online/AnyThingSDK.h"
#include "online/BackendCalls.h"
#include "online/PlayerInventory.h"
#include "online/OnlineDialogs.h"
#include "online/PlayerTelemetry.h"
#include "platform/engine/Log.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

// Both identifiers are set or cleared together, so an empty answer cannot leave those of an
// earlier flow to be claimed. Of several placements the first is used.
void RewardedVideos::TakePlacement(const backend::GetAdPlacementsResult& result) {
    if (result.AdPlacements.empty()) {
        m_PlacementId.reset();
        m_RewardId.reset();
        return;
    }
    m_PlacementId = result.AdPlacements.front().PlacementId;
    m_RewardId = result.AdPlacements.front().RewardId;
}

void RewardedVideos::GetAdPlacements(const std::string& AppId, SdkCallback callback) {
    // Without an SDK instance the flow does not begin: the new callback is dropped and the fields
    // of the last flow stay as they were.
    if (!AnyThingSDK::instance) {
        dialogs_.ShowMessage(Config::adErrorInit, {}, false);
        dialogs_.SetLoading(false);
        return;
    }
    adFinishCallBack = std::move(callback);
    dialogs_.SetLoading(true);
    calls_.Send(&BackendClient::GetAdPlacements, backend::GetAdPlacementsRequest{AppId},
                [this](const backend::GetAdPlacementsResult& r) {
                    Log::Info("======#PlayFab GetAdPlacements");
                    TakePlacement(r);
                    // The instance is tested again because the answer may come after it has gone.
                    if (AnyThingSDK::instance) AnyThingSDK::instance->tryPlayAd();
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
    telemetry_.PlayeAdEvent(AppId);
}

void RewardedVideos::GetAdPlacementsImt(const std::string& AppId, SdkCallback callback) {
    adFinishCallBack = std::move(callback);
    dialogs_.SetLoading(true);
    calls_.Send(&BackendClient::GetAdPlacements, backend::GetAdPlacementsRequest{AppId},
                [this](const backend::GetAdPlacementsResult& r) {
                    Log::Info("======#PlayFab GetAdPlacementsImt");
                    TakePlacement(r);
                    // Without a placement nothing is claimed and no close of a video follows: the
                    // loading indicator ends here, or it would stay over the screen.
                    if (!m_RewardId) dialogs_.SetLoading(false);
                    // This must follow TakePlacement, since the claim reads the identifiers stored
                    // there.
                    AdFinishDeal();
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
    telemetry_.PlayeAdEvent(AppId);
}

// successLog is kept as a bare pointer until the answer arrives, so it must outlive the request,
// as string literals do.
void RewardedVideos::ReportAdActivity(backend::AdActivity activity, const char* successLog) {
    if (!m_RewardId) return;
    calls_.Send(&BackendClient::ReportAdActivity,
                backend::ReportAdActivityRequest{m_PlacementId.value_or(""), *m_RewardId, activity},
                [successLog](const backend::ReportAdActivityResult&) { Log::Info(successLog); },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}

void RewardedVideos::AdReportStart() {
    ReportAdActivity(backend::AdActivity::Start, "======#PlayFab ReportAdActivity Start");
}
void RewardedVideos::AdReportOpened() {
    ReportAdActivity(backend::AdActivity::Opened, "======#PlayFab ReportAdActivity Opened");
}
void RewardedVideos::AdReportEnd() { ReportAdActivity(backend::AdActivity::End, "======#PlayFab ReportAdActivity End"); }
void RewardedVideos::AdReportClosed() {
    ReportAdActivity(backend::AdActivity::Closed, "======#PlayFab ReportAdActivity Closed");
}

void RewardedVideos::FinishAdFlow() {
    // The field is emptied before the call, so a callback that starts a new flow does not have its
    // own callback wiped afterwards.
    SdkCallback done = std::move(adFinishCallBack);
    adFinishCallBack = nullptr;
    if (done) done(Code::Success);
}

void RewardedVideos::AdFinishDeal() {
    if (!m_RewardId) {
        FinishAdFlow();
        return;
    }
    // Counted up before sending and down once in either answer, so with two claims under way the
    // first answer leaves 1 and RewardClaimPending stays true.
    ++claimPending_;
    calls_.Send(
        &BackendClient::RewardAdActivity, backend::RewardAdActivityRequest{m_PlacementId.value_or(""), *m_RewardId},
        [this](const backend::RewardAdActivityResult& r) {
            --claimPending_;
            Log::Info("======#PlayFab RewardAd End");
            inventory_.player.AddItemByReward(r.RewardResults);
            dialogs_.SetLoading(false);
            std::vector<GoodsInfo> shown;
            // Items whose identifier ItemIdOf does not know are left off the screen; the whole
            // result has already gone to AddItemByReward above.
            for (const backend::ItemInstance& item : r.RewardResults.GrantedItems)
                if (const auto id = PlayerData::ItemIdOf(item.ItemId)) shown.push_back(GoodsInfo{*id, 1, std::nullopt});
            // With nothing to show, the callback runs at once and the inventory is not reloaded.
            if (shown.empty()) {
                FinishAdFlow();
                return;
            }
            // The screen's callback follows the reward screen and the inventory reload.
            dialogs_.ShowGoods(shown, calls_.Guard([this] {
                inventory_.GetCharacterInventory([this](Code) { FinishAdFlow(); });
            }));
        },
        [this](const BackendError& e) {
            // The count drops here too, or RewardClaimPending would stay true after a failure. The
            // screen's callback is not run.
            --claimPending_;
            calls_.PlayFabErrorCommon(e, true, true);
        });
}
