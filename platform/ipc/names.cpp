/*
 * Derives names that the programs of one user work out alike, without having to talk first. Free
 * text is hashed to 16 hexadecimal digits, so slashes and length cannot spoil a name, and the
 * effective user's number keeps users apart.
 */
#include "platform/ipc/names.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace sombrelk::platform {
namespace {

std::string runtime_folder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  // A relative path counts as none, since its meaning would depend on the working folder.
  return folder && folder[0] == '/' ? folder : "";
}

/// The 64-bit FNV-1a hash, in hexadecimal.
std::string digest(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3;
  std::string digits;
  for (int shift = 60; shift >= 0; shift -= 4) digits += "0123456789abcdef"[hash >> shift & 15];
  return digits;
}

std::string user_prefix() { return "sombrelk-" + std::to_string(geteuid()); }

}  // namespace

std::string shared_memory_name(std::string_view name) {
  return '/' + user_prefix() + '-' + digest(runtime_folder()) + '-' + digest(name);
}

std::optional<std::string> pipe_socket_file(std::string_view name) {
  const std::string runtime = runtime_folder();
  const std::string folder = (runtime.empty() ? "/tmp" : runtime) + '/' + user_prefix();
  if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;

  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return std::nullopt;
  // mkdir also passes when the folder was there before, under /tmp perhaps made by another user,
  // so owner and permissions are checked here.
  if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    errno = EACCES;
    return std::nullopt;
  }
  return folder + '/' + digest(name);
}

}  // namespace sombrelk::platform
