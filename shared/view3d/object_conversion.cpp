/*
 * Moves settings from the stored records of a file into render objects and their parameters, and
 * moves parameter numbers into the program's own sets. The functions that copy settings write only
 * the fields they name, so the target must hold sensible values for the rest beforehand.
 * Renumbering replaces the set in a parameter number and keeps the number within the set.
 */
#include "view3d/detail/object_conversion.hpp"

#include <utility>

#include "base/text/translation.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

/// Parameter numbers are those of a parameter set times this, plus a number within the set.
constexpr std::int32_t numbers_per_set = 1000;

}  // namespace

void convert_object_parameters(const openGL_V0_object_parameters_type& source, openGL_object_parameters_type& target) {
  target.parameter_number = source.parameter_number;
  target.front_colour = source.colour;
  target.colour_without_ice = source.colour;
  target.specular_colour = source.specular_colour;
  target.shininess = source.shininess;
  target.unused_byte = source.unused_byte;
}

void carry_object_settings(const openGL_V1_object_IO_type& source, openGL_object_type& object) {
  // Checked before the first assignment, so that a refused record leaves the object untouched.
  if (source.number < 0) throw recoverable_error(translate("Conversion negative overflow"));
  object.text = source.text;
  object.parameters.shown = source.shown;
  object.first_flag = source.first_flag != 0;
  object.second_flag = source.second_flag != 0;
  object.number = source.number;
}

void apply_object_settings(const openGL_object_IO_type& source, openGL_object_type& object) {
  if (!source.apply) return;
  object.text = source.name;
  object.first_flag = source.flag != 0;
  object.second_flag = source.closed_solid != 0;
  object.number = source.number;
  object.line_width = source.line_width;
  object.first_axis = source.first_axis;
  object.second_axis = source.second_axis;
  object.offset = source.offset;
  object.ice_thickness = static_cast<float>(source.ice_thickness);
}

void renumber_object(openGL_instellingen_IO_type& view, std::size_t index, std::span<const parameter_set_entry> sets) {
  std::int32_t& number = view.parameters.at(index).parameter_number;
  for (const parameter_set_entry& set : sets) {
    if (set.key != number / numbers_per_set) continue;
    // With key 3 and number 7, 3012 becomes 7 * 1000 + 12 = 7012. The sum is made in 64 bits, so
    // that it cannot overflow before the check below.
    const std::int64_t renumbered = std::int64_t{set.number} * numbers_per_set + number % numbers_per_set;
    require(std::in_range<std::int32_t>(renumbered), "A parameter set has too large a number");
    number = static_cast<std::int32_t>(renumbered);
    // Loading a current file skips objects with this flag, which keeps a number from being mapped
    // twice.
    view.settings.at(index).flags[0] = 1;
    return;
  }
}

}  // namespace sombrelk
