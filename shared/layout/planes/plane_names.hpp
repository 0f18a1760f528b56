#pragma once

// Making, withdrawing, naming and describing the user's reference planes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

/// Names are equal once all spaces are gone and letter case is ignored.
bool RV_names_equal(std::string_view a, std::string_view b);
/// What of a name counts in that comparison: two names are equal when their keys are.
std::string RV_name_key(std::string_view name);

/// -1, 0 or +1 as `a` sorts before, with or after `b`, ignoring letter case.
int RV_compare_names(std::string_view a, std::string_view b);

/// A new user plane at a position among the user planes, with a new ID when `ID` is negative. A transverse,
/// longitudinal or horizontal one (orientation 0 to 2) lies on the principal plane of its axis; an angled one (3) has
/// no normal yet.
RV_reference_plane_class& RV_new_reference_plane(std::int32_t position, std::int32_t ID, int orientation);

/// Moves a user plane behind the others and marks it withdrawn; false for a position that is not a user plane's.
bool RV_withdraw_reference_plane(std::int32_t position);

/// Withdraws every user plane, or destroys every plane but the principal ones.
void RV_clear_reference_planes(bool destroy);

using plane_error_report = std::function<void(const std::string& message, bool fatal)>;

/// The name, unless another user plane has it or it is longer than 50 bytes; those are reported.
bool RV_set_reference_plane_name(RV_reference_plane_class& plane, std::string_view name,
                                 const plane_error_report& report);

/// The first plane whose abbreviation is the text, ignoring letter case.
RV_reference_plane_class* RV_find_reference_plane_by_abbreviation(std::string_view text);

/// "Transverse bulkhead", "Deck", "Horizontal plane" and so on: `use` 1 for physical planes, 2 for reference planes.
std::string RV_plane_kind_name(int orientation, int use, bool lower_case);

struct extended_real_description {
  double absolute = 0;
  std::string compact;  ///< the abbreviation of the plane and the value: "D2+2.500"
  std::string long_text;
};

/// Empty texts for a value measured from no user plane, "?" for one measured from a plane that does not exist.
extended_real_description RV_describe_extended_real(RV_extended_real_type& e);

/// The position along the dominant axis in the texts; the plane constant as the absolute value.
extended_real_description RV_describe_plane_distance(RV_reference_plane_equation_type& equation);

void RV_init_plane_points(RV_reference_plane_class& plane);

/// Normal (1, 0, 0); distance 0, absolute and not set.
void RV_init_plane_equation(RV_reference_plane_equation_type& equation);

/// The three coordinates, linked again in the destination.
void RV_assign_point(RV_point& destination, const RV_point& source);

/// `RV_set_value` and resolve, without the unit check.
void RV_set_value_and_resolve(RV_extended_real_type& e, double value, double multiplier);

/// Measured from nothing or from a principal plane.
constexpr bool RV_is_absolute(const RV_extended_real_type& e) { return e.reference <= 0; }

/// The error callback of the plane screens: an internal error when fatal, else a message.
void RV_report_error(const std::string& message, bool fatal);

}  // namespace sombrelk
