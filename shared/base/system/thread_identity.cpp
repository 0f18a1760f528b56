#include "base/system/thread_identity.hpp"

#include "platform/thread.hpp"

namespace sombrelk {

std::uint32_t current_thread_id() { return platform::thread_id(); }

bool is_main_thread() { return platform::on_first_thread(); }

}  // namespace sombrelk
