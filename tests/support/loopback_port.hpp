#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace sombrelk {

/// Whether nothing listens on `port` of the loopback interface now.
inline bool is_free_port(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(static_cast<std::uint16_t>(port)),
                            .sin_addr = {htonl(INADDR_LOOPBACK)},
                            .sin_zero = {}};
  const bool unused = probe >= 0 && bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (probe >= 0) close(probe);
  return unused;
}

/// A port of the loopback interface, from `first` to before `first + count`, that is free when it is chosen: the
/// process's id tells where the search begins, so that tests side by side begin apart. Keep the range below 32768,
/// where the system gives ports to connections and to servers that ask for any port, which other tests hold from
/// moment to moment.
inline int free_loopback_port(int first, int count) {
  int chosen = first + getpid() % count;
  for (int step = 0; step < count && !is_free_port(chosen); ++step) chosen = first + (chosen - first + 1) % count;
  return chosen;
}

}  // namespace sombrelk
