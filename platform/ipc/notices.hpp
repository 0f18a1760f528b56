#pragma once

// Short notices among the running programs of one user: each program that takes part has one datagram socket in the
// user's own folder, and a notice goes to every such socket, the sender's own included.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.hpp"

namespace sombrelk::platform {

class notice_socket {
 public:
  /// Null, with the reason in errno, when the user's folder or the socket cannot be made.
  static std::unique_ptr<notice_socket> open();
  notice_socket(const notice_socket&) = delete;
  notice_socket& operator=(const notice_socket&) = delete;
  ~notice_socket();

  /// Readable when a notice waits.
  int descriptor_number() const { return file_.number(); }

  /// Sends `bytes` to every program that takes part; answers how many took it. A socket left by a program that has
  /// ended is removed on the way.
  int send_to_all(std::string_view bytes);

  /// The next notice, without waiting; none when none waits.
  std::optional<std::string> receive();

 private:
  notice_socket(descriptor file, std::string folder, std::string path)
      : file_(std::move(file)), folder_(std::move(folder)), path_(std::move(path)) {}

  descriptor file_;
  std::string folder_;
  std::string path_;
};

}  // namespace sombrelk::platform
