// Any body gets a reply, and a success holds 42 lines of finite numbers.

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"
#include "modules/sombrelk/box_calculation.hpp"
#include "modules/sombrelk/request_handler.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  static std::once_flag set_up;
  // The fuzzer calls this function many times in one process, but the setup must run once.
  std::call_once(set_up, set_up_calculations);

  const auto reply = handle_request(repaired_utf8({reinterpret_cast<const char*>(data), size}));
  if (reply.starts_with("0 ")) {
    // The last line has no line end, so 42 lines hold 41. Failures start with another code, such
    // as 100, and skip these checks.
    require(std::ranges::count(reply, '\n') == 41);
    require(reply.find("nan") == std::string::npos && reply.find("inf") == std::string::npos);
  }
  return 0;
}
