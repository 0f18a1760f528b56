/*
 * Writes a tank record for each compartment, in which many fields are fixed zeros or blanks. The
 * number of the content category leads to a name, the name to a medium, and the medium, with the
 * permeability of the spaces, to the void type. The height of the overflow comes from the
 * compartment's openings.
 */
#include "layout/structure/pox_tanks.hpp"

#include <algorithm>
#include <array>

#include "base/text/letter_case.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/structure/pox_cells.hpp"
#include "layout/structure/pox_writer.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

// A medium with two beginnings of a category name that lead to it; a row with a single keyword
// repeats it.
struct medium_row {
  std::string_view medium;
  std::array<std::string_view, 2> keywords;
};

// No keyword is the beginning of one in another row, so a name matches one row at most. A new
// keyword that lengthens an existing one must stand in a lower row to win, because the last match
// counts.
constexpr std::array<medium_row, 8> medium_table = {{
    {"Fuel oil", {"fuel", "brandstof"}},
    {"Fuel oil", {"hfo", "zware"}},
    {"Fuel oil", {"mdo", "diesel"}},
    {"Lub oil", {"lub", "smeer"}},
    {"Fresh water", {"fresh", "drink"}},
    {"Cargo", {"cargo", "lading"}},
    {"Ballast", {"ballast", "water"}},
    {"Ballast", {"wb", "wb"}},
}};

constexpr std::string_view void_medium = "Void";

/// A void whose spaces are less permeable than this is of the structural program's first void type.
constexpr double permeable_void = 0.9;
constexpr std::int32_t tank_void_type = 4;
constexpr std::int32_t closed_void_type = 1;

// A number of 0 or less, or one that no group has, gives an empty name, which later becomes
// "Void". If two groups share a number, the last one counts. The count is capped at the upper
// bound of the table.
std::string category_name(std::int32_t number) {
  std::string name;
  if (number <= 0) return name;
  const gewichtsgroepgegevens_type& groups = Ruvoinstellingen.gewichtsgroepgegevens;
  for (std::int32_t g = 1; g <= std::min(groups.aantal_gewichtsgroepen, groups.gewichtsgroepen.hi); ++g)
    if (groups.gewichtsgroepen[g].nummer == number) name = groups.gewichtsgroepen[g].naam;
  return name;
}

/// The height of the highest open or weathertight opening, and 0 when none lies higher.
double overflow_height(CP_compartment_class& compartment) {
  double height = 0;
  for (std::int32_t p = 1; p <= std::min(compartment.number_of_special_points, compartment.special_points.hi); ++p) {
    point_table_entry& point = compartment.special_points[p];
    if (point.kind != point_soort::open_opening && point.kind != point_soort::weathertight_opening) continue;
    vector_type0 at = vector_zero();
    // An opening is stored as three planes, and its height is that of the point where they meet.
    RV_point_of_3_planes(point.coordinates, at);
    height = std::max(height, at.z);
  }
  return height;
}

// Anything but a void gets type 4. For a void the plain mean over its spaces decides, whatever
// their size: 0.95 and 0.75 give 0.85, below 0.9, so type 1. A void without spaces keeps a mean of
// 0 and is type 1 too; the loop does not run, so nothing is divided by zero.
std::int32_t void_type(const CP_compartment_class& compartment, std::string_view medium) {
  if (medium != void_medium) return tank_void_type;
  const auto n = static_cast<double>(compartment.subcompartments.size());
  double mean = 0;
  for (const auto& s : compartment.subcompartments) mean += s->permeability_for_damage_stability / n;
  return mean < permeable_void ? closed_void_type : tank_void_type;
}

}  // namespace

// Only the beginning of the name counts: "Diesel day tank" gives "Fuel oil", but "Clean ballast"
// gives "Void".
std::string POX_tank_medium(std::string_view category_name) {
  const std::string lower = to_lower(category_name);
  std::string_view medium = void_medium;
  for (const medium_row& row : medium_table)
    for (const std::string_view keyword : row.keywords)
      if (lower.starts_with(keyword)) medium = row.medium;
  return std::string(medium);
}

// No section is begun or ended here; that is left to the caller.
void POX_write_tank_records(POX_writer& writer) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    // The medium is worked out before the record begins because both its own field and the void
    // type need it.
    const std::string medium = POX_tank_medium(category_name(compartment.design_content_IDnumber));
    writer.begin_record();
    writer.add_integer_field("no", 0);
    writer.add_text_field("medium", 12, medium);
    writer.add_real_field("rho", compartment.design_density.real_value);
    writer.add_real_field("flength", 0);
    writer.add_text_field("framexa", 12, "#");
    writer.add_real_field("yp", 0);
    writer.add_real_field("ys", 0);
    writer.add_real_field("oz", overflow_height(compartment));
    writer.add_real_field("pv", 0);
    writer.add_real_field("fwidth", 0);
    writer.add_text_field("framexe", 12, "");
    writer.add_real_field("zp", 0);
    writer.add_real_field("zs", 0);
    writer.add_text_field("sym", 4, "");
    writer.add_integer_field("partfilledtank", 1);
    writer.add_text_field("cellname", 6, POX_cell_name(compartment));
    writer.add_real_field("filllevel", 0);
    writer.add_text_field("attr", 80, "");
    writer.add_text_field("attr2", 80, "");
    writer.add_text_field("descr", 32, std::string(compartment.name));
    writer.add_integer_field("voidtype", void_type(compartment, medium));
  });
}

}  // namespace sombrelk
