// A blocking HTTP/1.1 client for one server (Boost.Beast over Asio), for a worker thread:
// each Post waits for its answer at most its time-out, connecting, the TLS handshake and the
// exchange included. It keeps its connection for the next call while the server keeps it
// open, and opens a new one when the last was idle long enough for the server to close it.
// https verifies the server's certificate and name, against the system's authorities or
// those of a CA file; there is no way to skip that. One thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct ServerUrl {
    bool tls = false;
    std::string host;    // a name, an IPv4 address, or an IPv6 address without brackets
    uint16_t port = 0;   // 80 or 443 when the URL gives none
    std::string prefix;  // the URL's path without its last "/", prepended to every path

    // "http://127.0.0.1:8040", "https://play.example.com/api": nullopt with `error` for
    // anything else (another scheme, a user name, a query, a bad port).
    static std::optional<ServerUrl> Parse(const std::string& url, std::string& error);
};

struct HttpReply {
    int status = 0;
    std::string body;
};

class HttpClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // `caFile` empty: the system's certificate authorities.
    HttpClient(ServerUrl server, std::string caFile);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // POSTs `body` as JSON to the server's `path`. Nullopt with `error` when no whole answer
    // came within `timeout` (no connection, a refused certificate, a silent server).
    std::optional<HttpReply> Post(const std::string& path, const Headers& headers,
                                  const std::string& body, std::chrono::milliseconds timeout,
                                  std::string& error);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
