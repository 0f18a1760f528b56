#pragma once

// The real server as a process, and a client that shares no code with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.hpp"
#include "tests/support/child_process.hpp"

namespace sombrelk {

struct http_reply {
  int status = 0;  ///< 0 when the server closed the connection without one
  std::string header;
  std::string body;
};

class http_client {
 public:
  /// Throws when nobody listens.
  explicit http_client(std::uint16_t port, const char* address = "127.0.0.1");

  /// False once the server takes no more.
  bool send(std::string_view bytes);

  /// The next reply, up to its empty line.
  http_reply receive_header();
  http_reply receive();

  http_reply post(std::string_view body);

 private:
  bool receive_more();

  platform::descriptor socket_;
  std::string received_;
};

/// A whole POST request.
std::string post_request(std::string_view body);

class running_server : public child_process {
 public:
  /// Starts the server on a free port and waits until it listens. A `launcher` is a program that starts it for us.
  explicit running_server(const std::vector<std::string>& arguments = {}, std::vector<std::string> launcher = {});

  /// A field of /proc/<id>/status, such as "VmRSS" (in kB).
  long status_number(std::string_view field) const;

  std::uint16_t port = 0;
  std::vector<std::string> banner;  ///< what it wrote before it listened
};

/// 500 boxes in a grid of 25 by 10 by 2, half loaded, with the weight off centre. Without a `gap` between them the
/// library joins them into one.
std::string grid_request(double gap = 0);

}  // namespace sombrelk
