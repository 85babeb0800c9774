/*
 * Reports failed backend calls to the log, the telemetry and the player, and shows the service's
 * repair notice. Send calls ShowServiceNotice around the handlers, while PlayFabErrorCommon is
 * called by the error handlers themselves.
 */
#include "online/BackendCalls.h"

#include "game/Config.h"
#include "online/OnlineDialogs.h"
#include "platform/engine/Log.h"

using engine::Log;

void BackendCalls::PlayFabErrorCommon(const backend::BackendError& error, bool showConform, bool setLoadingFalse) {
    const std::string report = error.GenerateErrorReport();
    Log::Warning("========Something went wrong with your API call.  :(");
    Log::Warning("=" + report);
    Log::Warning("========PlayFabError Finish=========================");
    if (errorEvent) errorEvent(Config::playfabError + report);
    if (showConform) dialogs_.ShowMessage(Config::playfabError + report, {}, false);
    if (setLoadingFalse) dialogs_.SetLoading(false);
}

void BackendCalls::ShowServiceNotice() {
    if (!client) return;
    // An empty result means there is nothing to tell, and no dialog opens.
    if (auto notice = client->TakeDamagedDatabaseNotice())
        dialogs_.ShowMessage(Config::playfabError + *notice, {}, false);
}
