/*
 * Holds the openings of the current ship, the texts and list order of their kinds, and the
 * conversion of a list to and from the form that programs exchange. Both directions apply the same
 * check, before writing and after reading.
 */
#include "shipdata/openings/openings.hpp"

#include "compat/records/serializer.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

// Indexed by the value of the kind, so the texts must follow the order of the enumeration.
constexpr StaticArray<std::string_view, 0, member_count<soort_opening_type> - 1> kind_texts = {
    "Watertight",
    "Weathertight",
    "Open",
    "Margin line",
    "Non-watertight opening (V-line)",
    "Watertight door",
    "Point of horizontal evacuation route",
    "Buoyancy point",
    "Watertight TNO",
    "Emergency exit",
    "Vertical escape hatch",
};

void check(const vrmfile_openingen_type& list) {
  // The count decides how much of the fixed array is in use, so it may not exceed the array's
  // size.
  expect_count("aantal_openingen", list.aantal_openingen, max_openings);
  expect_members(list);
}

}  // namespace

// The order differs from the enumeration: the watertight door comes after the TNO kind. The extern
// declaration in the header makes the array visible to other sources, which constexpr alone would
// not.
constexpr std::array<soort_opening_type, member_count<soort_opening_type>> listed_opening_kinds = {
    soort_opening_type::watertight,     soort_opening_type::weathertight,   soort_opening_type::open,
    soort_opening_type::margin_line,    soort_opening_type::v_line,         soort_opening_type::evacuation_route,
    soort_opening_type::buoyancy_point, soort_opening_type::watertight_tno, soort_opening_type::watertight_door,
    soort_opening_type::emergency_exit, soort_opening_type::escape_hatch,
};

std::string_view opening_kind_text(soort_opening_type kind) { return kind_texts[ord(kind)]; }

vrmfile_openingen_type& ship_openings() {
  static vrmfile_openingen_type openings;
  return openings;
}

std::string openings_payload(const vrmfile_openingen_type& list) {
  check(list);
  return serialize_record(list);
}

vrmfile_openingen_type openings_from_payload(std::string_view payload) {
  // Filling a separate list means that a faulty payload leaves the ship's own openings untouched.
  vrmfile_openingen_type list;
  deserialize_record(payload, list);
  check(list);
  return list;
}

}  // namespace sombrelk
