/*
 * Sends JSON POST requests to one server and hides asynchronous I/O behind blocking calls. Parse
 * splits the server's URL into the parts that later form the connection, the Host header and the
 * request path. Post opens a connection or takes the kept one, then Exchange writes the request
 * and reads the answer, all against one deadline. Each asynchronous step runs the private
 * io_context on the calling thread until that step has ended, so no thread of the caller's making
 * is needed.
 */
#include "platform/net/HttpClient.h"

#include <openssl/ssl.h>

#include "platform/net/Beast.h"

namespace net {

using Clock = std::chrono::steady_clock;

namespace {

// A kept connection is used again only this soon after its last answer: the server closes
// connections idle for longer than its request time-out (10 s).
constexpr auto kReuseWindow = std::chrono::seconds(4);
// 16 MiB; a longer body makes the read fail, and Post reports a failed exchange.
constexpr uint64_t kMaxAnswerBytes = 16 << 20;

// True for a literal IPv4 or IPv6 address; nothing is looked up.
bool IsAddress(const std::string& host) {
    beast::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

}  // namespace

std::optional<ServerUrl> ServerUrl::Parse(const std::string& url, std::string& error) {
    ServerUrl parsed;
    std::string rest;
    if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else if (url.rfind("https://", 0) == 0) {
        parsed.tls = true;
        rest = url.substr(8);
    } else {
        error = "the server's URL must start with http:// or https://";
        return std::nullopt;
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    parsed.prefix = slash == std::string::npos ? "" : rest.substr(slash);
    while (!parsed.prefix.empty() && parsed.prefix.back() == '/') parsed.prefix.pop_back();
    if (authority.find('@') != std::string::npos || rest.find_first_of("?#") != std::string::npos) {
        error = "the server's URL may not hold a user name, a query or a fragment";
        return std::nullopt;
    }
    std::string port;
    if (!authority.empty() && authority[0] == '[') {  // [::1]:8040
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "the server's URL has an unclosed [";
            return std::nullopt;
        }
        parsed.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                error = "the server's URL has something after ]";
                return std::nullopt;
            }
            port = authority.substr(close + 2);
        }
    } else {
        // The first colon ends the host, so an IPv6 address needs its brackets: "fe80::1" would
        // give the host "fe80" and the port ":1", which is refused below.
        const size_t colon = authority.find(':');
        parsed.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (parsed.host.empty()) {
        error = "the server's URL names no host";
        return std::nullopt;
    }
    parsed.port = parsed.tls ? 443 : 80;
    // An empty port, also after a bare colon as in "host:", keeps the scheme's default.
    if (!port.empty()) {
        unsigned long value = 0;
        // The length and digit tests come first, so that stoul sees at most five digits and cannot
        // throw. "70000" passes them and fails the range test.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            (value = std::stoul(port)) == 0 || value > 65535) {
            error = "the server's URL has a bad port: " + port;
            return std::nullopt;
        }
        parsed.port = static_cast<uint16_t>(value);
    }
    return parsed;
}

class HttpClient::Impl {
public:
    Impl(ServerUrl server, std::string caFile)
        : server_(std::move(server)), caFile_(std::move(caFile)) {
        // Plain HTTP needs no certificates, so a CA file is not even read then.
        if (!server_.tls) return;
        tls_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1);
        tls_.set_verify_mode(asio::ssl::verify_peer);
        // A failure here cannot be returned from the constructor; it is kept in setupError_, and
        // every Post then fails with it before connecting.
        beast::error_code ec;
        if (caFile_.empty())
            tls_.set_default_verify_paths(ec);
        else
            tls_.load_verify_file(caFile_, ec);
        if (ec)
            setupError_ =
                "cannot read the certificate authorities " + caFile_ + ": " + ec.message();
    }

    std::optional<HttpReply> Post(const std::string& path, const Headers& headers,
                                  const std::string& body, std::chrono::milliseconds timeout,
                                  std::string& error) {
        if (!setupError_.empty()) {
            error = setupError_;
            return std::nullopt;
        }
        // Fixed once, so that time spent on connecting is taken from what the exchange has left.
        const Clock::time_point deadline = Clock::now() + timeout;
        // Three reasons for a new connection: none is open, the last answer did not allow keeping
        // it, or it has been idle too long.
        if (!Open() || !keepAlive_ || Clock::now() - lastAnswer_ > kReuseWindow) {
            Drop();
            if (!Connect(deadline, error)) return std::nullopt;
        }
        std::optional<HttpReply> reply = Exchange(path, headers, body, deadline, error);
        // A failed exchange may leave half an answer on the stream, which the next Post would take
        // for its own. The request is not sent again here, because the server may already have
        // acted on it.
        if (!reply) Drop();
        return reply;
    }

private:
    bool Open() const { return plain_ || secure_; }
    // Needs an open connection: with neither stream set, plain_ would be dereferenced while empty.
    beast::tcp_stream& tcp() { return secure_ ? beast::get_lowest_layer(*secure_) : *plain_; }
    std::string Where() const { return server_.host + ":" + std::to_string(server_.port); }

    // Runs the operation `start` begins until it has finished (each has its own deadline).
    template <class Start>
    beast::error_code Run(Start start) {
        beast::error_code result = asio::error::would_block;
        // The extra arguments, such as a byte count or an endpoint, are dropped. Holding `result`
        // by reference works because run() below returns only after the handler has been called.
        start([&result](beast::error_code ec, auto&&...) { result = ec; });
        // A context that ran out of work counts as stopped, and run() would return at once without
        // this.
        io_.restart();
        io_.run();
        return result;
    }

    // Looks up the host, connects to its addresses in turn and, for https, shakes hands. On
    // failure no stream is left open.
    bool Connect(Clock::time_point deadline, std::string& error) {
        tcp::resolver resolver(io_);
        asio::steady_timer timer(io_, deadline);
        tcp::resolver::results_type endpoints;
        beast::error_code ec = asio::error::would_block;
        resolver.async_resolve(server_.host, std::to_string(server_.port),
                               [&](beast::error_code e, tcp::resolver::results_type r) {
                                   ec = e;
                                   endpoints = std::move(r);
                                   // Without this, run() would go on until the deadline even after
                                   // a quick lookup.
                                   timer.cancel();
                               });
        timer.async_wait([&](beast::error_code e) {
            if (!e) resolver.cancel();
        });
        io_.restart();
        io_.run();
        if (ec) {
            error = "cannot find the server " + server_.host + ": " + ec.message();
            return false;
        }
        if (server_.tls)
            secure_.emplace(io_, tls_);
        else
            plain_.emplace(io_);
        // This deadline stays on the stream and covers the handshake too, which sets none of its
        // own.
        tcp().expires_at(deadline);
        if ((ec = Run([&](auto handler) { tcp().async_connect(endpoints, std::move(handler)); }))) {
            error = "cannot connect to " + Where() + ": " + ec.message();
            Drop();
            return false;
        }
        return !server_.tls || Handshake(error);
    }

    bool Handshake(std::string& error) {
        // The name the certificate must carry, and the name the server picks it by.
        secure_->set_verify_callback(asio::ssl::host_name_verification(server_.host));
        // The server name extension carries host names only, so a literal address is left out.
        if (!IsAddress(server_.host))
            SSL_set_tlsext_host_name(secure_->native_handle(), server_.host.c_str());
        const beast::error_code ec = Run([&](auto handler) {
            secure_->async_handshake(asio::ssl::stream_base::client, std::move(handler));
        });
        if (!ec) return true;
        error = "no secure connection to " + Where() + ": " + ec.message();
        Drop();
        return false;
    }

    std::optional<HttpReply> Exchange(const std::string& path, const Headers& headers,
                                      const std::string& body, Clock::time_point deadline,
                                      std::string& error) {
        http::request<http::string_body> request{http::verb::post, server_.prefix + path, 11};
        // Only an IPv6 host holds a colon after Parse. It gets its brackets back here: "::1" and
        // 8040 become "[::1]:8040".
        const bool v6 = server_.host.find(':') != std::string::npos;
        request.set(http::field::host, (v6 ? "[" + server_.host + "]" : server_.host) + ":" +
                                           std::to_string(server_.port));
        request.set(http::field::user_agent, "sandwell");
        request.set(http::field::content_type, "application/json");
        // set() replaces a field of the same name, so the caller's headers win over those above.
        for (const auto& [name, value] : headers) request.set(name, value);
        request.body() = body;
        request.keep_alive(true);
        // Sets Content-Length from the body, so it must come after the body is assigned.
        request.prepare_payload();

        http::response_parser<http::string_body> parser;
        parser.body_limit(kMaxAnswerBytes);
        // A kept connection still carries the deadline of an earlier Post, which would end this
        // one too soon.
        tcp().expires_at(deadline);
        beast::error_code ec = Run([&](auto handler) {
            if (secure_)
                http::async_write(*secure_, request, std::move(handler));
            else
                http::async_write(*plain_, request, std::move(handler));
        });
        if (!ec)
            ec = Run([&](auto handler) {
                if (secure_)
                    http::async_read(*secure_, buffer_, parser, std::move(handler));
                else
                    http::async_read(*plain_, buffer_, parser, std::move(handler));
            });
        if (ec) {
            error = ec == beast::error::timeout
                        ? "no answer from " + Where() + " in time"
                        : "the exchange with " + Where() + " failed: " + ec.message();
            return std::nullopt;
        }
        // The server's answer decides whether the connection may be kept; the reuse window counts
        // from this moment.
        keepAlive_ = parser.get().keep_alive();
        lastAnswer_ = Clock::now();
        return HttpReply{static_cast<int>(parser.get().result_int()),
                         std::move(parser.get().body())};
    }

    // Also fine with nothing open. Clearing the buffer matters: bytes left from the old connection
    // would be parsed as the start of the next one's answer.
    void Drop() {
        if (Open()) {
            beast::error_code ignored;
            tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
            tcp().close();
        }
        secure_.reset();
        plain_.reset();
        buffer_.clear();
        keepAlive_ = false;
    }

    ServerUrl server_;
    std::string caFile_;
    std::string setupError_;
    // Declared before the streams, which use it and so must be destroyed first.
    asio::io_context io_;
    asio::ssl::context tls_{asio::ssl::context::tls_client};
    std::optional<beast::tcp_stream> plain_;
    std::optional<beast::ssl_stream<beast::tcp_stream>> secure_;
    beast::flat_buffer buffer_;
    bool keepAlive_ = false;
    Clock::time_point lastAnswer_;
};

HttpClient::HttpClient(ServerUrl server, std::string caFile)
    : impl_(std::make_unique<Impl>(std::move(server), std::move(caFile))) {}

HttpClient::~HttpClient() = default;

std::optional<HttpReply> HttpClient::Post(const std::string& path, const Headers& headers,
                                          const std::string& body,
                                          std::chrono::milliseconds timeout, std::string& error) {
    return impl_->Post(path, headers, body, timeout, error);
}

}  // namespace net
