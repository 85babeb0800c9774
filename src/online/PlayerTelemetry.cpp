/*
 * Reports player events and statistics to the backend without telling the caller whether a report
 * arrived. Events take their bodies from PlayerEventBody and, except for error reports, pass
 * through WriteEvent; statistics pass through CountStatistic. Each of the two groups has a switch
 * that drops its calls while off. Journey steps are filtered further by isFirstLogin, which the
 * login code sets, and by lastStep, which GameStepEvent moves forward.
 */
#include "online/PlayerTelemetry.h"

#include <utility>

#include "online/AnyThingSDK.h"
#include "online/BackendCalls.h"
#include "online/GameLinks.h"
#include "online/PlayerEventBody.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

using backend::BackendClient;
using backend::BackendError;
using engine::Log;

PlayerTelemetry::PlayerTelemetry(BackendCalls& calls, const GameLinks& links) : calls_(calls), links_(links) {
    // Both switches start off, so nothing is sent until they are turned on.
    enableWritePlayerEvent = false;
    enableUpdatePlayerStatistics = false;
}

void PlayerTelemetry::WriteEvent(const char* name, nlohmann::ordered_json body, const char* successLog) {
    if (!enableWritePlayerEvent) return;
    // successLog is captured as a bare pointer and read when the reply comes, so the text has to
    // outlive this call; the string literals passed in this class do.
    calls_.Send(&BackendClient::WritePlayerEvent, backend::WritePlayerEventRequest{name, std::move(body)},
                [successLog](const backend::WriteEventResponse&) { Log::Info(successLog); },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, false, false); });
}

void PlayerTelemetry::CountStatistic(const char* name, int32_t value, const char* successLog) {
    if (!enableUpdatePlayerStatistics) return;
    backend::UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({name, value});
    calls_.Send(&BackendClient::UpdatePlayerStatistics, std::move(request),
                [successLog](const backend::UpdatePlayerStatisticsResult&) { Log::Info(successLog); },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, false, false); });
}

PlayerEventBody::Version PlayerTelemetry::TuningVersion() const {
    const GameLinks::Tuning& t = links_.tuning;
    // A tuning value that is not present is reported as 0 or an empty text instead of holding the
    // event back.
    return {t.versionCode ? *t.versionCode : 0, t.versionConfig ? *t.versionConfig : std::string()};
}

void PlayerTelemetry::GameInitEvent() {
    WriteEvent("VORNE_GAME_INIT",
               PlayerEventBody::GameInit(engine::Application::identifier(), links_.Version(), links_.Channel(),
                                         AnyThingSDK::mPlacementId_rewardvideo_all),
               "@GameInitEvent Success");
}

void PlayerTelemetry::GameStartEvent(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen) {
    WriteEvent("VORNE_GAME_START", PlayerEventBody::GameStart(goodsInfo, isDaily, isZen), "@GameStartEvent Success");
}

void PlayerTelemetry::GameEndEvent(const GameFigures& game) {
    // WriteEvent tests the same switch, but its arguments are built before it is entered;
    // returning here spares building the whole body, combo maps included, for an event that would
    // be dropped.
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_GAME_END", PlayerEventBody::GameEnd(game, TuningVersion()), "@GameEndEvent Success");
}

void PlayerTelemetry::GameSaveEvent(const GameFigures& game) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_GAME_SAVE", PlayerEventBody::GameSave(game, TuningVersion()), "@GameSaveEvent Success");
}

void PlayerTelemetry::GameLoadEvent(const GameFigures& game) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_GAME_LOAD", PlayerEventBody::GameLoad(game, TuningVersion()), "@GameLoadEvent Success");
}

void PlayerTelemetry::GameRebirthEvent() {
    WriteEvent("VORNE_GAME_REBIRTH", PlayerEventBody::GameRebirth(), "@GameRebirthEvent Success");
}

void PlayerTelemetry::GameCheatEvent(const GameFigures& game) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_CHEAT", PlayerEventBody::GameCheat(game, TuningVersion()), "");
}

void PlayerTelemetry::GameStepEvent(Config::EventStep step, Config::EventStep min) {
    // Returns before lastStep is touched, so a step dropped here does not count as reached.
    if (!enableWritePlayerEvent || !isFirstLogin) return;
    // InitEnd passes this test even when it was sent before, and then sets lastStep back to the
    // start of the journey. After it, OldUser with InitEnd as `min` is sent and lastStep becomes
    // OldUser; a second OldUser stops here, since lastStep >= step.
    if (step != Config::EventStep::InitEnd && lastStep >= step) return;  // once each, in order
    if (lastStep < min) return;  // a step of a later stage of the journey
    lastStep = step;
    WriteEvent("VORNE_STEP", PlayerEventBody::GameStep(links_.Channel(), links_.Version(), step),
               "@GameStepEvent Success");
}

void PlayerTelemetry::GameErrorEvent(const std::string& error) {
    if (!enableWritePlayerEvent) return;
    // Sent directly with an empty failure handler, so a failed error report is not passed to
    // PlayFabErrorCommon as it would be from WriteEvent.
    calls_.Send(&BackendClient::WritePlayerEvent,
                backend::WritePlayerEventRequest{"VORNE_ERROR", PlayerEventBody::GameError(error)},
                [](const backend::WriteEventResponse&) { Log::Info("@GameErrorEvent Success"); }, {});
}

void PlayerTelemetry::PlayeAdEvent(const std::string& ADId) {
    WriteEvent("VORNE_AD", PlayerEventBody::PlayeAd(links_.Channel(), links_.Version(), ADId), "@PlayeAdEvent Success");
}

void PlayerTelemetry::CountPlayTimesStart() {
    CountStatistic("count_play_times_start", 1, "Successfully submitted count_play_times_start");
}
void PlayerTelemetry::CountPlayTimes() {
    CountStatistic("count_play_times_end", 1, "Successfully submitted count_play_times_end");
}
// Sends the seconds it is given, where the other counters send 1; no running total is kept here.
void PlayerTelemetry::CountPlayDuration(int sec) {
    CountStatistic("count_play_duration", sec, "Successfully count play duration");
}
void PlayerTelemetry::CountAdTimes() { CountStatistic("count_ad_times", 1, "Successfully submitted count_ad_times"); }
void PlayerTelemetry::CountAdFinish() {
    CountStatistic("count_ad_finish_times", 1, "Successfully submitted count_ad_finish_times");
}
