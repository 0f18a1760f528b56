#pragma once

// The far side of a link, made without the code under test.

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/descriptor.hpp"
#include "platform/ipc/names.hpp"

namespace sombrelk {

/// The file in which the system keeps the shared memory `name`.
inline std::string shared_memory_file(std::string_view name) { return "/dev/shm" + platform::shared_memory_name(name); }

/// For a child process: tells the test that it has got this far, and stays until its input is closed.
inline void say_ready_and_wait() {
  std::puts("ready");
  std::fflush(stdout);
  std::getchar();
}

class plain_socket {
 public:
  explicit plain_socket(int number) : file_(number) {}

  /// Listens on a free port of the loopback address.
  static plain_socket listening() {
    plain_socket server(socket(AF_INET, SOCK_STREAM, 0));
    const sockaddr_in address = loopback(0);
    check(bind(server.file_.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
          listen(server.file_.number(), 4) == 0);
    return server;
  }

  static plain_socket connected_to(std::uint16_t port) {
    plain_socket client(socket(AF_INET, SOCK_STREAM, 0));
    const sockaddr_in address = loopback(port);
    check(connect(client.file_.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    return client;
  }

  std::uint16_t port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(file_.number(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }

  bool has_visitor() const {
    pollfd request{file_.number(), POLLIN, 0};
    return poll(&request, 1, 0) > 0;
  }

  plain_socket accept() const { return plain_socket(::accept(file_.number(), nullptr, nullptr)); }

  void send(std::string_view bytes) const {
    check(::send(file_.number(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == std::ssize(bytes));
  }

  /// Fewer than `count` only when the peer closes.
  std::string receive(std::size_t count = 1000) const {
    std::string bytes(count, '\0');
    const ssize_t received = recv(file_.number(), bytes.data(), count, MSG_WAITALL);
    bytes.resize(received < 0 ? 0 : received);
    return bytes;
  }

  void stop_sending() const { shutdown(file_.number(), SHUT_WR); }

  /// Closes with a reset, as the system of a crashed peer would.
  void abort() {
    const linger at_once{1, 0};
    setsockopt(file_.number(), SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    file_ = {};
  }

 private:
  static sockaddr_in loopback(std::uint16_t port) { return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}}; }

  static void check(bool succeeded) {
    if (!succeeded) throw std::runtime_error("the test's own socket failed");
  }

  platform::descriptor file_;
};

}  // namespace sombrelk
