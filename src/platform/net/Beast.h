// Boost.Beast and Asio for the HTTP server and client, with the names they use for them.
#pragma once

// clang-format off
#include <utility>  // before Asio: its awaitable.hpp (Boost 1.74) uses std::exchange without it
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
// clang-format on

namespace net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

}  // namespace net
