// A fresh embedded service in a temporary folder, seeded from assets/backend, with a clock
// the test sets, and logins that hand back their session tickets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "build_settings.h"
#include "platform/backend/Service.h"
#include "platform/engine/TempDir.h"

namespace backendtest {

// 2024-02-25 00:00:00 UTC, which is 08:00 in UTC+8.
inline constexpr int64_t kFeb25Utc = 1708819200000;
inline constexpr int64_t kHour = 3'600'000;

inline std::string SeedDir() { return std::string(build_settings::kAssetDir) + "/backend"; }

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }

    backend::ServiceOptions Options() {
        return {dir.path(), SeedDir(), build_settings::kBackendTitleId, [this] { return now; }};
    }
    void Reopen() {
        service.reset();
        std::string error;
        service = backend::Service::Open(Options(), error);
        ASSERT_TRUE(service) << error;
    }
    // Logs the custom id in (creating its account) and returns the ticket.
    std::string Login(const std::string& customId, std::string* playFabId = nullptr) {
        backend::LoginWithCustomIDRequest request{build_settings::kBackendTitleId, customId, true, true};
        auto outcome = service->LoginWithCustomID(request);
        EXPECT_TRUE(outcome.ok()) << outcome.error->GenerateErrorReport();
        if (!outcome.ok()) return {};
        if (playFabId) *playFabId = outcome.result->PlayFabId;
        return outcome.result->SessionTicket;
    }

    std::vector<backend::ItemInstance> Items(const std::string& ticket) {
        auto outcome = service->GetUserInventory(ticket, {});
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() ? outcome.result->Inventory : std::vector<backend::ItemInstance>{};
    }

    enginetest::TempDir dir;
    int64_t now = kFeb25Utc;
    std::unique_ptr<backend::Service> service;
};

}  // namespace backendtest
