/*
 * Converts small structural values to and from the text of XML fields and profile dimensions. A
 * group element and its three children take four consecutive numbers. The writer addresses the
 * children as base + 1 to base + 3, while the readers count the group itself as 1 and so see them
 * as 2 to 4. For profiles, one table of forms decides both which dimensions are whole numbers and
 * how the joined text is made.
 */
#include "layout/exports/detail/structural_fields.hpp"

#include <fmt/format.h>

#include <array>
#include <span>

#include "base/text/number_conversions.hpp"
#include "comm/xml/writer.hpp"
#include "geom/plane.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {
namespace {

// The position in the list is the numeric value of the side, so the order must stay in step with
// `zijde_type`.
constexpr std::array<std::string_view, 4> side_names = {"sb_only", "ps_only", "sb_and_ps", "no_specific_side"};

// With number 40 the children get 41, 42 and 43 and the result is 44, so calls can be chained
// without gaps.
std::int32_t define_group(xmlvelden_schema& dictionary, std::int32_t number, std::string name, std::int32_t parent,
                          const std::array<const char*, 3>& children) {
  xml_define_field(dictionary, number, std::move(name), parent, xml_occurs::once);
  for (std::int32_t i = 0; i < 3; ++i)
    xml_define_field(dictionary, number + 1 + i, children[i], number, xml_occurs::once);
  return number + 4;
}

// Changes only the letters A to Z, whatever the locale; other bytes pass unchanged.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

enum class dimension_form { whole, one_decimal };

/// The forms of the dimensions that each profile type uses, in order.
std::span<const dimension_form> profile_forms(std::uint8_t type) {
  using enum dimension_form;
  // Static, because the span returned refers to these arrays after the function has ended.
  static constexpr dimension_form plain[] = {whole, one_decimal};
  static constexpr dimension_form flanged[] = {whole, one_decimal, whole, one_decimal};
  static constexpr dimension_form tapered[] = {whole, whole, one_decimal};
  static constexpr dimension_form tapered_flanged[] = {whole, whole, one_decimal, whole, one_decimal};
  switch (type) {
    case 0:
    case 1:
      return plain;
    case 2:
    case 3:
      return flanged;
    case 4:
      return tapered;
    case 5:
    case 6:
      return tapered_flanged;
    default:
      // An empty span: callers then find no whole part and produce no text.
      return {};
  }
}

}  // namespace

std::string side_name(std::uint8_t side) { return side < side_names.size() ? std::string(side_names[side]) : ""; }

// "PS_Only" matches the second name and gives 1; without a match the initial 0 stays, which is
// `sb_only`.
zijde_type side_from_text(std::string_view text) {
  const std::string lower = lower_case(text);
  std::uint8_t side = 0;
  for (std::uint8_t i = 0; i < side_names.size(); ++i)
    if (lower == side_names[i]) side = i;
  return static_cast<zijde_type>(side);
}

// The order of the names fixes the child numbers, and `read_plane_GUID_field` relies on it to fill
// the triple.
std::int32_t define_plane_GUID_fields(xmlvelden_schema& dictionary, std::int32_t number, std::string name,
                                      std::int32_t parent) {
  return define_group(dictionary, number, std::move(name), parent,
                      {"Along_plane_GUID", "Intersecting_plane_GUID", "Offset_plane_GUID"});
}

std::int32_t define_extended_real_fields(xmlvelden_schema& dictionary, std::int32_t number, std::string name,
                                         std::int32_t parent) {
  return define_group(dictionary, number, std::move(name), parent,
                      {"Distance", "Referenced_plane_GUID", "Derived_absolute_value"});
}

// The group itself counts as 1, so child 3, the intersecting plane, goes to element 2 of the
// triple.
void read_plane_GUID_field(std::int32_t relative, std::string_view text, plane_GUID_triple& triple) {
  if (relative >= 2 && relative <= 4) triple[relative - 1] = text_to_GUID(text);
}

// An infinite value is written by its kind alone, whatever number it holds. The reference child is
// left out when the value has no reference or its plane is not found; the absolute value is
// written in each case.
void write_extended_real_fields(std::int32_t base, int decimals, const RV_extended_real_type& value,
                                const vector_type0* plane) {
  const std::string distance = value.kind == RV_oneindig_type::plus_infinite    ? "INF"
                               : value.kind == RV_oneindig_type::minus_infinite ? "-INF"
                                                                                : real_to_text(value.value, decimals);
  xml_write_field_value(base + 1, distance);
  if (value.reference > 0) {
    if (const found_reference_plane found = RV_find_reference_plane(value.reference); found.plane)
      xml_write_field_value(base + 2, GUID_to_text(found.plane->GUID));
  }
  xml_write_field_value(base + 3, real_to_text(plane ? plane_signed_offset(*plane) : value.resolved, decimals));
}

// The distance sets only kind and value, the plane only the reference, so the two children may
// arrive in either order. For an infinite distance the old number stays in `value.value`.
void read_extended_real_field(std::int32_t relative, std::string_view text, RV_extended_real_type& value) {
  if (relative == 2) {
    // Holds the text in lower case, so "INF", "Inf" and "inf" are all accepted.
    const std::string upper = lower_case(text);
    if (upper == "inf") {
      value.kind = RV_oneindig_type::plus_infinite;
    } else if (upper == "-inf") {
      value.kind = RV_oneindig_type::minus_infinite;
    } else {
      value.kind = RV_oneindig_type::finite;
      value.value = text_to_real(text);
    }
  } else if (relative == 3) {
    // The writer names the plane by its GUID; files of old named it by its ID.
    if (text.find('-') != std::string_view::npos) {
      // The hyphen marks a GUID. The plane is looked up at once and only its ID is kept, so the
      // reference planes must already be present when this field is read.
      const RV_reference_plane_class* plane = RV_reference_plane_by_GUID(text_to_GUID(text));
      value.reference = plane ? plane->ID : absolute_reference;
    } else {
      value.reference = text_to_integer(text);
    }
  }
}

bool whole_profile_part(std::uint8_t type, std::int32_t part) {
  const auto forms = profile_forms(type);
  // The lower bound is tested first, so that 0 or a negative part never reaches the unsigned cast
  // or the index. For type 2, parts 1 and 3 are whole, 2 and 4 are not, and 5 is beyond the end.
  return part >= 1 && static_cast<std::size_t>(part) <= forms.size() && forms[part - 1] == dimension_form::whole;
}

// Changes the caller's strings as well as returning the text: type 4 with "200", "10" and "12.34"
// gives "200*10*12.3" and leaves "12.3" in the third. Dimensions beyond those of the type stay
// untouched.
std::string profile_dimensions_text(StaticArray<std::string, 1, 5>& dimensions, std::uint8_t type) {
  std::string text;
  std::int32_t i = 0;
  for (const dimension_form form : profile_forms(type)) {
    std::string& dimension = dimensions[++i];
    dimension = form == dimension_form::whole ? std::to_string(text_to_integer(dimension))
                                              : fmt::format("{:2.1f}", text_to_real(dimension));
    if (!text.empty()) text += '*';
    text += dimension;
  }
  return text;
}

}  // namespace sombrelk
