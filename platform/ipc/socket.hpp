#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.hpp"

namespace sombrelk::platform {

/// The dotted IPv4 address of `host`, by the system's resolver.
std::optional<std::string> resolve_host(const std::string& host);

/// True for a dotted IPv4 address other than 0.0.0.0.
bool is_host_address(const std::string& text);

/// One end of a TCP connection or of a named pipe. A pipe is a Unix socket that keeps its messages apart.
/// No operation raises SIGPIPE.
class socket {
 public:
  /// Both give null when there is no connection to be had. `limit` also ends every later wait of the socket.
  static std::unique_ptr<socket> connect_tcp(const std::string& address, std::uint16_t port, deadline limit = {});
  static std::unique_ptr<socket> connect_pipe(std::string_view name);

  /// Sends all of `bytes`; false when the connection fails first.
  bool send(std::string_view bytes);

  /// Waits for bytes, and gives up to `most` of them, from one message if this is a pipe. Empty when the peer has
  /// closed its end or the connection has failed.
  std::string receive(std::size_t most);

  /// These two do not wait.
  bool has_failed() const;
  bool peer_has_stopped_sending() const;

  /// Ends the connection in both directions. Every later operation fails.
  void close();

 private:
  friend class listener;
  socket(descriptor file, bool is_pipe, deadline limit) : file_(std::move(file)), is_pipe_(is_pipe), limit_(limit) {}

  std::string receive_once(std::size_t most);

  descriptor file_;
  bool is_pipe_;
  deadline limit_;
  std::string rest_of_message_;
};

/// Where clients connect.
class listener {
 public:
  /// On every address of this machine; port 0 takes a free one. Null when the port cannot be had.
  static std::unique_ptr<listener> on_tcp_port(std::uint16_t port);
  /// Null when the pipe already has a server, or cannot be made.
  static std::unique_ptr<listener> on_pipe(std::string_view name);

  listener(const listener&) = delete;
  ~listener() { close(); }

  /// Waits for the next client; null on failure.
  std::unique_ptr<socket> accept();

  std::uint16_t tcp_port() const;
  void close();

 private:
  listener(descriptor file, std::string socket_file) : file_(std::move(file)), socket_file_(std::move(socket_file)) {}

  descriptor file_;
  std::string socket_file_;  ///< empty for TCP
};

}  // namespace sombrelk::platform
