/*
 * Turns the choices of the structural data into texts for display, and dimension texts into their
 * parts. Names and abbreviations come from switches or from tables indexed by the number behind an
 * enumerator, and an unknown value gives an empty text. Profile dimensions travel as one text with
 * "*" between the parts: splitting fills five places, joining writes only the parts that the
 * profile type has, and doing both in turn fits the dimensions to another type.
 */
#include "layout/structure/profile_texts.hpp"

#include <fmt/format.h>

#include <array>

#include "base/text/translation.hpp"
#include "layout/exports/detail/structural_fields.hpp"

namespace sombrelk {
namespace {

// Indexed by the number of the profile_type, so the order has to follow that enumeration: 1 gives
// "HP".
constexpr std::array<std::string_view, 7> abbreviations = {"FB", "HP", "L", "T", "V", "VL", "VT"};

// Starts at value 1 of moulded_line_type, so "In" belongs to 1 and "Thickness plate" to 10; value
// 0 has no name.
constexpr std::array<std::string_view, 10> moulded_line_names = {
    "In", "Out", "Fore", "Aft", "Left", "Right", "Below", "Top", "Moulded line", "Thickness plate"};

}  // namespace

std::string profile_type_name(profile_type type) {
  switch (type) {
    case profile_type::flat:
      return translate("Flat");
    case profile_type::holland:
      return translate("Holland profile");
    case profile_type::angled:
      return translate("Angled profile");
    case profile_type::t_profile:
      return translate("T profile");
    case profile_type::tapered:
      return translate("Tapered beam");
    case profile_type::tapered_flange_L:
      return translate("Tapered beam") + translate("/flange L");
    case profile_type::tapered_flange_T:
      return translate("Tapered beam") + translate("/flange T");
  }
  // Reached only by a number outside the enumerators, which a cast can produce.
  return {};
}

std::string profile_abbreviation(profile_type type) {
  const auto t = static_cast<std::size_t>(type);
  return t < abbreviations.size() ? std::string(abbreviations[t]) : std::string();
}

std::vector<std::string> profile_part_names(profile_type type) {
  std::vector<std::string_view> parts;
  switch (type) {
    case profile_type::flat:
    case profile_type::holland:
      parts = {"Height", "Thickness"};
      break;
    case profile_type::angled:
    case profile_type::t_profile:
      parts = {"Web height", "Web thickness", "Flange breadth", "Flange thickness"};
      break;
    case profile_type::tapered:
      parts = {"Web height, start", "Web height, end", "Web thickness"};
      break;
    case profile_type::tapered_flange_L:
    case profile_type::tapered_flange_T:
      parts = {"Web height, start", "Web height, end", "Web thickness", "Flange breadth", "Flange thickness"};
      break;
  }
  std::vector<std::string> names;
  for (const std::string_view part : parts) names.push_back(translate(part));
  return names;
}

bool profile_part_is_whole(profile_type type, int part) {
  return whole_profile_part(static_cast<std::uint8_t>(type), part);
}

// "200*10*90" gives "200", "10", "90", "0", "0"; an empty text leaves all places "0".
profile_dimensions_type split_profile_dimensions(std::string_view text) {
  profile_dimensions_type dimensions{"0", "0", "0", "0", "0"};
  std::int32_t place = 0;
  for (std::size_t star = text.find('*'); star != std::string_view::npos; star = text.find('*')) {
    // The place is counted even when it lies beyond the last one, so surplus pieces are dropped
    // and never overwrite an earlier place.
    if (++place <= dimensions.hi) dimensions[place] = std::string(text.substr(0, star));
    text.remove_prefix(star + 1);
  }
  if (!text.empty() && ++place <= dimensions.hi) dimensions[place] = std::string(text);
  return dimensions;
}

// Only swaps the arguments for the function of the same name in the structural fields; the
// differing order keeps this from calling itself.
std::string profile_dimensions_text(profile_type type, profile_dimensions_type& dimensions) {
  return profile_dimensions_text(dimensions, static_cast<std::uint8_t>(type));
}

// Going from a T profile to a flat, the join yields two parts such as "200*10", and the split then
// sets places 3 to 5 to "0".
void reform_profile_dimensions(profile_type type, profile_dimensions_type& dimensions) {
  dimensions = split_profile_dimensions(profile_dimensions_text(type, dimensions));
}

std::string rotation_text(double rotation, bool relative) {
  return fmt::format("{:2.1f}", rotation) + (relative ? "R" : "");
}

std::string orientation_text(group_orientation_type orientation) {
  switch (orientation) {
    case group_orientation_type::longitudinal:
      return translate("Longitudinal", "direction");
    case group_orientation_type::transverse:
      return translate("Transverse", "direction");
    case group_orientation_type::vertical:
      return translate("Vertical", "direction");
    case group_orientation_type::unnamed:
      break;
  }
  return {};
}

std::string moulded_line_text(moulded_line_type line) {
  const auto value = static_cast<std::size_t>(line);
  // The test for 1 comes before the subtraction below, which would wrap around for 0.
  if (value < 1 || value > moulded_line_names.size()) return {};
  return translate(moulded_line_names[value - 1]);
}

std::vector<moulded_line_type> moulded_line_choices(bool left_right) {
  if (left_right) return {moulded_line_type::left, moulded_line_type::right};
  return {moulded_line_type::moulded_line, moulded_line_type::thickness_plate};
}

}  // namespace sombrelk
