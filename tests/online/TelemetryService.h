// A fresh embedded backend for tests that check what the game reports: a session for one
// player, the online facade connected to it with both telemetry switches on, and readers of
// the events and statistics the service stored.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "online/AccountSDK.h"
#include "online/FixedClock.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/Service.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/TempDir.h"

namespace onlinetest {

class TelemetryService {
public:
    struct Event {
        std::string name;
        nlohmann::ordered_json body;
    };

    explicit TelemetryService(AccountSDK& account, bool switchesOn = true) : account_(account) {
        const std::string seed = std::string(build_settings::kAssetDir) + "/backend";
        client_ = std::make_unique<backend::BackendClient>(
            backend::ServiceOptions{dir_.path(), seed, build_settings::kBackendTitleId, FixedClock()});
        client_->SetTitleId(build_settings::kBackendTitleId);
        bool in = false;
        client_->LoginWithCustomID({"", "telemetry-player", true, false},
                                   [&in](const backend::LoginResult&) { in = true; }, {});
        Settle();
        EXPECT_TRUE(in) << "no session on the test service";
        account_.client = client_.get();
        AccountSDK::enableWritePlayerEvent = switchesOn;
        AccountSDK::enableUpdatePlayerStatistics = switchesOn;
    }
    ~TelemetryService() {
        Settle();
        account_.client = nullptr;
        AccountSDK::enableWritePlayerEvent = false;
        AccountSDK::enableUpdatePlayerStatistics = false;
    }
    TelemetryService(const TelemetryService&) = delete;
    TelemetryService& operator=(const TelemetryService&) = delete;

    // Waits until every request sent so far was answered and its completion ran.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            while (client_->AnswersAwaited() > 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            engine::MainThread::Drain();
        } while (client_->AnswersAwaited() > 0 && std::chrono::steady_clock::now() < end);
    }

    // The stored player events, oldest first (of one name when given).
    std::vector<Event> Events(const std::optional<std::string>& name = std::nullopt) {
        Settle();
        std::string error;
        auto maker = backend::Service::Open(
            {dir_.path(), std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}},
            error);
        EXPECT_TRUE(maker) << error;
        std::vector<Event> events;
        if (!maker) return events;
        for (const auto& e : maker->playerEvents().List(name))
            events.push_back({e.EventName, nlohmann::ordered_json::parse(e.Body)});
        return events;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const Event& e : Events()) names.push_back(e.name);
        return names;
    }

    // The player's value of a statistic; none when it has none.
    std::optional<int32_t> Statistic(const std::string& name) {
        Settle();
        std::optional<int32_t> value;
        client_->GetPlayerStatistics({{name}},
                                     [&value](const backend::GetPlayerStatisticsResult& r) {
                                         if (!r.Statistics.empty()) value = r.Statistics.front().Value;
                                     },
                                     {});
        Settle();
        return value;
    }

    backend::BackendClient& client() { return *client_; }

private:
    AccountSDK& account_;
    enginetest::TempDir dir_;
    std::unique_ptr<backend::BackendClient> client_;
};

}  // namespace onlinetest
