#include "ui/detail/diagnostics.hpp"

#include <optional>

#include "base/system/developer_mode.hpp"

namespace sombrelk {
namespace {

std::optional<bool> diagnostics;

}  // namespace

bool Y_diagnostics_setting() {
  if (!diagnostics) diagnostics = is_developer_user();
  return *diagnostics;
}

void Y_set_diagnostics_setting(bool on) { diagnostics = on; }

}  // namespace sombrelk
