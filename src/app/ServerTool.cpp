/*
 * Turns a command line into a running HTTP server and holds it up until a stop signal arrives.
 * RunServer checks the options, blocks the stop signals, claims the data folder, opens the service
 * endpoint there and starts the gateway over it; the main thread then waits in sigwait. The order
 * matters: threads inherit the signal mask only if they start after it is set, and the endpoint
 * needs the claimed folder. Bad arguments return 2, a failed start 1, help or a normal stop 0.
 */
#include "app/ServerTool.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "app/FileClock.h"
#include "app/Loopback.h"
#include "app/ToolArgs.h"
#include "build_settings.h"
#include "platform/backend/HttpGateway.h"
#include "platform/backend/ServiceEndpoint.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

constexpr const char* kUsage =
    "usage: sandwell server --listen ADDR:PORT [--data-dir DIR] [--tls-cert FILE --tls-key FILE]\n"
    "                       [--insecure] [--clock-file FILE]";
constexpr const char* kHelp =
    "Serves the game's backend to every player over HTTP/1.1: POST /Client/<Operation> with JSON\n"
    "bodies and the session ticket in X-Authorization, GET /health (docs/http-protocol.md). The\n"
    "store is the embedded service's, in the data folder; `sandwell backend --data-dir DIR` works\n"
    "on it while the server runs. SIGTERM or SIGINT: the requests under way are answered, the\n"
    "store is closed cleanly, exit 0.\n"
    "  --listen ADDR:PORT            an IP address (or localhost) and a port; port 0: a free one\n"
    "  --tls-cert FILE --tls-key FILE  HTTPS with this PEM certificate chain and its key\n"
    "  --insecure                    plain HTTP on an address that is not loopback\n"
    "  --clock-file FILE             for tests: the service's clock is the UTC time written in\n"
    "                                FILE (2027-01-02T15:59:30Z), running on from when it was "
    "written\n";

struct ListenAddress {
    std::string host;
    uint16_t port = 0;
};

// 127.0.0.1:8040, [::1]:8040, localhost:8040.
std::optional<ListenAddress> ParseListen(const std::string& text) {
    // The last colon splits off the port, because an IPv6 address has colons of its own:
    // [::1]:8040 gives [::1] and 8040, and the brackets are then stripped to leave ::1. Text with
    // no colon, or with nothing before it, is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // The bound of 65535 keeps the cast to uint16_t below from wrapping.
    const std::optional<long long> port = ParseCount(text.substr(colon + 1), 65535);
    if (!port) return std::nullopt;
    return ListenAddress{host, static_cast<uint16_t>(*port)};
}

int Usage(const std::string& why) {
    std::fprintf(stderr, "server: %s\n%s\n", why.c_str(), kUsage);
    return 2;
}

// Blocks the stop signals in every thread (the server's start after this), so that the main
// thread alone takes them, in sigwait.
sigset_t BlockStopSignals() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // A blocked signal stays pending, so a stop requested while the server is still starting is
    // not lost: sigwait picks it up as soon as it is reached.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is an error code, not a stop
    return stop;
}

}  // namespace

int RunServer(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    bool insecure = false;
    for (const std::string& arg : given) {
        // This flag has no value and is not in the list handed to ToolArgs::Parse, so it is taken
        // out beforehand.
        if (arg == "--insecure")
            insecure = true;
        else
            args.push_back(arg);
    }
    const ToolArgs opts = ToolArgs::Parse(
        args, {"--listen", "--data-dir", "--tls-cert", "--tls-key", "--clock-file"});
    if (opts.help) {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return 0;
    }
    if (!opts.error.empty()) return Usage(opts.error);
    if (!opts.Get("--listen")) return Usage("--listen ADDR:PORT is needed");
    const std::optional<ListenAddress> listen = ParseListen(*opts.Get("--listen"));
    if (!listen)
        return Usage("--listen needs an address and a port like 127.0.0.1:8040, not " +
                     Quoted(*opts.Get("--listen")));
    net::HttpServerOptions options;
    options.host = listen->host;
    options.port = listen->port;
    options.certFile = opts.Get("--tls-cert").value_or("");
    options.keyFile = opts.Get("--tls-key").value_or("");
    // True when exactly one of the two is given. Past this check the certificate alone tells
    // whether TLS is on.
    if (options.certFile.empty() != options.keyFile.empty())
        return Usage("--tls-cert and --tls-key go together");
    const bool tls = !options.certFile.empty();
    if (!tls && !insecure && !IsLoopbackHost(listen->host))
        return Usage(
            "plain HTTP is served on loopback addresses only; give --tls-cert and --tls-key, or "
            "--insecure");

    const sigset_t stop = BlockStopSignals();
    // Declared before the endpoint and so destroyed after it: the lock object outlives the open
    // store on every return path.
    engine::DataFolderLock lock;
    std::string error;
    const std::string dataDir = engine::Application::ClaimDataDir(
        opts.Get("--data-dir").value_or(""), "sandwell server", lock, error);
    if (dataDir.empty()) {
        std::fprintf(stderr, "server: %s\n", error.c_str());
        return 1;
    }
    std::shared_ptr<FileClock> clock;
    if (auto file = opts.Get("--clock-file")) clock = std::make_shared<FileClock>(*file);
    backend::ServiceOptions service{
        dataDir, engine::Resources().FullPath("backend"), build_settings::kBackendTitleId, {}};
    // The lambda holds its own shared_ptr, so the clock lives as long as the service can call it.
    if (clock) service.clock = [clock] { return clock->Now(); };
    // Every handler thread may read at once; the changes take turns on the one writer.
    options.handlerThreads = std::max(4, static_cast<int>(std::thread::hardware_concurrency()));
    backend::ServiceEndpoint endpoint(service, options.handlerThreads);
    if (!endpoint.Ready()) {
        std::fprintf(stderr, "server: cannot open the service in %s: %s\n", dataDir.c_str(),
                     endpoint.Error().c_str());
        return 1;
    }
    // The gateway is built on the endpoint and declared after it, so it is also destroyed first,
    // while the endpoint still exists.
    backend::HttpGateway gateway(endpoint, options);
    if (!gateway.Start(error)) {
        std::fprintf(stderr, "server: %s\n", error.c_str());
        return 1;
    }
    const bool v6 = listen->host.find(':') != std::string::npos;
    std::printf("sandwell server: listening on %s://%s:%u\n", tls ? "https" : "http",
                (v6 ? "[" + listen->host + "]" : listen->host).c_str(),
                static_cast<unsigned>(gateway.port()));
    // Output to a pipe or file is buffered, and without the flush a program waiting for this line,
    // perhaps to learn the port chosen for port 0, would see nothing while sigwait blocks.
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    engine::Log::Info(std::string("sandwell server: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                      ": answering the requests under way, then stopping");
    gateway.Stop();
    return 0;  // the endpoint closes the store cleanly as it goes
}
