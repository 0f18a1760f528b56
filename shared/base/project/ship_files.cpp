#include "base/project/ship_files.hpp"

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/program/internal_error.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

// The format indicators of ".hyd" files count downward.
constexpr std::int32_t oldest_format_indicator = -2;
constexpr std::int32_t newest_format_indicator = -11;

std::int32_t next_integer(Bindable<float>& file) {
  float value = 0;
  file.read(value);
  return round_half_away_to_int(value);
}

}  // namespace

bool hydfile_is_hullform_extension(const std::string& base) {
  return file_exists(find_file_ignoring_case(base + ".hyd")) || file_exists(find_file_ignoring_case(base + ".frames"));
}

void ensure_file_present(const std::string& name) {
  if (!file_exists(name)) halt_with_message(translate("The file ") + name + translate(" is not present."));
}

void open_hullform_for_reading(const std::string& base, Bindable<float>& file) {
  const auto name = find_file_ignoring_case(base + ".hyd");
  ensure_file_present(name);
  if (!file.reset(name)) throw recoverable_error("Cannot open file `" + name + "'");
}

hullform_counts read_hullform_header(Bindable<float>& file) {
  constexpr std::int32_t first_count_behind_indicator = 3;
  file.rewind();
  const std::int32_t indicator = next_integer(file);
  if (indicator < newest_format_indicator)
    Y_message(translate("The hullform file is of a new format. In order to be able to use this file you will have to "
                        "install the update of Ruvo."),
              message_kind::informative);
  file.seek(indicator <= oldest_format_indicator ? first_count_behind_indicator : 0);
  return {next_integer(file), next_integer(file), next_integer(file)};
}

void check_old_wind_lever_files() {
  const auto project = project_name();
  if (!file_exists(project + ".win") || (file_exists(project + ".wd1") && file_exists(project + ".wd2"))) return;
  if (get_file_info(project + ".win").value_or(file_info()).size == 0) return;
  halt_with_message(
      translate("This version of the program can not use the old file format of windlevers.") + "\r\n" +
      translate("First use the module Korbast, which automatically converts the files to the new file format.") +
      translate(" Then select for each wind criterion a pre-defined wind."));
}

}  // namespace sombrelk
