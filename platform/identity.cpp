/*
 * Answers who and where the process is from system calls, the user database and /proc.
 */
#include "platform/identity.hpp"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <fstream>

namespace sombrelk::platform {

std::uint32_t thread_id() { return static_cast<std::uint32_t>(gettid()); }

bool on_first_thread() { return gettid() == getpid(); }

std::string host_name() {
  // The last byte stays zero, as gethostname need not terminate a name that it cuts.
  char name[HOST_NAME_MAX + 1] = {};
  return gethostname(name, HOST_NAME_MAX) == 0 ? name : "";
}

std::string login_name() {
  passwd entry{};
  passwd* found = nullptr;
  char texts[16384];
  getpwuid_r(geteuid(), &entry, texts, sizeof texts, &found);
  // The name lies in texts, so it is copied before that goes.
  return found ? found->pw_name : "";
}

bool debugger_is_attached() {
  std::ifstream status("/proc/self/status");
  int tracer = 0;
  for (std::string word; status >> word;)
    if (word == "TracerPid:") return status >> tracer && tracer != 0;
  return false;
}

}  // namespace sombrelk::platform
