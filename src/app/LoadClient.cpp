/*
 * Runs a request through the transport in a loop until it is answered, refused or out of time.
 * Call hands the encoded body to Send, and Send asks TryAgain after each failure whether another
 * attempt makes sense. LogIn goes through the same loop and leaves the session ticket that later
 * attempts read. ReportTo has to come before the first request, since report_ starts null and each
 * attempt is written to it.
 */
#include "app/LoadClient.h"

#include "build_settings.h"

namespace {

using backend::ErrorCode;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

LoadClient::LoadClient(const Options& options, std::string customId)
    : options_(options), customId_(std::move(customId)), transport_(options.server, options.url, "") {}

std::optional<backend::LoginResult> LoadClient::LogIn() {
    ticket_.clear();
    const backend::LoginWithCustomIDRequest request{build_settings::kBackendTitleId, customId_, true, true};
    std::optional<backend::LoginResult> login = Call<backend::LoginResult>(backend::Operation::LoginWithCustomID, request);
    if (login) {
        ticket_ = login->SessionTicket;
        outageSinceLogin_ = false;
    }
    return login;
}

std::optional<backend::Json> LoadClient::Send(backend::Operation op, const backend::Json& body) {
    const Clock::time_point giveUp = Clock::now() + options_.retryFor;
    auto pause = std::chrono::milliseconds(100);
    for (;;) {
        const Clock::time_point start = Clock::now();
        // ticket_ is read anew on each round, so an attempt after a new login carries the new
        // ticket.
        backend::Outcome<backend::Json> outcome = transport_.Call(op, ticket_, body);
        if (outcome.ok()) {
            report_->Answered(op, MsSince(start));
            return std::move(outcome.result);
        }
        if (!TryAgain(op, *outcome.error) || Clock::now() > giveUp) return std::nullopt;
        std::this_thread::sleep_for(pause);
        // The pauses run 100, 200, 400, 800, 1600 and then 2000 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(2000));
    }
}

bool LoadClient::TryAgain(backend::Operation op, const backend::BackendError& error) {
    const std::string why = error.GenerateErrorReport();
    if (error.Error == ErrorCode::ServiceUnavailable) {
        outageSinceLogin_ = true;
        report_->Failed(op, options_.outages, why);
        return true;
    }
    // The server forgot the session when it restarted: the player logs in again.
    if (error.Error == ErrorCode::NotAuthenticated && op != backend::Operation::LoginWithCustomID) {
        report_->Failed(op, options_.outages && outageSinceLogin_, why);
        // This login runs a Send loop of its own with its own deadline; excluding the login
        // operation above keeps a refused login from calling itself again.
        return LogIn().has_value();
    }
    report_->Failed(op, false, why);
    return false;
}
