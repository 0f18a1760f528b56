/*
 * Keeps one set of container data for the current ship and moves it between memory and the
 * project's file. Reading checks a separate copy before that replaces the shared data, and then
 * either prepares the table or decides whether it stays in use. Preparing works on the shared
 * data, so it has to follow the replacement.
 */
#include "shipdata/main_data/detail/contdata.hpp"

#include "base/files/file_operations.hpp"
#include "base/messages/message_table.hpp"
#include "base/program/program_identification.hpp"
#include "base/project/project_name.hpp"
#include "base/text/letter_case.hpp"
#include "shipdata/main_data/detail/input_checks.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

std::string contdata_file_name() { return project_name() + ".contdata"; }

bool program_edits_table() {
  return equal_ignoring_case(program_name, "Quornavelle") || equal_ignoring_case(program_name, "Korbast");
}

// The counts bound the parts of the arrays that are used, so one beyond the upper index would
// reach outside the table.
void check_counts(const contdata_type& data) {
  expect_count("draught_displacement_count", data.draught_displacement_count, data.draught_displacement.hi);
  expect_count("superstructure_count", data.superstructure_count, data.superstructures.hi);
}

}  // namespace

contdata_type& ship_contdata() {
  static contdata_type data;
  return data;
}

void read_contdata_file(contdata_reading how) {
  const auto name = contdata_file_name();
  // Without a file the data already in memory stays as it was.
  if (!file_exists(name)) return;
  std::int32_t version = 0;
  has_file_signature(name, version);
  if (version > contdata_version) halt_for_newer_file();

  const auto records = load_records<contdata_type>(name, 1);
  if (records.empty()) throw recoverable_error(name + " is empty");
  check_counts(records.front());
  ship_contdata() = records.front();

  if (how == contdata_reading::checked)
    check_and_prepare_contdata();
  else if (!program_edits_table())
    ship_contdata().is_used = false;
}

void write_contdata_file() {
  check_counts(ship_contdata());
  save_file(contdata_file_name(), encoded(ship_contdata()));
}

void check_and_prepare_contdata() {
  auto& data = ship_contdata();
  if (!data.is_used) return;
  // This has to come before the fit, which relies on a table that is filled and rises.
  CER_show_messages(!check_main_data_input(superstructure_check::skipped));

  std::vector<spline2D_point> points;
  for (const auto& [draught, displacement] : data.draught_displacement.first(data.draught_displacement_count))
    points.push_back({draught, displacement});
  // With the first coordinate as parameter, the curve gives the displacement at a draught
  // directly.
  data.draught_displacement_spline = spline2D_fit(points, spline2D_kind::smooth, spline2D_parameters::first_coordinate);
}

}  // namespace sombrelk
