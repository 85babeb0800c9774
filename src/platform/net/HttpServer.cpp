/*
 * Serves HTTP or HTTPS with two sets of threads: I/O threads move the bytes, and a separate pool
 * runs the handler, so a slow handler does not hold up other connections. Each accepted socket
 * becomes a Connection that loops through Read, OnRead, Handle and Write until one side ends it.
 * Its pending operations hold shared pointers to it and keep it alive, while the server's table
 * holds only weak ones. Start loads the certificates, binds and then starts the threads; Stop lets
 * answers in progress finish for a limited time before it joins them.
 */
#include "platform/net/HttpServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/Beast.h"

namespace net {

// The lookup is exact and the keys are stored in lower case, so "Content-Type" finds nothing. A
// missing header and an empty one both give an empty string.
std::string HttpRequest::Header(const std::string& lowerCaseName) const {
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
}

namespace {

constexpr auto kDrainTime = std::chrono::seconds(2);  // for a refused request's rest to arrive
// 1 MiB; a client that sends more after a refusal is cut off.
constexpr size_t kMaxDrainBytes = 1 << 20;

std::string Lower(std::string text) {
    // Taken as unsigned char, because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// One client connection, on a strand of its own, for either kind of stream.
class ConnectionBase : public std::enable_shared_from_this<ConnectionBase> {
public:
    virtual ~ConnectionBase() = default;
    virtual void Start() = 0;
    // From any thread: a connection that waits for a request is closed; one whose request
    // is being answered closes after the answer.
    virtual void Shutdown() = 0;
};

class HttpServer::Impl {
public:
    // The pool gets at least one thread; with none, requests would be queued and never answered.
    Impl(HttpServerOptions options, HttpHandler handler, HttpRefusal refuse)
        : options_(std::move(options)),
          handler_(std::move(handler)),
          refuse_(std::move(refuse)),
          handlers_(static_cast<size_t>(std::max(1, options_.handlerThreads))) {}

    bool Start(std::string& error);
    void Stop();

    const HttpServerOptions& options() const { return options_; }
    bool stopping() const { return stopping_; }
    bool tls() const { return tls_.has_value(); }
    uint16_t port() const { return port_; }

    // Runs the handler on the handler pool; `done` gets its response there.
    void Handle(HttpRequest request, std::function<void(HttpResponse)> done);
    HttpResponse Refuse(int status, const std::string& why) const { return refuse_(status, why); }

    // Counts connections until they are destroyed, so one that is closing or draining still takes
    // a place.
    int OpenConnections() const {
        std::lock_guard lock(connectionsMutex_);
        return static_cast<int>(connections_.size());
    }
    // Called by a connection's destructor. It takes connectionsMutex_, so the last reference to a
    // connection must not be released while that mutex is held. Emptying the table wakes Stop.
    void Forget(const ConnectionBase* connection) {
        std::lock_guard lock(connectionsMutex_);
        connections_.erase(connection);
        if (connections_.empty()) allClosed_.notify_all();
    }

private:
    bool Bind(std::string& error);
    void Accept();
    void Accepted(beast::error_code ec, tcp::socket socket);

    HttpServerOptions options_;
    HttpHandler handler_;
    HttpRefusal refuse_;
    // The connections, by address, until each is destroyed; declared before the I/O
    // context, whose destruction destroys the last of them.
    mutable std::mutex connectionsMutex_;
    std::condition_variable allClosed_;
    std::unordered_map<const ConnectionBase*, std::weak_ptr<ConnectionBase>> connections_;
    std::atomic<bool> stopping_{false};
    uint16_t port_ = 0;
    asio::thread_pool handlers_;
    asio::io_context io_;
    // The I/O threads run until Stop, also while no socket waits (a stopping server whose
    // last answers are still being made).
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning_{io_.get_executor()};
    std::optional<asio::ssl::context> tls_;
    tcp::acceptor acceptor_{io_};
    asio::steady_timer retry_{io_};
    std::vector<std::thread> threads_;
};

namespace {

template <class Stream>
class Connection : public ConnectionBase {
public:
    Connection(HttpServer::Impl& server, Stream stream, std::string peer)
        : server_(server), stream_(std::move(stream)), peer_(std::move(peer)) {}
    ~Connection() override { server_.Forget(this); }

    // Moves onto the connection's strand, where the stream and the flags below are used without a
    // lock.
    void Start() override {
        asio::dispatch(stream_.get_executor(), [self = Self()] { self->Begin(); });
    }
    void Shutdown() override {
        asio::post(stream_.get_executor(), [self = Self()] {
            // While a request is handled or answered reading_ is false and nothing happens here;
            // Write then sees stopping() and turns keep-alive off.
            if (self->reading_) self->Close();
        });
    }

private:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    std::shared_ptr<Connection> Self() {
        return std::static_pointer_cast<Connection>(shared_from_this());
    }
    beast::tcp_stream& tcp() { return beast::get_lowest_layer(stream_); }

    void Begin() {
        if constexpr (kTls) {
            // The handshake has this time to itself; Read sets a new deadline for the first
            // request.
            tcp().expires_after(server_.options().requestTimeout);
            reading_ = true;  // nothing of a request has come yet
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = Self()](beast::error_code ec) {
                                        self->reading_ = false;
                                        if (ec) return self->Close();
                                        self->Read();
                                    });
        } else {
            Read();
        }
    }

    void Read() {
        // Stop may have come after Write had already chosen keep-alive. Shutdown then found
        // reading_ false and did nothing, so the connection must end here.
        if (server_.stopping()) return Close();
        const HttpServerOptions& o = server_.options();
        // A parser serves one message only, so each request gets a new one. The buffer stays,
        // since it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(o.maxHeaderBytes));
        parser_->body_limit(o.maxBodyBytes);
        // One deadline for the whole request: idle time, header and body together.
        tcp().expires_after(o.requestTimeout);
        reading_ = true;
        http::async_read(stream_, buffer_, *parser_,
                         [self = Self()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        reading_ = false;
        // The two limit errors share their category with the syntax errors, so they are tested
        // first; otherwise they would be answered with 400.
        if (ec == http::error::body_limit)
            return Refuse(413, "the request body is larger than the server takes");
        if (ec == http::error::header_limit)
            return Refuse(431, "the request header is larger than the server takes");
        // bad_method only serves to name the HTTP error category. End of stream and a partial
        // message belong to it too, but there the client has stopped sending and gets no answer.
        if (ec && &ec.category() == &http::make_error_code(http::error::bad_method).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return Refuse(400, "the request is not HTTP/1.1");
        if (ec) return Close();  // the client left, went silent, or the server stops

        http::request<http::string_body> message = parser_->release();
        HttpRequest request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        // Names differing only in case share one entry and the last value wins: "X-A: 1" followed
        // by "x-a: 2" leaves "x-a" with "2".
        for (const auto& field : message)
            request.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
        request.body = std::move(message.body());
        request.peer = peer_;
        const bool keepAlive = message.keep_alive();
        // The response is made on a pool thread and posted back, so that only the strand touches
        // the stream. Meanwhile `self` keeps the connection alive, and no read is pending, so a
        // client's next request waits its turn.
        server_.Handle(std::move(request), [self = Self(), keepAlive](HttpResponse response) {
            asio::post(self->stream_.get_executor(),
                       [self, keepAlive, response = std::move(response)]() mutable {
                           self->Write(std::move(response), keepAlive);
                       });
        });
    }

    void Refuse(int status, const std::string& why) {
        Write(server_.Refuse(status, why), false);
        // Setting this after Write is early enough: the write's completion runs on this strand, so
        // not before the current handler has returned.
        refused_ = true;
    }

    // Keeps the response in a member, because async_write uses it until the completion runs. What
    // follows is chosen there: close on an error, drain after a refusal, close without keep-alive,
    // or read the next request.
    void Write(HttpResponse answer, bool keepAlive) {
        ++served_;
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(answer.status));
        response_.set(http::field::server, "sandwell");
        response_.set(http::field::content_type, answer.contentType);
        response_.body() = std::move(answer.body);
        // With a limit of 3, the third answer finds served_ at 3 and is sent with keep-alive off,
        // so the client learns that the connection ends.
        response_.keep_alive(keepAlive && !server_.stopping() &&
                             served_ < server_.options().maxRequestsPerConnection);
        response_.prepare_payload();
        tcp().expires_after(server_.options().writeTimeout);
        http::async_write(stream_, response_, [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            if (self->refused_) return self->Drain();
            if (!self->response_.keep_alive()) return self->Close();
            self->Read();
        });
    }

    // After a refusal the client may still be sending: what it sends is read and dropped for
    // a moment, so that closing does not reset the connection before it read the refusal.
    void Drain() {
        beast::error_code ignored;
        tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole drain and not renewed by DrainSome, so a client that trickles
        // bytes cannot prolong it.
        tcp().expires_after(kDrainTime);
        DrainSome();
    }
    void DrainSome() {
        tcp().async_read_some(asio::buffer(drain_),
                              [self = Self()](beast::error_code ec, size_t n) {
                                  self->drained_ += n;
                                  if (ec || self->drained_ > kMaxDrainBytes) return self->Close();
                                  self->DrainSome();
                              });
    }

    // Does not destroy the connection: pending operations end with an error, and the object goes
    // when the last handler holding `self` is gone.
    void Close() {
        beast::error_code ignored;
        tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
        tcp().close();
    }

    HttpServer::Impl& server_;
    Stream stream_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    bool reading_ = false;
    bool refused_ = false;
    int served_ = 0;
    std::array<char, 4096> drain_{};
    size_t drained_ = 0;
};

}  // namespace

bool HttpServer::Impl::Start(std::string& error) {
    // True when just one of the two is given. With both empty the server speaks plain HTTP.
    if (options_.certFile.empty() != options_.keyFile.empty()) {
        error = "TLS needs both a certificate and its key";
        return false;
    }
    if (!options_.certFile.empty()) {
        tls_.emplace(asio::ssl::context::tls_server);
        tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                          asio::ssl::context::no_tlsv1_1);
        beast::error_code ec;
        tls_->use_certificate_chain_file(options_.certFile, ec);
        if (ec) {
            error = "cannot use the certificate " + options_.certFile + ": " + ec.message();
            return false;
        }
        tls_->use_private_key_file(options_.keyFile, asio::ssl::context::pem, ec);
        if (ec) {
            error = "cannot use the key " + options_.keyFile + ": " + ec.message();
            return false;
        }
    }
    if (!Bind(error)) return false;
    // The first accept is queued before the threads start; they pick it up once they run the
    // context.
    Accept();
    for (int i = 0; i < std::max(1, options_.ioThreads); ++i)
        threads_.emplace_back([this] { io_.run(); });
    return true;
}

bool HttpServer::Impl::Bind(std::string& error) {
    beast::error_code ec;
    // make_address takes only literal addresses and looks up no names, so "localhost" is
    // translated by hand, to IPv4 alone.
    const std::string host = options_.host == "localhost" ? "127.0.0.1" : options_.host;
    const asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec) {
        error = "cannot listen on " + options_.host + ": not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, options_.port);
    const std::string where = options_.host + ":" + std::to_string(options_.port);
    // The chain stops at the first step that fails, with its error in `ec`.
    if (acceptor_.open(endpoint.protocol(), ec) ||
        acceptor_.set_option(asio::socket_base::reuse_address(true), ec) ||
        acceptor_.bind(endpoint, ec) ||
        acceptor_.listen(asio::socket_base::max_listen_connections, ec)) {
        error = "cannot listen on " + where + ": " + ec.message();
        return false;
    }
    // Read back from the socket, because with port 0 the system picks a free one.
    port_ = acceptor_.local_endpoint().port();
    return true;
}

// Gives each new socket its own strand, so that handlers of one connection do not overlap although
// several threads run the context. One accept is pending at a time; Accepted asks for the next.
void HttpServer::Impl::Accept() {
    acceptor_.async_accept(
        asio::make_strand(io_),
        [this](beast::error_code ec, tcp::socket socket) { Accepted(ec, std::move(socket)); });
}

void HttpServer::Impl::Accepted(beast::error_code ec, tcp::socket socket) {
    // Returning without a new Accept ends the accept loop.
    if (stopping_ || !acceptor_.is_open()) return;
    if (ec) {
        // Out of file descriptors, most likely: try again shortly rather than spin.
        retry_.expires_after(std::chrono::milliseconds(50));
        retry_.async_wait([this](beast::error_code) { Accept(); });
        return;
    }
    // Over the limit the socket is closed without an answer, and accepting goes on.
    if (OpenConnections() >= options_.maxConnections) {
        socket.close(ec);
        return Accept();
    }
    beast::error_code peerError;
    // Asked before the socket is moved into the stream. The client may already be gone, and then
    // the peer is an empty string.
    const tcp::endpoint peerEndpoint = socket.remote_endpoint(peerError);
    std::string peer = peerError ? std::string() : peerEndpoint.address().to_string();
    std::shared_ptr<ConnectionBase> connection;
    beast::tcp_stream stream(std::move(socket));
    if (tls_)
        connection = std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
            *this, beast::ssl_stream<beast::tcp_stream>(std::move(stream), *tls_), std::move(peer));
    else
        connection = std::make_shared<Connection<beast::tcp_stream>>(*this, std::move(stream),
                                                                     std::move(peer));
    {
        // Entered before Start, so that the connection is in the table before it begins to work
        // and its destructor has an entry to remove.
        std::lock_guard lock(connectionsMutex_);
        connections_[connection.get()] = connection;
    }
    connection->Start();
    Accept();
}

void HttpServer::Impl::Handle(HttpRequest request, std::function<void(HttpResponse)> done) {
    // An exception derived from std::exception becomes a 500 answer from the refusal function, so
    // the client still gets a response.
    asio::post(handlers_, [this, request = std::move(request), done = std::move(done)] {
        HttpResponse response;
        try {
            response = handler_(request);
        } catch (const std::exception& e) {
            response = refuse_(500, std::string("the server failed to answer: ") + e.what());
        }
        done(std::move(response));
    });
}

void HttpServer::Impl::Stop() {
    // Only the first call does the work; the destructor's call after an explicit Stop returns at
    // once.
    if (stopping_.exchange(true)) return;
    asio::post(io_, [this] {
        beast::error_code ignored;
        acceptor_.close(ignored);
        retry_.cancel();
    });
    // Strong references are gathered under the lock but released outside it, because destroying a
    // connection calls Forget, which locks the same mutex.
    std::vector<std::shared_ptr<ConnectionBase>> open;
    {
        std::lock_guard lock(connectionsMutex_);
        for (auto& [key, weak] : connections_)
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
    for (auto& connection : open) connection->Shutdown();
    // These references would otherwise keep the connections in the table, and the wait below would
    // run to its full time-out.
    open.clear();
    {
        std::unique_lock lock(connectionsMutex_);
        allClosed_.wait_for(lock, options_.stopTimeout, [this] { return connections_.empty(); });
    }
    keepRunning_.reset();
    // Connections still open after the time-out are abandoned: their remaining handlers do not run
    // and are destroyed with the context.
    io_.stop();
    // A thread cannot join itself, so Stop must not be called from an I/O thread.
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    // Waits for queued and running handlers without a time limit. Responses they still post go to
    // the stopped context, which exists as long as this object.
    handlers_.join();
}

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler, HttpRefusal refuse)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler), std::move(refuse))) {}

HttpServer::~HttpServer() {
    // Must come before impl_ is destroyed: a std::thread that is still joinable ends the program
    // in its destructor.
    Stop();
}

bool HttpServer::Start(std::string& error) {
    return impl_->Start(error);
}
uint16_t HttpServer::port() const {
    return impl_->port();
}
bool HttpServer::tls() const {
    return impl_->tls();
}
void HttpServer::Stop() {
    impl_->Stop();
}
int HttpServer::OpenConnections() const {
    return impl_->OpenConnections();
}

}  // namespace net
