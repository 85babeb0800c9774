// An HTTP/1.1 server (Boost.Beast over Asio), plain or with TLS (OpenSSL). It knows nothing
// of what it serves: each whole request goes to a handler that gives the response.
//
// Its connections are read and written by a few I/O threads without blocking, and the
// handlers run on a pool of their own, so a slow or silent client costs a socket and a timer,
// never a thread. Limits, each ending the connection:
//   - a request's header and body must arrive within `requestTimeout` of the moment the
//     server starts waiting for it (also the keep-alive idle time), and a response must be
//     taken within `writeTimeout`: a client that sends a byte a second, or a body that never
//     ends, is dropped;
//   - header at most `maxHeaderBytes` (431), body at most `maxBodyBytes` (413), anything that
//     is not HTTP/1.x (400): answered through `refuse`, then closed;
//   - at most `maxConnections` at once (a new one beyond it is closed at once) and
//     `maxRequestsPerConnection` requests on one connection.
// Stop() ends accepting, closes the connections that wait for a request, lets the handlers
// under way finish and their responses go out, then returns.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace net {

struct HttpRequest {
    std::string method;                          // "GET", "POST"
    std::string target;                          // "/Client/GetTime"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string peer;  // the client's address, "127.0.0.1"

    // The header's value, "" when the request has none.
    std::string Header(const std::string& lowerCaseName) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 0;     // 0: any free port (see HttpServer::port)
    std::string certFile;  // PEM certificate chain and key: both set for TLS, both empty for plain
    std::string keyFile;
    int ioThreads = 2;
    int handlerThreads = 4;
    size_t maxHeaderBytes = 8 * 1024;
    size_t maxBodyBytes = 64 * 1024;
    std::chrono::milliseconds requestTimeout{10'000};
    std::chrono::milliseconds writeTimeout{10'000};
    int maxConnections = 1024;
    int maxRequestsPerConnection = 1000;
    std::chrono::milliseconds stopTimeout{15'000};  // at most this long for the handlers under way
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// The server's own refusals (status and why), so that they read like the handler's answers.
using HttpRefusal = std::function<HttpResponse(int status, const std::string& why)>;

class HttpServer {
public:
    HttpServer(HttpServerOptions options, HttpHandler handler, HttpRefusal refuse);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; false with `error` (the address in use, a bad certificate).
    bool Start(std::string& error);
    uint16_t port() const;
    bool tls() const;
    void Stop();
    // Connections open now (tests).
    int OpenConnections() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
