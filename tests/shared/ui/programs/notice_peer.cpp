// The other program of the notice test: it tells of code 77, and ends well once it hears of code 78.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/user_port.hpp"
#include "ui/qt/qt_backend.hpp"

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  sombrelk::qt_backend_session session;
  sombrelk::Y_broadcast(77);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool heard_own = false;
  while (std::chrono::steady_clock::now() < limit) {
    session.backend().dispatch_pending();
    heard_own = heard_own || sombrelk::Y_broadcast_code_received(77, true);
    if (sombrelk::Y_broadcast_code_received(78, true)) {
      std::printf(heard_own ? "heard itself and the other\n" : "heard the other only\n");
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 1;
}
