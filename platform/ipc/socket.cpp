/*
 * Carries bytes over IPv4 TCP connections and Unix sockets behind one interface. A `socket` is
 * built on a descriptor that is already connected or accepted, and a `listener` on one that
 * already listens, so a failed set-up comes out as null. Each transfer waits for readiness, then
 * tries, and goes round again when the try failed for a passing reason. A `listener` tells its
 * clients' sockets that they are pipes when it has a socket file.
 */
#include "platform/ipc/socket.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

#include "platform/detail/system_call.hpp"
#include "platform/ipc/names.hpp"

namespace sombrelk::platform {
namespace {

/// The most that one call takes in. A pipe's longer messages travel as several, since a Unix socket has a limit.
constexpr std::size_t largest_packet = 32 * 1024;
constexpr int backlog = 1;

/// No socket blocks: all waiting is done in `wait_until_ready`.
descriptor new_socket(int family, int type) {
  return descriptor(::socket(family, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

void switch_on(const descriptor& file, int level, int option) {
  const int on = 1;
  setsockopt(file.number(), level, option, &on, sizeof on);
}

template <class Address>
bool connect_to(const descriptor& file, const Address& address) {
  return connect(file.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

template <class Address>
bool listen_on(const descriptor& file, const Address& address) {
  return bind(file.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
         listen(file.number(), backlog) == 0;
}

/// Once `limit` has passed nothing counts as ready, or a peer that keeps talking could hold us for ever.
bool ready_before(const deadline& limit, const descriptor& file, short event) {
  return (!limit || std::chrono::steady_clock::now() < *limit) && wait_until_ready(file, event, limit);
}

/// Whether `event`, an error or a hang-up is there now.
bool is_signalled(const descriptor& file, short event) {
  // A limit of now turns the wait into a mere look; `ready_before` would refuse a limit already
  // reached. A closed descriptor counts as signalled, so both status queries are true after
  // `close`.
  return !file || wait_until_ready(file, event, std::chrono::steady_clock::now());
}

std::optional<sockaddr_un> pipe_address(std::string_view name) {
  sockaddr_un address{.sun_family = AF_UNIX};
  const auto file = pipe_socket_file(name);
  // The path must leave room for a closing zero: on Linux `sun_path` holds 108 bytes, so 107
  // characters fit and 108 are refused.
  if (!file || file->size() >= sizeof address.sun_path) return std::nullopt;
  file->copy(address.sun_path, file->size());
  return address;
}

/// Asks with a socket of the wrong type, which a live server turns down for that reason without seeing a client.
bool is_left_by_dead_server(const sockaddr_un& address) {
  const descriptor probe = new_socket(AF_UNIX, SOCK_DGRAM);
  // With no server behind the file the answer is ECONNREFUSED, and from a live one EPROTOTYPE. A
  // missing file gives ENOENT, and then there is nothing to remove.
  return !connect_to(probe, address) && errno == ECONNREFUSED;
}

}  // namespace

std::optional<std::string> resolve_host(const std::string& host) {
  const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0) return std::nullopt;
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
  freeaddrinfo(found);
  return text;
}

bool is_host_address(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1 && address.s_addr != INADDR_ANY;
}

std::unique_ptr<socket> socket::connect_tcp(const std::string& address, std::uint16_t port, deadline limit) {
  sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(port)};
  descriptor file = new_socket(AF_INET, SOCK_STREAM);
  if (!file || inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return nullptr;
  if (!connect_to(file, peer) && errno != EINPROGRESS) return nullptr;

  int error = 0;
  socklen_t size = sizeof error;
  // A failed attempt makes the socket writable too, so only SO_ERROR tells whether there is a
  // connection.
  if (!ready_before(limit, file, POLLOUT) || getsockopt(file.number(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
      error != 0)
    return nullptr;
  switch_on(file, IPPROTO_TCP, TCP_NODELAY);
  return std::unique_ptr<socket>(new socket(std::move(file), false, limit));
}

std::unique_ptr<socket> socket::connect_pipe(std::string_view name) {
  const auto address = pipe_address(name);
  descriptor file = new_socket(AF_UNIX, SOCK_SEQPACKET);
  if (!address || !connect_to(file, *address)) return nullptr;
  return std::unique_ptr<socket>(new socket(std::move(file), true, {}));
}

bool socket::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!ready_before(limit_, file_, POLLOUT)) return false;
    // Of 70000 bytes a pipe gets messages of 32768, 32768 and 4464. TCP may take fewer than
    // offered, and the loop sends the rest. An empty message is never sent, as the receiver would
    // take it for the end.
    const ssize_t count = ::send(file_.number(), bytes.data(), std::min(bytes.size(), largest_packet), MSG_NOSIGNAL);
    if (count >= 0)
      bytes.remove_prefix(count);
    else if (!worth_retrying())
      return false;
  }
  return true;
}

std::string socket::receive(std::size_t most) {
  if (!is_pipe_) return receive_once(std::min(most, largest_packet));
  // The system drops what is not read of a message, so each is taken whole.
  if (rest_of_message_.empty()) rest_of_message_ = receive_once(largest_packet);
  // A message of 10 bytes read with `most` at 4 comes out as 4, 4 and 2 bytes, and the next
  // message is not touched before that.
  std::string bytes = rest_of_message_.substr(0, most);
  rest_of_message_.erase(0, most);
  return bytes;
}

std::string socket::receive_once(std::size_t most) {
  char packet[largest_packet];
  while (ready_before(limit_, file_, POLLIN)) {
    const ssize_t count = recv(file_.number(), packet, most, 0);
    if (count >= 0) return {packet, static_cast<std::size_t>(count)};
    // A pipe whose peer left something unread says so once, ahead of the messages that are still to be had.
    if (!worth_retrying() && !(is_pipe_ && errno == ECONNRESET)) break;
  }
  return {};
}

bool socket::has_failed() const { return is_signalled(file_, 0); }

// This can be true while bytes that the peer sent earlier are still waiting to be received.
bool socket::peer_has_stopped_sending() const { return is_signalled(file_, POLLRDHUP); }

void socket::close() {
  if (file_) shutdown(file_.number(), SHUT_RDWR);
  file_ = {};
  // Otherwise `receive` would go on handing out the rest of a pipe's message after the close.
  rest_of_message_.clear();
}

std::unique_ptr<listener> listener::on_tcp_port(std::uint16_t port) {
  descriptor file = new_socket(AF_INET, SOCK_STREAM);
  switch_on(file, SOL_SOCKET, SO_REUSEADDR);
  switch_on(file, IPPROTO_TCP, TCP_NODELAY);  // its clients' sockets inherit this
  if (!listen_on(file, sockaddr_in{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {INADDR_ANY}}))
    return nullptr;
  return std::unique_ptr<listener>(new listener(std::move(file), ""));
}

std::unique_ptr<listener> listener::on_pipe(std::string_view name) {
  const auto address = pipe_address(name);
  if (!address) return nullptr;
  // `bind` refuses a path that exists, so a leftover file has to go first. A live server's file
  // stays and makes `listen_on` fail.
  if (is_left_by_dead_server(*address)) unlink(address->sun_path);
  descriptor file = new_socket(AF_UNIX, SOCK_SEQPACKET);
  if (!listen_on(file, *address)) return nullptr;
  return std::unique_ptr<listener>(new listener(std::move(file), address->sun_path));
}

std::unique_ptr<socket> listener::accept() {
  while (wait_until_ready(file_, POLLIN, {})) {
    // On Linux an accepted socket does not take over the listener's non-blocking mode, so it is
    // asked for again.
    descriptor client(accept4(file_.number(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (client) return std::unique_ptr<socket>(new socket(std::move(client), !socket_file_.empty(), {}));
    // ECONNABORTED concerns one client that left before it was accepted, so the wait goes on for
    // the next.
    if (!worth_retrying() && errno != ECONNABORTED) break;
  }
  return nullptr;
}

std::uint16_t listener::tcp_port() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(file_.number(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

void listener::close() {
  // The file goes while we still hold the socket. After closing, a new server could already have
  // put its own file at that path, and this would remove it. A second call finds no descriptor and
  // leaves the path alone.
  if (file_ && !socket_file_.empty()) unlink(socket_file_.c_str());
  file_ = {};
}

}  // namespace sombrelk::platform
