/*
 * Keeps one floating-point environment for the whole program; a later save replaces it, and a
 * restore before any successful save does nothing.
 */
#include "ui/detail/floating_point_state.hpp"

#include <cfenv>
#include <optional>

namespace sombrelk {
namespace {

std::optional<std::fenv_t> saved;

}  // namespace

void save_fpu_control_word() {
  std::fenv_t environment;
  if (std::fegetenv(&environment) == 0) saved = environment;
}

void restore_fpu_control_word() {
  if (saved) std::fesetenv(&*saved);
}

}  // namespace sombrelk
