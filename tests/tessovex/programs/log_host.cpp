// log_host TEXT: logs the text at every level, and once more from another thread.

#include <thread>

#include "tessovex/messages/logger.hpp"

int main(int, char** argv) {
  using namespace tessovex;
  for (const auto log : {log_error, log_warning, log_debug, log_info}) log("%s\n", argv[1]);
  std::thread([] { log_info("elsewhere\n"); }).join();
}
