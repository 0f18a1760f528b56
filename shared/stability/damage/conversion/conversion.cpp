#include "stability/damage/conversion/detail/conversion.hpp"

#include <algorithm>
#include <array>

#include "base/files/file_header.hpp"
#include "base/files/file_operations.hpp"
#include "base/project/project_name.hpp"
#include "stability/damage/conversion/detail/converted_cases.hpp"
#include "stability/damage/conversion/detail/converted_stages.hpp"
#include "stability/damage/damage_cases_file.hpp"
#include "stability/damage/older/detail/older_files.hpp"
#include "stability/damage/older/detail/tss_file.hpp"

namespace sombrelk {
namespace {

constexpr std::array older_extensions{sca_extension, sci_extension, pd2_extension, pd3_extension, tss_extension};

bool has_older_files() {
  return std::ranges::any_of(older_extensions,
                             [](const char* extension) { return file_exists(project_name() + extension); });
}

/// Never replaces a file that was set aside before.
bool set_aside(const std::string& name, const char* suffix) {
  return rename_file(name, unused_file_name(name + suffix));
}

void set_older_files_aside() {
  for (const auto* extension : older_extensions) set_aside(project_name() + extension, ".pre_2021");
}

/// Whether the project has a whole file of damage cases. One that is damaged is a recoverable error, except for the
/// remains of an interrupted save: earlier releases wrote the file in place, and its header last.
bool is_converted(const std::string& name) {
  if (!file_exists(name)) return false;
  const auto bytes = load_file(name);
  if (bytes.find_first_not_of('\0') >= binarySize<file_header_type>) return false;
  decode_damage_cases(bytes);
  return true;
}

template <class Records>
void append_cases(damage_case_list& list, const Records& records, const compartment_directory& directory) {
  for (const auto& record : records) list.cases.push_back(converted_case(record, directory));
}

void append_loading_cases(damage_case_list& list, const compartment_directory& directory) {
  upgrade_sca_file();
  const auto records = read_sca_file();
  check_sca_case_compartments(records, directory);
  append_cases(list, records, directory);
}

void append_hydrostatic_cases(damage_case_list& list, const compartment_directory& directory) {
  upgrade_sci_file();
  append_cases(list, read_sci_file(), directory);
}

void append_probabilistic_cases(damage_case_list& list, const compartment_directory& directory) {
  upgrade_pd2_file();
  const auto records = read_pd2_file();
  if (records.size() <= 1) return;  // the general record is of no use without cases

  list.general_case = converted_case(records.front(), directory);
  const auto case_records = std::span(records).subspan(1);
  append_cases(list, case_records, directory);
  add_stored_results(std::span(list.cases).last(case_records.size()), case_records, read_pd3_file(), directory);
}

damage_case_list read_older_cases(const compartment_directory& directory) {
  damage_case_list list;
  append_loading_cases(list, directory);
  append_hydrostatic_cases(list, directory);
  append_probabilistic_cases(list, directory);
  add_intermediate_stages(list.cases, directory);
  return list;
}

}  // namespace

damage_conversion DAM_convert_older_damage_files(const compartment_directory& directory) {
  if (!has_older_files()) return {};
  const auto name = project_name() + damage_cases_extension;
  damage_conversion conversion;
  if (!is_converted(name)) {
    auto list = read_older_cases(directory);
    // What an interrupted save has left is kept, since it may hold cases that are nowhere else.
    if (!set_aside(name, ".OLD") || !DAM_save_damage_cases(list)) return {.succeeded = false};
    conversion.overview = make_more_compartment_overview(list);
    if (conversion.overview) print_more_compartment_overview(*conversion.overview);
  }
  set_older_files_aside();
  return conversion;
}

}  // namespace sombrelk
