/*
 * Runs a net::HttpServer on loopback and checks it from the client's side. Well-formed requests go
 * through net::HttpClient, while broken, slow or silent ones go through RawConnection, which
 * writes bytes as they are. Tests on the Server fixture call Start first, because Client and the
 * raw connections take the port from the running server. Echo then answers what the server
 * accepts, and Refusal words what it turns down, so a reply's body shows which path a request
 * took. The last two tests need no server: they check URL parsing and a connect that finds no
 * listener.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "TestCertificate.h"
#include "platform/engine/TempDir.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpServer.h"

namespace nettest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The reply carries what the server parsed, so a test can compare it with what was sent: "{}"
// posted to /x comes back as target /x and bytes 2.
net::HttpResponse Echo(const net::HttpRequest& request) {
    return {200, "{\"target\":\"" + request.target +
                     "\",\"bytes\":" + std::to_string(request.body.size()) + "}"};
}

// The server is given this as its third argument and words its own refusals with it. The key
// "refused" is what the tests look for to tell such an answer from Echo's.
net::HttpResponse Refusal(int status, const std::string& why) {
    return {status, "{\"refused\":\"" + why + "\"}"};
}

// A server with short time-outs and small limits, so that the tests see them act.
class Server : public ::testing::Test {
protected:
    // ASSERT_TRUE needs a function that returns void, and a failure leaves Start only, not the
    // test that called it.
    void Start(net::HttpServerOptions options = Small(), net::HttpHandler handler = Echo) {
        server = std::make_unique<net::HttpServer>(options, std::move(handler), Refusal);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }
    static net::HttpServerOptions Small() {
        net::HttpServerOptions o;
        // The test requests are sized around these limits: 4000 header bytes and a declared body
        // of 100000 go over 1024, while a declared body of 900 stays below and is waited for.
        o.maxHeaderBytes = 1024;
        o.maxBodyBytes = 1024;
        o.requestTimeout = 2000ms;
        o.writeTimeout = 2000ms;
        return o;
    }
    net::HttpClient Client(const std::string& scheme = "http",
                           const std::string& host = "127.0.0.1", const std::string& ca = {}) {
        std::string error;
        auto url = net::ServerUrl::Parse(
            scheme + "://" + host + ":" + std::to_string(server->port()), error);
        // EXPECT and not ASSERT, since this function returns a value.
        EXPECT_TRUE(url) << error;
        return net::HttpClient(*url, ca);
    }
    std::unique_ptr<net::HttpServer> server;
};

TEST_F(Server, AnswersPostsOnOneKeptConnection) {
    Start();
    net::HttpClient client = Client();
    for (int i = 0; i < 3; ++i) {
        std::string error;
        const auto reply = client.Post("/Client/GetTime", {}, "{}", 2000ms, error);
        ASSERT_TRUE(reply) << error;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, R"({"target":"/Client/GetTime","bytes":2})");
    }
    // Three posts and one open connection: the client reused its connection instead of opening one
    // for each post.
    EXPECT_EQ(server->OpenConnections(), 1);
}

// The server's own refusals: each answered with its status, then the connection closed.
TEST_F(Server, RefusesWhatIsTooLargeOrNotHttp) {
    Start();
    // The first case declares 100000 bytes and sends none of them, so the 413 has to come from the
    // header alone. The last two fail on form, not size: no request line, and a length that is no
    // number.
    const struct {
        std::string request;
        int status;
    } cases[] = {
        {"POST /x HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\n", 413},
        {"POST /x HTTP/1.1\r\nHost: a\r\nX-Big: " + std::string(4000, 'a') + "\r\n\r\n", 431},
        {"HELLO\r\n\r\n", 400},
        {"POST /x HTTP/1.1\r\nHost: a\r\nContent-Length: zz\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.substr(0, 40));
        RawConnection raw(server->port());
        ASSERT_TRUE(raw.Send(c.request));
        bool closed = false;
        const std::string answer = raw.ReadUntilClosed(5s, &closed);
        EXPECT_EQ(RawConnection::StatusOf(answer), c.status) << answer;
        EXPECT_NE(answer.find("\"refused\""), std::string::npos);
        // ReadUntilClosed sets this only when recv reports the end, so running out of the 5 s does
        // not pass for a close.
        EXPECT_TRUE(closed);
    }
}

// Clients that hold a connection without finishing a request (a byte a second, a body that
// never ends, nothing at all) are dropped at the request's deadline, and meanwhile a normal
// client's requests are answered at once: they wait for no slow client.
TEST_F(Server, SlowClientsAreDroppedAndOthersDoNotWaitForThem) {
    net::HttpServerOptions options = Small();
    // The deadline is well above what one request may take, so that a loaded machine still
    // tells a request that waited for a slow client from one that did not.
    options.requestTimeout = 3000ms;
    Start(options);
    constexpr int kSlow = 24;  // more than the server has threads
    // Atomic because all the slow threads may count at the same time.
    std::atomic<int> dropped{0};
    std::vector<std::thread> slow;
    for (int i = 0; i < kSlow; ++i) {
        // The index is captured by value, as the loop goes on changing it. The counter is captured
        // by reference and outlives the threads, which are joined below.
        slow.emplace_back([this, i, &dropped] {
            RawConnection raw(server->port());
            // By i % 3: a header without its closing blank line, a whole header whose 900 body
            // bytes would take 90 s at this pace, or no opening bytes, so that only the loop below
            // sends anything.
            const std::string start =
                i % 3 == 0   ? "POST /x HTTP/1.1\r\nHost: a\r\n"
                : i % 3 == 1 ? "POST /x HTTP/1.1\r\nHost: a\r\nContent-Length: 900\r\n\r\n"
                             : "";
            raw.Send(start);
            const auto began = Clock::now();
            // A byte every 100 ms until the server closes the connection, for 9 s at most.
            while (Clock::now() - began < 9s && raw.Send("a")) {
                bool closed = false;
                // This read is also the pause between two bytes: it waits out its 100 ms unless
                // the server closes first.
                raw.ReadUntilClosed(100ms, &closed);
                if (closed) break;
            }
            // Leaving before 9 s means that a send failed or a close was seen. 9 s is three times
            // the deadline, so a client the server never drops runs to the end and is not counted.
            if (Clock::now() - began < 9s) ++dropped;
        });
    }
    std::this_thread::sleep_for(200ms);  // the slow clients are connected
    net::HttpClient client = Client();
    for (int i = 0; i < 20; ++i) {
        const auto began = Clock::now();
        std::string error;
        const auto reply = client.Post("/Client/GetTime", {}, "{}", 5000ms, error);
        ASSERT_TRUE(reply) << error;
        EXPECT_EQ(reply->status, 200);
        // Half the deadline. With quick replies the last request starts about 200 + 19 * 50 = 1150
        // ms in, when the slow clients still have some 1850 ms left, so even that one would break
        // this bound if it waited for them.
        EXPECT_LT(Clock::now() - began, 1500ms) << "request " << i;
        std::this_thread::sleep_for(50ms);
    }
    for (std::thread& t : slow) t.join();
    EXPECT_EQ(dropped, kSlow);
}

TEST_F(Server, ConnectionsBeyondTheCapAreClosedAtOnce) {
    net::HttpServerOptions options = Small();
    options.maxConnections = 3;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server->port()));
    // A connect can succeed before the server has accepted and counted the connection, so wait up
    // to 500 ms for the count. Otherwise the extra connection might not be the one beyond the cap.
    for (int i = 0; i < 50 && server->OpenConnections() < 3; ++i) std::this_thread::sleep_for(10ms);
    RawConnection extra(server->port());
    bool closed = false;
    // Nothing is sent, and 1000 ms is below the 2000 ms request deadline, so a close seen here
    // comes from the cap and not from the time-out.
    extra.ReadUntilClosed(1000ms, &closed);
    EXPECT_TRUE(closed);
    held.clear();  // the slots come free again
    // The server notices the closed sockets a little later. Without this wait the post below could
    // still meet a full server.
    for (int i = 0; i < 100 && server->OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    std::string error;
    EXPECT_TRUE(Client().Post("/x", {}, "{}", 2000ms, error)) << error;
}

// Stop answers the request whose handler runs, closes the connection that waits, then returns.
TEST_F(Server, StopFinishesTheRequestUnderWay) {
    // Guards both flags, which the handler and the test share. The one condition variable serves
    // both directions: entered to the test, release to the handler.
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false, release = false;
    Start(Small(), [&](const net::HttpRequest& request) {
        std::unique_lock lock(mutex);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        return Echo(request);
    });
    RawConnection idle(server->port());
    auto answer = std::async(std::launch::async, [this] {
        std::string error;
        return Client().Post("/slow", {}, "{}", 5000ms, error);
    });
    {
        std::unique_lock lock(mutex);
        // Stop may only be called once the handler is inside, or there would be no request under
        // way to finish.
        ASSERT_TRUE(cv.wait_for(lock, 2s, [&] { return entered; }));
    }
    auto stopped = std::async(std::launch::async, [this] { server->Stop(); });
    bool closed = false;
    idle.ReadUntilClosed(2000ms, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout);  // the handler still runs
    {
        // The lock is dropped before the waits below, since the handler needs it to wake up and
        // return.
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    const auto reply = answer.get();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // Stop has to return before the test ends, because the handler refers to this function's
    // locals.
    stopped.get();
    EXPECT_EQ(server->OpenConnections(), 0);
}

// https checks the certificate against the authorities it is given, and the server's name.
TEST_F(Server, HttpsVerifiesTheCertificateAndTheName) {
    enginetest::TempDir dir;
    const TestCertificate cert = MakeCertificate(dir.path(), "DNS:localhost,IP:127.0.0.1");
    enginetest::TempDir other;
    // Carries the same names as the first certificate, so when it is used as the authority the
    // refusal can only be about who signed, not about the name.
    const TestCertificate stranger = MakeCertificate(other.path(), "DNS:localhost,IP:127.0.0.1");
    net::HttpServerOptions options = Small();
    options.certFile = cert.certFile;
    options.keyFile = cert.keyFile;
    Start(options);
    ASSERT_TRUE(server->tls());
    std::string error;
    // The certificate is self-signed and marked as a CA, so its own file can serve as the
    // authority that the client checks against.
    const auto trusted =
        Client("https", "127.0.0.1", cert.certFile).Post("/x", {}, "{}", 3000ms, error);
    ASSERT_TRUE(trusted) << error;
    EXPECT_EQ(trusted->status, 200);
    EXPECT_TRUE(Client("https", "localhost", cert.certFile).Post("/x", {}, "{}", 3000ms, error))
        << error;

    const struct {
        std::string host, ca;
    } refused[] = {
        {"127.0.0.1", ""},                 // the system's authorities do not know it
        {"127.0.0.1", stranger.certFile},  // another authority
    };
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(Client("https", c.host, c.ca).Post("/x", {}, "{}", 3000ms, error));
        // OpenSSL's wording, which tells a failed check from a connection that failed for another
        // reason.
        EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
    }
    // Plain HTTP to a TLS port gets no answer.
    error.clear();
    EXPECT_FALSE(Client("http").Post("/x", {}, "{}", 3000ms, error));
}

TEST_F(Server, HttpsRefusesANameTheCertificateDoesNotCarry) {
    enginetest::TempDir dir;
    const TestCertificate cert = MakeCertificate(dir.path(), "DNS:play.example.com");
    net::HttpServerOptions options = Small();
    options.certFile = cert.certFile;
    options.keyFile = cert.keyFile;
    Start(options);
    std::string error;
    // The certificate is its own authority here, as in the test above, which leaves the name as
    // the one thing that does not match.
    EXPECT_FALSE(Client("https", "127.0.0.1", cert.certFile).Post("/x", {}, "{}", 3000ms, error));
    EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
}

TEST(ServerUrl, ParsesWhatTheGameTakesAndRefusesTheRest) {
    // Accepted rows show the normal form: a missing port becomes 80 or 443 by scheme, "/api/"
    // loses its last slash, a lone "/" becomes an empty prefix, and [::1] loses its brackets.
    // Ports 0 and 65536 lie just outside the range.
    const struct {
        const char* url;
        bool ok;
        bool tls;
        const char* host;
        uint16_t port;
        const char* prefix;
    } cases[] = {
        {"http://127.0.0.1:8040", true, false, "127.0.0.1", 8040, ""},
        {"https://play.example.com", true, true, "play.example.com", 443, ""},
        {"http://localhost/api/", true, false, "localhost", 80, "/api"},
        {"https://[::1]:9443/", true, true, "::1", 9443, ""},
        {"ftp://x", false, false, "", 0, ""},
        {"http://", false, false, "", 0, ""},
        {"http://a:0", false, false, "", 0, ""},
        {"http://a:65536", false, false, "", 0, ""},
        {"http://a:8o", false, false, "", 0, ""},
        {"http://user@a", false, false, "", 0, ""},
        {"http://a/?q=1", false, false, "", 0, ""},
        {"http://[::1", false, false, "", 0, ""},
        {"127.0.0.1:8040", false, false, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        const auto url = net::ServerUrl::Parse(c.url, error);
        // ASSERT, because the checks below read through the optional.
        ASSERT_EQ(url.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(url->tls, c.tls);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->prefix, c.prefix);
    }
}

TEST(HttpClient, NoServerIsAnErrorWithinTheTimeOut) {
    std::string error;
    // UnusedPort binds a socket, notes the port the system chose and closes it, so the connect is
    // refused rather than left waiting.
    auto url = net::ServerUrl::Parse("http://127.0.0.1:" + std::to_string(UnusedPort()), error);
    ASSERT_TRUE(url);
    net::HttpClient client(*url, "");
    EXPECT_FALSE(client.Post("/x", {}, "{}", 2000ms, error));
    EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
}

}  // namespace
}  // namespace nettest
