#pragma once

// The compartments and subcompartments of the pre-2012 files, loaded into a model of their own for the import into
// the layout model: every compartment in the form of the newest record, with its subcompartments in file order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/older/detail/old_compartment_records.hpp"

namespace sombrelk {

struct old_compartment_node {
  old_compartment_IOtype_v2 record;  ///< the link fields mean nothing
  std::vector<old_subcompartment_type> subcompartments;
};

struct old_compartment_model {
  std::vector<old_compartment_node> compartments;
  std::int32_t id_counter = 0;  ///< the highest ID number handed out or loaded
  std::string report;           ///< of the subcompartments that were skipped or had their shape file renamed

  /// The first compartment of that name, compared exactly; null when there is none.
  old_compartment_node* find(std::string_view name);
};

/// A compartment that nothing has been read into, with ID number `ID`.
old_compartment_IOtype_v2 new_old_compartment(std::uint16_t ID);

/// The compartment that a version-1 record gives, on the defaults of a new one. A third alarm sensor at a height of
/// -1000 m holds the maximum filling percentage and weight instead. Point 15 counts when it is finite.
old_compartment_IOtype_v2 old_compartment_from_v1(const old_compartment_IOtype_v1& record, std::uint16_t new_ID);

/// Loads the compartment file `base` + ".cmp", upgraded first when it is of the oldest form. Counts of points and of
/// alarm sensors beyond the slots of the record are cut back to them. A file that cannot be read or upgraded throws
/// `recoverable_error`, and `model` is then as it was.
void read_old_compartments(old_compartment_model& model, const std::string& base);

/// Loads the subcompartment file `base` + ".scp", upgraded first when it is of the older form, into the compartments
/// of `model` that they name. What is skipped or renamed goes into the report, which is then shown. Throws like
/// `read_old_compartments`, changing nothing.
void read_old_subcompartments(old_compartment_model& model, const std::string& base);

/// The report takes no line that would make it reach this many characters.
inline constexpr std::size_t old_report_limit = 29995;

/// Adds `line` and two line breaks to the report, if they fit.
void add_to_old_report(std::string& report, std::string_view line);

}  // namespace sombrelk
