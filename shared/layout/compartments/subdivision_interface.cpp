/*
 * Holds the one object through which the program reaches its subdivision functions, and supplies a
 * default one whose answers do nothing. Installing or fetching that object also reads the NOHULL
 * setting, which is read once and then kept.
 */
#include "layout/compartments/detail/subdivision_interface.hpp"

#include <mutex>

#include "base/program/external_variables.hpp"
#include "base/threads/critical_section.hpp"

namespace sombrelk {

namespace {

/// Never destroyed: subcompartments may still go at the end of the run.
std::unique_ptr<BSP_functies_class>& installed_functions() {
  static auto* const installed = new std::unique_ptr<BSP_functies_class>;
  return *installed;
}
bool nohull = false;
std::once_flag nohull_read;

void read_nohull() {
  // The flag stays false unless the value is exactly "1"; later changes of the variable go
  // unnoticed.
  std::call_once(nohull_read, [] {
    if (const std::optional<std::string> value = read_external_variable("NOHULL")) nohull = *value == "1";
  });
}

}  // namespace

void BSP_functies_class::release_subcompartment_leaves(CP_subcompartment_class&) {}

bool BSP_functies_class::convert_shape_to_coordinates(CP_subcompartment_class&, bool) { return true; }

RV_solid_en_tijd_opslag_type* BSP_functies_class::space_of_subcompartment(const CP_subcompartment_class&) {
  return nullptr;
}

std::vector<RV_solid_en_tijd_opslag_type*> BSP_functies_class::spaces_of_subcompartments(
    std::span<const CP_subcompartment_class* const> subcompartments) {
  std::vector<RV_solid_en_tijd_opslag_type*> spaces;
  spaces.reserve(subcompartments.size());
  // One entry per subcompartment in the order given, null ones included, so callers can match them
  // by index.
  for (const CP_subcompartment_class* s : subcompartments) spaces.push_back(space_of_subcompartment(*s));
  return spaces;
}

std::shared_ptr<void> BSP_functies_class::quick_space_lookups() { return nullptr; }

void BSP_install_default_functions() {
  read_nohull();
  if (!installed_functions()) installed_functions() = std::make_unique<BSP_functies_class>();
}

// The reference is valid until the next `BSP_install_functions`, which destroys the object behind
// it.
BSP_functies_class& BSP_functions() {
  BSP_install_default_functions();
  return *installed_functions();
}

void BSP_install_functions(std::unique_ptr<BSP_functies_class> functions) {
  read_nohull();
  installed_functions() = std::move(functions);
  // Installing null brings the defaults back, so the holder is never left empty.
  if (!installed_functions()) installed_functions() = std::make_unique<BSP_functies_class>();
}

bool NOHULL_flag() {
  read_nohull();
  return nohull;
}

}  // namespace sombrelk
