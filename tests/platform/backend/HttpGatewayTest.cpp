/*
 * Runs the backend service behind a real HTTP server on loopback and checks what arrives at the
 * other end. The fixture starts a new service and gateway for each test. Some tests post JSON
 * through a plain HTTP client and some send raw requests, to see status codes and the envelope as
 * they are on the wire. The others use the game's own BackendClient, whose callbacks run only when
 * the main-thread queue is drained, so they wait with PumpUntil. The last two need no server and
 * check how the client reports a service it cannot reach.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../net/RawHttp.h"
#include "ServiceFixture.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/HttpGateway.h"
#include "platform/engine/MainThread.h"
#include "platform/net/HttpClient.h"

namespace backendtest {
namespace {

using namespace std::chrono_literals;
using backend::BackendError;
using backend::ErrorCode;
using backend::Json;

// A service in a temporary folder behind the HTTP gateway on a free loopback port.
class Gateway : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed at kFeb25Utc, so answers that carry a time can be compared exactly.
        endpoint = std::make_unique<backend::ServiceEndpoint>(backend::ServiceOptions{
            dir.path(), SeedDir(), build_settings::kBackendTitleId, [] { return kFeb25Utc; }});
        ASSERT_TRUE(endpoint->Ready()) << endpoint->Error();
        // The gateway works on the endpoint by reference, so the endpoint is made first and must
        // outlive it.
        gateway = std::make_unique<backend::HttpGateway>(*endpoint, net::HttpServerOptions{});
        std::string error;
        ASSERT_TRUE(gateway->Start(error)) << error;
        // Read after Start, when the server has its port.
        url = "http://127.0.0.1:" + std::to_string(gateway->port());
    }
    void TearDown() override { gateway->Stop(); }

    // POSTs to the operation's route; the answer's status and envelope.
    std::pair<int, Json> Post(const std::string& op, const std::string& body,
                              const std::string& ticket = {}) {
        std::string error;
        net::HttpClient client(*net::ServerUrl::Parse(url, error), "");
        net::HttpClient::Headers headers;
        // Without a ticket the header is left out altogether, which is a different case from
        // sending a ticket that is not valid.
        if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
        const auto reply = client.Post("/Client/" + op, headers, body, 5000ms, error);
        EXPECT_TRUE(reply) << error;
        // No HTTP answer has status 0, so the caller's status check fails as well.
        if (!reply) return {0, Json()};
        // The last argument turns exceptions off: a body that is not JSON gives a discarded value
        // here.
        return {reply->status, Json::parse(reply->body, nullptr, false)};
    }
    // Creates the account on the first use of an id and returns its session ticket. The id is
    // pasted into the JSON as it is, so it must not need escaping.
    std::string Login(const std::string& customId) {
        auto [status, answer] = Post(
            "LoginWithCustomID", R"({"TitleId":")" + std::string(build_settings::kBackendTitleId) +
                                     R"(","CustomId":")" + customId + R"(","CreateAccount":true})");
        EXPECT_EQ(status, 200) << answer;
        return answer["data"]["SessionTicket"].get<std::string>();
    }

    // Destroyed from the bottom up: the gateway goes before the endpoint it refers to, and the
    // folder goes last.
    enginetest::TempDir dir;
    std::unique_ptr<backend::ServiceEndpoint> endpoint;
    std::unique_ptr<backend::HttpGateway> gateway;
    std::string url;
};

TEST_F(Gateway, AnswersAnOperationInTheEnvelope) {
    const std::string ticket = Login("tap-http");
    auto [status, answer] = Post("GetTime", "{}", ticket);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer["code"], 200);
    EXPECT_EQ(answer["status"], "OK");
    EXPECT_EQ(answer["data"]["Time"], kFeb25Utc);
}

// Every refusal carries the service's error fields, with the HTTP status they imply.
TEST_F(Gateway, RefusalsCarryTheServicesErrorAndItsStatus) {
    const std::string ticket = Login("tap-refused");
    // InvalidParams comes with 400, 404 and 413 here, so the status cannot be told from the error
    // name and each case states both. Two bodies are built to pass a limit: 40 nested arrays
    // against a depth of 32, and a pad of 70 * 1024 = 71680 characters against the size limit.
    const struct {
        std::string op, body, ticket;
        int status;
        const char* error;
        const char* inMessage;
    } cases[] = {
        {"GetTime", "{}", "", 401, "NotAuthenticated", "ticket"},
        {"GetTime", "{}", "not-a-ticket", 401, "NotAuthenticated", "not valid"},
        {"LoginWithCustomID", R"({"TitleId":"00000","CustomId":"x"})", "", 400, "InvalidTitleId",
         "title id"},
        {"ConsumeItem", R"({"ItemInstanceId":"nope","ConsumeCount":1})", ticket, 404,
         "ItemNotFound", ""},
        {"UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"s","Value":1.5}]})", ticket,
         400, "InvalidParams", "Statistics[0].Value"},
        {"GetTime", "{not json", ticket, 400, "InvalidParams", "not JSON"},
        {"GetTime", std::string(40, '[') + std::string(40, ']'), ticket, 400, "InvalidParams",
         "deeper than 32"},
        {"GetTime", "[1]", ticket, 400, "InvalidParams", "JSON object"},
        {"NoSuchCall", "{}", ticket, 404, "InvalidParams", "no route"},
        {"GetTime", R"({"pad":")" + std::string(70 * 1024, 'x') + R"("})", ticket, 413,
         "InvalidParams", "larger"},
    };
    for (const auto& c : cases) {
        // The body is cut to 60 characters because one of them is over 70 KB.
        SCOPED_TRACE(c.op + " " + c.body.substr(0, 60));
        auto [status, answer] = Post(c.op, c.body, c.ticket);
        EXPECT_EQ(status, c.status) << answer;
        // The envelope repeats the HTTP status in `code`.
        EXPECT_EQ(answer["code"], c.status);
        EXPECT_EQ(answer["error"], c.error);
        EXPECT_TRUE(answer["errorCode"].is_number_integer());
        EXPECT_NE(answer["errorMessage"].get<std::string>().find(c.inMessage), std::string::npos)
            << answer;
    }
}

TEST_F(Gateway, HealthAndMethods) {
    // A known path with the wrong method gives 405, an unknown path 404. Each request asks for
    // `Connection: close`, since ReadUntilClosed reads until the server hangs up.
    const struct {
        std::string request;
        int status;
    } cases[] = {
        {"GET /health HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 200},
        {"POST /health HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 405},
        {"GET /Client/GetTime HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 405},
        {"GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 404},
    };
    for (const auto& c : cases) {
        nettest::RawConnection raw(gateway->port());
        ASSERT_TRUE(raw.Send(c.request));
        const std::string answer = raw.ReadUntilClosed(3s);
        EXPECT_EQ(nettest::RawConnection::StatusOf(answer), c.status) << answer;
    }
}

// Drains the main-thread queue, as the frame does, until `done` or five seconds have passed.
template <class Pred>
bool PumpUntil(Pred done) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    // `done` is tested before the deadline, so a result delivered by the last Drain still counts.
    // Callbacks run inside Drain on this thread, which is why the callers' plain locals need no
    // lock.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::MainThread::Drain();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The game's client over HTTP: answers on the main thread, the ticket kept from the login.
TEST_F(Gateway, TheGamesClientPlaysThroughTheServer) {
    // The queue is shared by the whole process: this runs what earlier tests left in it before
    // this test's own callbacks are queued.
    engine::MainThread::Drain();
    backend::BackendClient client(backend::RemoteService{url, ""});
    client.SetTitleId(build_settings::kBackendTitleId);
    ASSERT_TRUE(client.Remote());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<backend::LoginResult> login;
    client.LoginWithCustomID(
        {"", "tap-client", true, true},
        [&](const backend::LoginResult& r) {
            // The request may be answered on another thread, but the callback has to run on the
            // one that drains the queue.
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            login = r;
        },
        [](const BackendError& e) { FAIL() << e.GenerateErrorReport(); });
    // The login must be complete before the next call, because the calls below pass no ticket and
    // rely on the one the client kept. ASSERT, since `login` is dereferenced next.
    ASSERT_TRUE(PumpUntil([&] { return login.has_value(); }));
    EXPECT_TRUE(login->NewlyCreated);
    ASSERT_TRUE(login->AccountInfo);
    EXPECT_EQ(login->AccountInfo->CustomId, "tap-client");

    std::optional<backend::GetUserInventoryResult> inventory;
    client.GetUserInventory(
        {}, [&](const backend::GetUserInventoryResult& r) { inventory = r; },
        [](const BackendError& e) { FAIL() << e.GenerateErrorReport(); });
    ASSERT_TRUE(PumpUntil([&] { return inventory.has_value(); }));
    EXPECT_FALSE(inventory->Inventory.empty());

    // A refusal arrives as the service's error, named after the call.
    std::optional<BackendError> refused;
    client.ConsumeItem(
        {"no-such-instance", 1}, [](const backend::ConsumeItemResult&) { FAIL(); },
        [&](const BackendError& e) { refused = e; });
    ASSERT_TRUE(PumpUntil([&] { return refused.has_value(); }));
    // The error went over the wire as JSON and has to come back as the same ErrorCode the service
    // gave.
    EXPECT_EQ(refused->Error, ErrorCode::ItemNotFound);
    EXPECT_EQ(refused->ApiEndpoint, "/Client/ConsumeItem");
}

TEST(HttpClientToNoServer, AnUnreachableServiceIsServiceUnavailable) {
    engine::MainThread::Drain();
    const std::string url = "http://127.0.0.1:" + std::to_string(nettest::UnusedPort());
    backend::BackendClient client(backend::RemoteService{url, ""});
    std::optional<BackendError> error;
    client.GetTime(
        {}, [](const backend::GetTimeResult&) { FAIL(); },
        [&](const BackendError& e) { error = e; });
    // A failed connection is reported through the error callback like a refusal, so the wait is
    // the same.
    ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->Error, ErrorCode::ServiceUnavailable);
    // The report names both the route and the address, so a wrong setting can be found from the
    // message alone.
    EXPECT_NE(error->GenerateErrorReport().find("/Client/GetTime: the service at " + url +
                                                " did not answer"),
              std::string::npos)
        << error->GenerateErrorReport();
}

TEST(HttpClientToNoServer, AnAddressTheClientCannotUseIsNamedAtEveryCall) {
    engine::MainThread::Drain();
    backend::BackendClient client(backend::RemoteService{"ftp://somewhere", ""});
    // An address that cannot be used does not make the constructor fail; it shows here and in the
    // error of the call below.
    EXPECT_FALSE(client.ServiceReady());
    std::optional<BackendError> error;
    client.GetTime(
        {}, [](const backend::GetTimeResult&) { FAIL(); },
        [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }));
    // The same code as for a server that does not answer; only the message tells the two apart.
    EXPECT_EQ(error->Error, ErrorCode::ServiceUnavailable);
    EXPECT_NE(error->ErrorMessage.find("http:// or https://"), std::string::npos)
        << error->ErrorMessage;
}

}  // namespace
}  // namespace backendtest
