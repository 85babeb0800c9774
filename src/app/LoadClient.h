// One simulated player's way to a server: the game's requests as JSON over HTTP, through the
// transport and codec the game's own client uses, each one timed into a LoadReport.
//
// A request that got no answer (no connection, a time-out) or a "try again later" is sent
// again after a pause, as a player sends it again after the error dialog, with the same
// request id: a change the server did before its answer was lost is answered from the server's
// record and not done twice. A session the server no longer knows (it restarted) is logged in
// again. With `outages` set (the server is being killed and restarted), those failures are
// expected; otherwise each counts as an error. Other refusals are errors and are not retried.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/LoadReport.h"
#include "platform/backend/HttpTransport.h"
#include "platform/backend/RandomId.h"
#include "platform/backend/RecordJson.h"

class LoadClient {
public:
    struct Options {
        net::ServerUrl server;
        std::string url;
        bool outages = false;
        std::chrono::seconds retryFor{120};  // how long a request is sent again before it fails
    };

    LoadClient(const Options& options, std::string customId);
    void ReportTo(LoadReport& report) { report_ = &report; }

    // Logs the player in (making the account the first time); the result of the first login.
    std::optional<backend::LoginResult> LogIn();

    // Sends `request` (with a fresh request id when it changes something) until it is answered
    // or refused; the result, or none after a refusal (reported).
    template <class Result, class Request>
    std::optional<Result> Call(backend::Operation op, Request request) {
        if constexpr (requires { request.RequestId; }) request.RequestId = backend::RandomHex(16);
        const backend::Json body = backend::ToJson(request);
        std::optional<backend::Json> data = Send(op, body);
        if (!data) return std::nullopt;
        backend::Outcome<Result> decoded = backend::FromJson<Result>(*data);
        if (!decoded.ok()) {
            report_->Failed(op, false, "the answer did not decode: " + decoded.error->ErrorMessage);
            return std::nullopt;
        }
        return std::move(decoded.result);
    }

private:
    // The answer's data; none after a refusal or when the retries ran out (reported).
    std::optional<backend::Json> Send(backend::Operation op, const backend::Json& body);
    // A failure a player goes past by trying again (true), after logging in again if need be.
    bool TryAgain(backend::Operation op, const backend::BackendError& error);

    Options options_;
    std::string customId_;
    backend::HttpTransport transport_;
    std::string ticket_;
    bool outageSinceLogin_ = false;  // a failure to reach the server since the last login
    LoadReport* report_ = nullptr;
};
