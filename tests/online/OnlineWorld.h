// A whole game world with its online services on a fresh embedded backend and store account
// in temporary folders, network time from a local responder, and helpers that run frames
// until the online flow gets somewhere.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FixedClock.h"
#include "NtpServer.h"
#include "app/GameWorld.h"
#include "build_settings.h"
#include "online/AccountSDK.h"
#include "online/NetworkTime.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/Service.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/TempDir.h"
#include "platform/engine/Time.h"
#include "platform/store/StoreSdk.h"
#include "services/GameRoot.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"

namespace onlinetest {

inline std::string SeedDir() { return std::string(build_settings::kAssetDir) + "/backend"; }

class OnlineWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThread::Drain();
        engine::Time::Reset();
        engine::Application::ClearQuitRequest();
        engine::Application::SetUrlLauncher([](const std::vector<std::string>&) { return true; });
        NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
        Build();
    }
    void TearDown() override {
        world.reset();
        engine::MainThread::Drain();
        engine::Application::SetUrlLauncher({});
        engine::Application::ClearQuitRequest();
        NetworkTime::GetInstance()->TIME_SERVER_URL = savedNtp;
    }

    // A new run of the program on the same folders.
    void Build() {
        world.reset();
        engine::MainThread::Drain();
        world = std::make_unique<GameWorld>(GameWorldOptions{1, data.path(), ""},
                                            OnlineOptions{service.path(), data.path(), Clock()});
        ASSERT_TRUE(world->ok()) << world->error();
        GameRoot& root = *world->root;
        std::string error;
        ASSERT_TRUE(root.gameDataTable.Load(
            [&root](const std::string& file, std::string& why) { return root.LoadByteBuf(file, why); }, error))
            << error;
        world->Step(0);
        goodsShown.clear();
        account().onGoodsShown = [this](const std::vector<GoodsInfo>& goods) { goodsShown.push_back(goods); };
        // The game's screens, for the dialogs the online code opens.
        ASSERT_TRUE(MainUI::UIManager::Init(world->resources, world->audio, &error)) << error;
    }
    AccountSDK& account() { return world->account; }
    std::vector<std::vector<GoodsInfo>> goodsShown;  // every reward list shown in this run
    // The text of the message dialog while it is up, else "".
    static std::string MessageShown() {
        const auto* view = MainUI::UIManager::Get<MainUI::UI_ConformView>();
        return view && view->IsShowing() ? view->m_LabelText->text() : std::string();
    }
    static bool Logged(const engine::Log::Capture& log, const std::string& start) {
        for (const auto& line : log.lines())
            if (line.text.rfind(start, 0) == 0) return true;
        return false;
    }
    backend::BackendClient& client() { return *world->backendClient; }
    // The error reports the service stored (sent only while telemetry is on).
    std::vector<std::string> ErrorReports() {
        Settle();
        std::vector<std::string> reports;
        for (const auto& e : Maker()->playerEvents().List(std::string("VORNE_ERROR")))
            reports.push_back(nlohmann::json::parse(e.Body).value("VORNE_ERROR_info", ""));
        return reports;
    }
    static size_t CountStarting(const std::vector<std::string>& texts, const std::string& start) {
        return static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                                 [&](const std::string& t) { return t.rfind(start, 0) == 0; }));
    }

    // Runs frames until `done` (true) or two seconds of real time (false). While a backend
    // answer is awaited the frames wait for it, so game time only passes between answers.
    template <class Pred>
    bool Pump(Pred done, int maxFrames = 100000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int frames = 0; !done(); ) {
            if (std::chrono::steady_clock::now() > end || frames >= maxFrames) return false;
            if (account().PendingRequests() > 0 && engine::MainThread::PendingCount() == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            world->Step();
            ++frames;
        }
        return true;
    }
    // Runs frames until nothing is awaited any more.
    void Settle() {
        Pump([&] { return account().PendingRequests() == 0 && engine::MainThread::PendingCount() == 0; });
        world->Step();
    }
    // initSDK and the frames until it completes or a dialog is up: isNew, or -1.
    int Login() {
        loginResult = -1;  // a member: the facade keeps the completion after a stop
        account().initSDK([this](int n) { loginResult = n; });
        Pump([&] { return loginResult >= 0 || AtDialog(); });
        return loginResult;
    }
    int loginResult = -1;
    // A dialog is up and nothing of the online flow is under way: it waits for the player.
    bool AtDialog() { return account().dialog && !account().Busy() && engine::MainThread::PendingCount() == 0; }
    // A named account for this machine, as a previous run left it.
    void Register(const std::string& name = "Returning") {
        ASSERT_EQ(Login(), 1);
        bool named = false;
        account().NewPlayer(name, [&](Config::ErrorCode code, auto) { named = code == Config::ErrorCode::Success; });
        ASSERT_TRUE(Pump([&] { return named; }));
        Build();
    }

    // A connection of the maker's own to the service, and a session in it for a custom id.
    std::unique_ptr<backend::Service> Maker() {
        std::string error;
        auto maker = backend::Service::Open({service.path(), SeedDir(), build_settings::kBackendTitleId, Clock()}, error);
        EXPECT_TRUE(maker) << error;
        return maker;
    }
    // The store account of this machine: the custom id of its backend account.
    std::string TapId() { return world->storeSdk->SignedInUser().value_or(store::StoreUser{}).objectId; }
    static std::string MakerLogin(backend::Service& maker, const std::string& customId) {
        auto outcome = maker.LoginWithCustomID({build_settings::kBackendTitleId, customId, true, false});
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() ? outcome.result->SessionTicket : std::string();
    }

    // The maker's hand on the service's data, through a connection of its own.
    template <class Change>
    void Make(Change change) {
        auto maker = Maker();
        ASSERT_TRUE(maker);
        backend::Database::Transaction tx(maker->database());
        change(*maker);
        maker->database().ResetStatements();
        tx.Commit();
    }
    void SetTitleData(const std::string& key, const std::string& value) {
        Make([&](backend::Service& s) { s.titleData().Set(key, value); });
    }
    void RemoveTitleData(const std::string& key) {
        Make([&](backend::Service& s) {
            s.database().Prepare("DELETE FROM title_data WHERE key = ?").BindAll(key).Run();
        });
    }

    // The wall clock of the service, the maker's connection and network time (ms since 1970
    // UTC); a test may move it.
    std::atomic<int64_t> now{kTestNowUtc};
    std::function<int64_t()> Clock() {
        return [this] { return now.load(); };
    }

    NtpServer ntp;
    std::string savedNtp = NetworkTime::GetInstance()->TIME_SERVER_URL;
    enginetest::TempDir data, service;
    std::unique_ptr<GameWorld> world;
};

}  // namespace onlinetest
