#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sombrelk {

/// Turns the body of a request, whatever its method and path, into the plain text of the reply. It is called from all
/// the server's threads. Any error that it raises, a program error too, becomes HTTP status 500.
using http_handler = std::function<std::string(std::string_view body)>;

struct http_settings {
  std::uint16_t port = 80;  ///< 0 takes any free port
  int threads = 1;          ///< how many requests may be handled at once
  std::size_t largest_body = std::size_t{2} << 20;
  /// The most that all clients together may make the server hold: 16 KiB for each connection, 64 KiB more for one
  /// that sends a body, and the body. A client that would go over gets 503 Service Unavailable. Bodies of more than
  /// 16 KiB get no more than half of this, so that small requests still find room.
  std::size_t bytes_in_flight = std::size_t{128} << 20;
  /// How long a client may take over each of: the header of its next request, the body, and taking the reply.
  std::chrono::milliseconds patience = std::chrono::seconds(30);
};

/// An HTTP/1.1 server on the loopback address.
class http_server {
 public:
  static constexpr std::string_view address = "127.0.0.1";

  /// Starts to listen. A port that cannot be opened is an `io_error`.
  http_server(const http_settings& settings, http_handler handler);
  ~http_server();

  std::uint16_t port() const;

  /// Serves until `stop` is called or the process gets SIGINT or SIGTERM. When a handler is still busy two seconds
  /// after such a signal, the process ends there and then with exit code 0.
  void run();

  /// Safe from any thread.
  void stop();

 private:
  class listener;
  std::unique_ptr<listener> listener_;
};

}  // namespace sombrelk
