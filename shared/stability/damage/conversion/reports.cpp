/*
 * Tells the user what the conversion of older damage files leaves to be done by hand. One path
 * adds remarks about cases that refer to removed compartments; the other builds a table of the
 * 'more-compartment damage' setting, which a separate call prints. The list of remarks is shared
 * with other code, so the first path prints it only if it was empty at the start and has been
 * added to since.
 */
#include "stability/damage/conversion/detail/reports.hpp"

#include <algorithm>
#include <utility>

#include "base/program/print_port.hpp"
#include "base/program/remarks.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {
namespace {

constexpr const char* overview_notice[] = {
    "PLEASE NOTE :",
    "This overview is given once during the conversion of the damage cases.",
    "The 'more-compartment damage' setting will disappear and will have to be replaced manually",
    "with a reference to a set of requirements, see the manual.",
    "Below is an overview of the damage cases with the setting concerned.",
};

bool misses_a_compartment(const sca_record_v102& record, const compartment_directory& directory) {
  return std::ranges::any_of(record.compartment_numbers.first(record.number_of_compartments),
                             [&](std::int32_t ID) { return !directory.compartment_GUID(ID); });
}

void add_removed_compartments_heading() {
  // An empty remark sets the heading apart from remarks that were already in the list.
  if (PRS_number_of_remarks() > 0) PRS_add_remark("");
  PRS_add_remark(translate("In the following damage cases, reference is made to one or more compartments, ") +
                 translate(" which have now been removed. Check this."));
  PRS_add_remark("");
}

// `from_Loading` is looked at first, and a case with neither of the tested flags counts as
// Zarpint.
const char* module_of(const DAM_damage_case_type& damage) {
  if (damage.from_Loading) return "Loading";
  return damage.from_Quornavelle ? "Quornavelle" : "Zarpint";
}

// Leaving the general case aside, a list of 5 cases needs the overview when 2 of them have the
// setting, but not when 0 or all 5 have it.
bool needs_overview(const damage_case_list& list) {
  auto with_setting = std::ranges::count(list.cases, true, &DAM_case_head::more_compartment_damage);
  // The setting defaults to true, so without the `from_Zarpint` test a general case that was never
  // converted would be counted too.
  if (list.general_case.from_Zarpint && list.general_case.more_compartment_damage) ++with_setting;
  return with_setting != 0 && with_setting != std::ssize(list.cases);
}

}  // namespace

void check_sca_case_compartments(std::span<const sca_record_v102> records, const compartment_directory& directory) {
  // Has to be read before the first remark is added, because after that the count is no longer 0.
  const bool only_reporter = PRS_number_of_remarks() == 0;
  bool heading_pending = true;
  for (const auto& record : records) {
    if (!misses_a_compartment(record, directory)) continue;
    // `exchange` gives true for the first such case only, so the heading comes once, and not at
    // all when no compartment is missing.
    if (std::exchange(heading_pending, false)) add_removed_compartments_heading();
    PRS_add_remark(translate("Damage case: ") + record.name);
  }
  if (only_reporter && !heading_pending)
    PRS_print_remarks(translate("Damage cases with removed compartments"), 0, 0,
                      PRS_read_only | PRS_word_wrap | PRS_clear_after_printing);
}

std::optional<more_compartment_overview> make_more_compartment_overview(const damage_case_list& list) {
  if (!needs_overview(list)) return std::nullopt;
  more_compartment_overview overview{
      .title = translate("Overview of damage cases with 'more-compartment damage' setting."),
      .header = {translate("Name damage case"), "Module", translate("More-compartment damage")}};
  for (const auto* line : overview_notice) overview.notice.push_back(translate(line));
  // Cases without the setting get a row too, with "no" in the last column.
  for (const auto& damage : list.cases)
    overview.rows.push_back({damage.name, module_of(damage), translate(damage.more_compartment_damage ? "yes" : "no")});
  return overview;
}

void print_more_compartment_overview(const more_compartment_overview& overview) {
  print_report(
      [&](report_writer& report) {
        report.title(overview.title);
        report.line("");
        for (const auto& line : overview.notice) report.line(line);
        report.line("");
        report.clear_tabs();
        report.set_tab(report_tab::left, 0);
        report.set_tab(report_tab::left, 40);
        report.set_tab(report_tab::centre, 65);
        // The header is printed by the same steps as the rows, so both line up with the tabs at 0,
        // 40 and 65. The cells have to come in the order of those tabs.
        const auto print_row = [&](const more_compartment_overview::row& row) {
          report.cell(row.name);
          report.cell(row.module);
          report.cell(row.setting);
          report.line("");
        };
        print_row(overview.header);
        report.rule(0, 75, 1);
        for (const auto& row : overview.rows) print_row(row);
      },
      {.to_preview = true});
}

}  // namespace sombrelk
