/*
 * Holds the one settings record and answers questions about it. The density in force comes from a
 * small stack that lies over the record's own value, so a push never alters the settings
 * themselves.
 */
#include "settings/store.hpp"

#include "base/program/internal_error.hpp"

namespace sombrelk {
namespace {

StaticArray<double, 1, 20> specific_gravity_stack;
std::int32_t specific_gravity_stack_depth = 0;

}  // namespace

Ruvoinstellingen_type Ruvoinstellingen;

// Relies on the order of the enumerators: `free_trim` and whatever follows it count.
bool method_with_free_trim() {
  return Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze >= stabiliteit_berekeningswijze_type::free_trim;
}

bool method_with_vcg_effect() {
  return Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze >=
         stabiliteit_berekeningswijze_type::free_trim_with_vcg;
}

double current_specific_gravity() {
  if (specific_gravity_stack_depth == 0) return Ruvoinstellingen.algemeen.soortelijk_gewicht;
  return specific_gravity_stack[specific_gravity_stack_depth];
}

void push_specific_gravity(double specific_gravity) {
  // Slots run from 1, so a depth of 0 means no override.
  if (specific_gravity_stack_depth == specific_gravity_stack.hi) return internal_error("S.G. stack overflow");
  specific_gravity_stack[++specific_gravity_stack_depth] = specific_gravity;
}

void pop_specific_gravity() {
  if (specific_gravity_stack_depth > 0) --specific_gravity_stack_depth;
}

}  // namespace sombrelk
