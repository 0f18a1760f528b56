/*
 * Passes datagrams among the processes of one user, with a folder as the list of who takes part.
 * Opening binds a socket file named after the process number, sending walks the folder and tries
 * what it finds there, and receiving takes one datagram from the own socket. A notice sent before
 * a program has bound its socket does not reach it.
 */
#include "platform/ipc/notices.hpp"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ipc/names.hpp"

namespace sombrelk::platform {
namespace {

constexpr std::size_t largest_notice = 512;

std::optional<sockaddr_un> address_of(const std::string& path) {
  sockaddr_un address{.sun_family = AF_UNIX};
  // The path must leave room for the closing zero: of 108 bytes on Linux, 107 are usable.
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  path.copy(address.sun_path, path.size());
  return address;
}

/// The folder of the notices, inside the user's own folder of pipes.
std::optional<std::string> notice_folder() {
  const auto any_pipe = pipe_socket_file("notices");
  if (!any_pipe) return std::nullopt;
  // Keeps the folder of that path, which pipe_socket_file has checked, and gives for example
  // /run/user/1000/sombrelk-1000/notices.
  const std::string folder = any_pipe->substr(0, any_pipe->rfind('/')) + "/notices";
  if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;
  return folder;
}

}  // namespace

std::unique_ptr<notice_socket> notice_socket::open() {
  const auto folder = notice_folder();
  if (!folder) return nullptr;
  const std::string path = *folder + '/' + std::to_string(getpid());
  const auto address = address_of(path);
  if (!address) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  descriptor file(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!file) return nullptr;
  // bind would fail with EADDRINUSE on a name that exists.
  unlink(path.c_str());  // left by an earlier process of the same number
  if (bind(file.number(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return nullptr;
  return std::unique_ptr<notice_socket>(new notice_socket(std::move(file), *folder, path));
}

notice_socket::~notice_socket() { unlink(path_.c_str()); }

int notice_socket::send_to_all(std::string_view bytes) {
  DIR* folder = opendir(folder_.c_str());
  if (!folder) return 0;
  int received = 0;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = folder_ + '/' + entry->d_name;
    const auto address = address_of(path);
    if (!address) continue;
    // The socket does not block, so a receiver whose queue is full is passed over and not counted.
    const auto sent = sendto(file_.number(), bytes.data(), bytes.size(), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    if (sent == static_cast<ssize_t>(bytes.size()))
      ++received;
    else if (errno == ECONNREFUSED)
      unlink(path.c_str());  // nobody listens there any more
  }
  closedir(folder);
  return received;
}

std::optional<std::string> notice_socket::receive() {
  char buffer[largest_notice];
  // A longer datagram is cut: of 600 bytes, 512 arrive and the rest is dropped.
  const auto size = recv(file_.number(), buffer, sizeof buffer, MSG_DONTWAIT);
  // An empty datagram has size 0 and still counts as a notice.
  if (size < 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(size));
}

}  // namespace sombrelk::platform
