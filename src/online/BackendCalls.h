// How the online classes call the backend. Send hands one request to the backend client with
// a result handler and an error handler; both run on the main thread, never after the facade
// that owns this is gone. The service's notice of a file it repaired is told once, with the
// first answer after it: before a result is handled (its handler may open the next dialog,
// which must stay up), after an error is handled (the notice explains that error, and its
// message would cover the notice). A failed call is handled by PlayFabErrorCommon:
// three warning lines, the error telemetry, and as the operation asks, the error dialog and
// the loading indicator hidden.
//
// Without a backend client (a scene built to test the game alone) nothing is sent, and the
// handlers never run.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/backend/BackendClient.h"
#include "platform/engine/LifeGuard.h"

class OnlineDialogs;

class BackendCalls {
public:
    explicit BackendCalls(OnlineDialogs& dialogs) : dialogs_(dialogs) {}

    // Set by whoever builds the scene; may stay null.
    backend::BackendClient* client = nullptr;
    // The error telemetry of a failed call (the telemetry sets it).
    std::function<void(const std::string& error)> errorEvent;

    template <class Request, class Result>
    void Send(void (backend::BackendClient::*call)(Request, std::function<void(const Result&)>,
                                                   std::function<void(const backend::BackendError&)>),
              std::type_identity_t<Request> request, std::type_identity_t<std::function<void(const Result&)>> onResult,
              std::type_identity_t<std::function<void(const backend::BackendError&)>> onError);

    void PlayFabErrorCommon(const backend::BackendError& error, bool showConform, bool setLoadingFalse);
    // The service replaced a damaged or missing file: the message, once.
    void ShowServiceNotice();
    // Requests sent and not yet answered.
    int pending() const { return pending_; }
    // `f` wrapped so that it does nothing once the owner is gone.
    template <class F>
    auto Guard(F f) const {
        return life_.Wrap(std::move(f));
    }

private:
    OnlineDialogs& dialogs_;
    int pending_ = 0;
    engine::LifeGuard life_;
};

template <class Request, class Result>
void BackendCalls::Send(void (backend::BackendClient::*call)(Request, std::function<void(const Result&)>,
                                                             std::function<void(const backend::BackendError&)>),
                        std::type_identity_t<Request> request,
                        std::type_identity_t<std::function<void(const Result&)>> onResult,
                        std::type_identity_t<std::function<void(const backend::BackendError&)>> onError) {
    if (!client) return;
    ++pending_;
    (client->*call)(std::move(request),
                    Guard([this, onResult = std::move(onResult)](const Result& result) {
                        --pending_;
                        ShowServiceNotice();
                        if (onResult) onResult(result);
                    }),
                    Guard([this, onError = std::move(onError)](const backend::BackendError& error) {
                        --pending_;
                        if (onError) onError(error);
                        ShowServiceNotice();
                    }));
}
