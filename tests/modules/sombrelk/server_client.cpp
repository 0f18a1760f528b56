/*
 * Starts the server as a child process, learns its port from what it prints, and talks HTTP to it
 * over a plain blocking socket. Received bytes gather in one buffer, from which a reply takes just
 * its own header and body, so the start of a following reply stays there for the next call.
 */
#include "tests/modules/sombrelk/server_client.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <sys/socket.h>

#include <stdexcept>

#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

std::vector<std::string> command_line(std::vector<std::string> launcher, const std::vector<std::string>& arguments) {
  // The launcher's words come first, so that it runs the server; without one the server's path
  // itself leads the command.
  launcher.insert(launcher.end(), {SOMBRELK_PATH, "-p", "0"});
  launcher.insert(launcher.end(), arguments.begin(), arguments.end());
  return launcher;
}

}  // namespace

http_client::http_client(std::uint16_t port, const char* address)
    : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  // After 120 seconds of silence recv fails with EAGAIN, which receive_more turns into an
  // exception, so a stuck server cannot hang the test.
  const timeval patience{.tv_sec = 120};
  setsockopt(socket_.number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  const sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {inet_addr(address)}};
  if (connect(socket_.number(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0)
    throw std::runtime_error("cannot connect");
}

bool http_client::send(std::string_view bytes) {
  // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the test
  // program. A partial write also counts as failure.
  return ::send(socket_.number(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool http_client::receive_more() {
  char block[8192];
  const auto count = recv(socket_.number(), block, sizeof block, 0);
  if (count < 0 && errno == EAGAIN) throw std::runtime_error("the server neither answers nor hangs up");
  if (count > 0) received_.append(block, count);
  return count > 0;
}

http_reply http_client::receive_header() {
  constexpr std::string_view header_end = "\r\n\r\n";
  while (received_.find(header_end) == std::string::npos)
    if (!receive_more()) return {};
  http_reply reply{.header = received_.substr(0, received_.find(header_end) + header_end.size())};
  received_.erase(0, reply.header.size());
  // The sizeof counts the terminating null, so it gives 9, which skips the eight characters of the
  // version and the space after them.
  reply.status = std::stoi(reply.header.substr(sizeof "HTTP/1.1"));
  return reply;
}

http_reply http_client::receive() {
  constexpr std::string_view length_field = "Content-Length: ";
  auto reply = receive_header();
  if (reply.status == 0) return reply;
  const auto length = std::stoul(reply.header.substr(reply.header.find(length_field) + length_field.size()));
  while (received_.size() < length)
    if (!receive_more()) return {};
  // Reached only with the whole body in the buffer; a connection that closes earlier gives an
  // empty reply with status 0.
  reply.body = received_.substr(0, length);
  received_.erase(0, length);
  return reply;
}

http_reply http_client::post(std::string_view body) {
  send(post_request(body));
  return receive();
}

std::string post_request(std::string_view body) {
  return fmt::format("POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: {}\r\n\r\n{}", body.size(), body);
}

running_server::running_server(const std::vector<std::string>& arguments, std::vector<std::string> launcher)
    : child_process(command_line(std::move(launcher), arguments)) {
  constexpr std::string_view listening = "Listening for requests on http://127.0.0.1:";
  // Lines before the announcement are kept, so that if the output ends without it the exception
  // can show what the server said.
  while (const auto line = read_line()) {
    if (line->starts_with(listening)) {
      port = static_cast<std::uint16_t>(std::stoi(line->substr(listening.size())));
      return;
    }
    banner.push_back(*line);
  }
  throw std::runtime_error(fmt::format("the server did not start: {}", fmt::join(banner, "\n")));
}

long running_server::status_number(std::string_view field) const {
  const auto status = contents_of(fmt::format("/proc/{}/status", id()));
  // The newline in the search ties the name to the start of a line; the 2 skips that newline and
  // the colon. Then stol passes over the blanks and stops before the unit.
  return std::stol(status.substr(status.find(fmt::format("\n{}:", field)) + field.size() + 2));
}

std::string grid_request(double gap) {
  // Without a gap the boxes measure 500 × 48 = 24,000 cubic metres, so 12,000,000 kg sinks half of
  // them in fresh water.
  std::string request = "500 boxes of 4 by 2 by 6 metres\n";
  for (int x = 0; x < 100; x += 4)
    for (int y = -10; y < 10; y += 2)
      for (int z = 0; z < 12; z += 6)
        request += fmt::format("{} {:g} {} {:g} {} {:g}\n", y, y + 2 - gap, z, z + 6 - gap, x, x + 4 - gap);
  return request + "12000000 0.2 7 51\n";
}

}  // namespace sombrelk
