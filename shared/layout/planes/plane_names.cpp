#include "layout/planes/plane_names.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/program/internal_error.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

constexpr std::size_t plane_name_capacity = 50;

std::string folded(std::string_view text) {
  std::string result = to_upper(text);
  remove_spaces(result);
  return result;
}

/// The value as the tables show it: "+2.500", "-1.250".
std::string signed_value_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%4.3f", value);
  std::string result(strip_text(text));
  if (result.empty() || result.front() != '-') result.insert(0, "+");
  return result;
}

int dominant_axis(const vector_type0& n) {
  int dominant = 0;
  for (int i = 1; i < 3; ++i) {
    if (std::abs(n[i]) > std::abs(n[dominant])) dominant = i;
  }
  return dominant;
}

}  // namespace

bool RV_names_equal(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

std::string RV_name_key(std::string_view name) { return folded(name); }

int RV_compare_names(std::string_view a, std::string_view b) {
  const std::string x = to_upper(a);
  const std::string y = to_upper(b);
  return x < y ? -1 : x == y ? 0 : 1;
}

RV_reference_plane_class& RV_new_reference_plane(std::int32_t position, std::int32_t ID, int orientation) {
  position = std::clamp(position, 1, RV_number_of_user_reference_planes() + 1);
  auto plane = std::make_unique<RV_reference_plane_class>();
  if (ID < 0) ID = RV_highest_reference_plane_ID + 1;
  plane->ID = ID;
  plane->change_time = next_change_stamp();
  if (orientation >= 0 && orientation <= 2) {
    plane->equation.normal[orientation] = 1.0;
    plane->equation.distance.reference = principal_reference(orientation);
  }
  RV_highest_reference_plane_ID = std::max(RV_highest_reference_plane_ID, ID);
  plane->pre_sort_sequence = RV_highest_reference_plane_ID;
  plane->GUID = create_GUID();
  RV_reference_plane_class& made = *plane;
  RV_insert_reference_plane(std::move(plane), position);
  return made;
}

bool RV_withdraw_reference_plane(std::int32_t position) {
  const std::int32_t n = RV_number_of_user_reference_planes();
  if (position <= 0 || position > n) return false;
  std::unique_ptr<RV_reference_plane_class> plane = RV_take_reference_plane(position);
  vector_type0 unused;
  RV_coordinate_plane(plane->equation.distance, unused, +1, plane_constant_mode);
  plane->change_time = next_change_stamp();
  plane->withdrawn = true;
  RV_insert_reference_plane(std::move(plane), n);
  return true;
}

void RV_clear_reference_planes(bool destroy) {
  for (std::int32_t position = RV_highest_reference_plane_position(); position >= 1; --position) {
    if (destroy) {
      RV_take_reference_plane(position);
    } else {
      RV_withdraw_reference_plane(position);
    }
  }
}

bool RV_set_reference_plane_name(RV_reference_plane_class& plane, std::string_view name,
                                 const plane_error_report& report) {
  bool used = false;
  for (std::int32_t position = 1; position <= RV_number_of_user_reference_planes(); ++position) {
    const RV_reference_plane_class* other = RV_reference_plane(position);
    if (other && other != &plane && RV_names_equal(other->name, name)) used = true;
  }
  if (!used && name.size() <= plane_name_capacity) {
    plane.name = std::string(name);
    return true;
  }
  const std::string message =
      used ? translate("The name \"") + std::string(name) +
                 translate(
                     "\" is, possibly with difference in spaces, already used elsewhere. To keep things "
                     "organized this is not allowed.")
           : translate_sentence("The name \"$s\" is longer than 50 characters, and is not accepted.", {name});
  if (report) report(message, false);
  return false;
}

RV_reference_plane_class* RV_find_reference_plane_by_abbreviation(std::string_view text) {
  const std::string wanted = to_upper(text);
  for (std::int32_t position = 1; position <= RV_highest_reference_plane_position(); ++position) {
    RV_reference_plane_class* plane = RV_reference_plane(position);
    if (plane && to_upper(plane->abbreviation) == wanted) return plane;
  }
  return nullptr;
}

std::string RV_plane_kind_name(int orientation, int use, bool lower_case) {
  std::string prefix;
  switch (orientation) {
    case 0:
      prefix = translate("Transverse", "short");
      break;
    case 1:
      prefix = translate("Longitudinal", "short");
      break;
    case 2:
      prefix = translate("Horizontal ");
      break;
    default:
      prefix = translate("Angled ");
      break;
  }
  std::string name = prefix;
  // "Transverse" and "Longitudinal" come without the space that the other two words carry.
  const std::string joined = prefix.empty() || prefix.back() == ' ' ? prefix : prefix + ' ';
  if (use == 1) name = orientation == 2 ? translate("Deck") : joined + translate("bulkhead");
  if (use == 2) name = joined + translate("plane");
  if (lower_case) to_lower_in_place(name);
  return name;
}

extended_real_description RV_describe_extended_real(RV_extended_real_type& e) {
  extended_real_description description;
  description.absolute = RV_absolute_value(e, -1);
  if (e.reference <= 0) return description;
  const found_reference_plane found = RV_find_reference_plane(e.reference);
  if (!found.plane) {
    description.compact = "?";
    description.long_text = "?";
    return description;
  }
  const std::string value = signed_value_text(e.value);
  description.compact = std::string(found.plane->abbreviation) + value;
  description.long_text = value + translate(" m. from ref.plane ") + std::string(found.plane->name);
  return description;
}

extended_real_description RV_describe_plane_distance(RV_reference_plane_equation_type& equation) {
  const double sign = equation.normal[dominant_axis(equation.normal)] < 0 ? 1 : -1;
  RV_extended_real_type distance = equation.distance;
  distance.value *= sign;
  distance.resolved *= sign;
  extended_real_description description = RV_describe_extended_real(distance);
  description.absolute *= sign;
  return description;
}

void RV_init_plane_points(RV_reference_plane_class& plane) {
  for (RV_point& point : plane.defining_points) RV_init_point(point, true);
}

void RV_init_plane_equation(RV_reference_plane_equation_type& equation) {
  equation.normal = vector_make(1, 0, 0);
  equation.distance.value = 0;
  equation.distance.reference = absolute_reference;
  equation.distance.kind = RV_oneindig_type::not_set;
  equation.distance.resolved_at = {};
}

void RV_assign_point(RV_point& destination, const RV_point& source) {
  destination = source;
  RV_resolve_extended_reals(destination);
}

void RV_set_value_and_resolve(RV_extended_real_type& e, double value, double multiplier) {
  RV_set_value(e, value);
  RV_resolve_extended_real(e, multiplier);
}

void RV_report_error(const std::string& message, bool fatal) {
  if (fatal) {
    internal_error(message);
  } else {
    Y_message(message, message_kind::informative);
  }
}

}  // namespace sombrelk
