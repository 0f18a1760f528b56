#include "base/system/system_information.hpp"

#include <algorithm>

#include "platform/this_process.hpp"

namespace sombrelk {

std::string get_computer_name() {
  constexpr std::size_t longest_name = 15;
  const auto host = platform::host_name();
  return host.substr(0, std::min(host.find('.'), longest_name));
}

std::string get_user_name() { return platform::login_name(); }

}  // namespace sombrelk
