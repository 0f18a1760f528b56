/*
 * Builds the old compartment model from the project files, in the newest of the old record forms.
 * Compartments have to be read first, because each subcompartment is then attached to its
 * compartment by name. Both readers upgrade the file on disk, work on a copy of the model and move
 * that copy back at the end, so an exception on the way leaves the caller's model as it was.
 * Subcompartments without a compartment and shape files that had to be replaced or were not found
 * are gathered in a report, which is shown after the model has been updated.
 */
#include "layout/older/detail/old_compartment_loading.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/files/file_names.hpp"
#include "base/project/relative_names.hpp"
#include "base/project/ship_files.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/older/detail/old_compartment_files.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t highest_content_ID = 40;
/// A third alarm sensor at this height (m, rounded) carries the two content limits.
constexpr double limits_marker_height = -1000;
constexpr std::uint16_t last_ID_number = 65530;
constexpr const char* line_break = "\r\n";

// Fills positions 1 to 6 with year, month, day, hour, minute and second. The clock is split at
// midnight UTC, so the stamp is in UTC and not in local time.
old_date_time now_as_old_record() {
  const auto now = std::chrono::system_clock::now();
  const auto days = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::year_month_day date(days);
  const std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::seconds>(now - days));
  old_date_time stamp;
  stamp[1] = static_cast<int>(date.year());
  stamp[2] = static_cast<int>(static_cast<unsigned>(date.month()));
  stamp[3] = static_cast<int>(static_cast<unsigned>(date.day()));
  stamp[4] = static_cast<int>(time.hours().count());
  stamp[5] = static_cast<int>(time.minutes().count());
  stamp[6] = static_cast<int>(time.seconds().count());
  return stamp;
}

// The counter may stand at 65530 and still step to 65531, the highest number given out, which fits
// in 16 bits. A record read with an ID above 65530 raises the counter too, and makes the next call
// throw.
std::uint16_t next_ID(old_compartment_model& model) {
  if (model.id_counter > last_ID_number) {
    Y_message(translate("Maximum number of ID number is exceeded, call Tulm"), message_kind::error);
    throw recoverable_error("Maximum number of ID number is exceeded");
  }
  return static_cast<std::uint16_t>(++model.id_counter);
}

/// The part of loading that is the same for both forms.
void finish(old_compartment_model& model, old_compartment_IOtype_v2 record) {
  // Keeps the counter at or above every ID loaded so far, so that a number given out later does
  // not repeat one from the file.
  model.id_counter = std::max<std::int32_t>(model.id_counter, record.ID);
  if (record.design_content_IDnumber < 0 || record.design_content_IDnumber > highest_content_ID)
    record.design_content_IDnumber = 0;
  record.working_value = 0;
  // The counts come straight from the file. They are cut to the array sizes here, so that loops
  // over points and pipes stay within the record.
  record.number_of_points = std::min<std::uint8_t>(record.number_of_points, old_points_v2);
  record.number_of_pipes = std::min<std::uint8_t>(record.number_of_pipes, old_pipe_slots);
  model.compartments.push_back({std::move(record), {}});
}

std::string in_quotes(std::string_view text) { return '"' + std::string(text) + '"'; }

/// Moves the older file name into the newer field, and looks for the shape file next to the ship when it is missing.
void find_shape_file(old_compartment_model& model, old_subcompartment_type& s, std::string_view compartment) {
  if (!s.older_shape_file_name.empty()) {
    s.shape_file_name = std::string(s.older_shape_file_name);
    s.older_shape_file_name.clear();
  }
  // The name is accepted as it stands when it passes this test, and then nothing is reported.
  if (hydfile_is_hullform_extension(expand_file_name(s.shape_file_name))) return;
  // The resolver works on a copy, so that the stored name remains for the comparison and for the
  // report.
  std::string alternative = s.shape_file_name;
  const resolved_hull_name resolved = resolve_file_next_to_ship(alternative, false);
  const std::string identification =
      translate("At compartment ") + in_quotes(compartment) + translate(", subcompartment ") + in_quotes(s.name);
  // A replacement counts only when it differs from the stored name and passes the same test.
  // Otherwise the old name stays in place, and the report asks the user to correct it.
  if (alternative != s.shape_file_name && hydfile_is_hullform_extension(expand_file_name(alternative))) {
    add_to_old_report(model.report, identification + line_break + resolved.notice);
    s.shape_file_name = alternative;
    return;
  }
  add_to_old_report(model.report,
                    identification + translate("file") + line_break + s.shape_file_name +
                        translate(". However, this does not exist. Please correct BEFORE calculations are made."));
}

}  // namespace

// Compares names exactly and returns the first match, so with duplicate names the later
// compartments get no subcompartments. The pointer refers into the model's own list and is null
// when nothing matches.
old_compartment_node* old_compartment_model::find(std::string_view name) {
  const auto found = std::ranges::find_if(compartments, [&](const auto& c) { return c.record.name == name; });
  return found == compartments.end() ? nullptr : &*found;
}

// Gives the starting values for fields that an older record lacks. After old_compartment_from_v1,
// byte 4 of six_bytes and the first two carried reals still have the values set here.
old_compartment_IOtype_v2 new_old_compartment(std::uint16_t ID) {
  old_compartment_IOtype_v2 record;
  record.carried_signed = 0;
  record.tank_property = record.carried_real_1 = record.carried_real_2 = 0;
  record.six_bytes[4] = 1;
  record.ID = ID;
  record.carried_integer_3 = -1;
  record.date_time = now_as_old_record();
  record.second_name = " ";
  record.design_density = 1.0F;
  record.single_point_x = record.single_point_z = 0;
  record.carried_real_3 = -1000.0F;
  record.maximum_filling_percentage = record.maximum_filling_weight = 0;
  record.selected_for_output_and_calculations = 1;
  return record;
}

// Copies a version 1 record over a fresh one. The new ID is only a starting value, since the
// record's own ID replaces it further down.
old_compartment_IOtype_v2 old_compartment_from_v1(const old_compartment_IOtype_v1& v1, std::uint16_t new_ID) {
  old_compartment_IOtype_v2 record = new_old_compartment(new_ID);
  record.version = v1.version;
  record.carried_integer_1 = v1.carried_integer_1;
  record.design_content_IDnumber = v1.design_content_IDnumber;
  record.tank_property = v1.tank_property;
  record.working_value = v1.working_value;
  record.permeability_code = v1.permeability_code;
  record.tank_bits = v1.tank_bits;
  record.six_bytes[1] = v1.carried_byte_1;
  record.six_bytes[5] = v1.carried_byte_2;
  record.ID = v1.ID;
  record.carried_signed = v1.carried_signed;
  record.number_of_points = v1.number_of_points;
  record.number_of_pipes = v1.number_of_pipes;
  for (int point = 1; point < old_points_v1; ++point) record.points[point] = v1.points[point];
  // The oldest records never had a fifteenth point; a pipe that has one would end at the origin without it.
  const bool fifteenth_point = v1.points[old_points_v1].finite();
  if (fifteenth_point) record.points[old_points_v1] = v1.points[old_points_v1];
  // A count that includes the missing fifteenth point is lowered: 15 becomes 14 when that point is
  // unset, and stays 15 when it is finite.
  const int usable_points = fifteenth_point ? old_points_v1 : old_points_v1 - 1;
  record.number_of_points = static_cast<std::uint8_t>(std::min<int>(record.number_of_points, usable_points));
  record.pipes = v1.pipes;
  record.pressure_gauge = v1.pressure_gauge;
  record.carried_integer_3 = v1.carried_integer_2;
  record.date_time = v1.date_time;
  record.name = v1.name;
  record.second_name = v1.second_name;
  record.design_density = v1.design_density;
  record.single_point_x = v1.single_point_x;
  record.single_point_z = v1.single_point_z;
  record.carried_real_3 = v1.carried_real;
  record.no_design_density = v1.no_design_density;
  record.selected_for_output_and_calculations = v1.selected_for_output_and_calculations;
  // Takes the two limits out of the third sensor. With position (98, 1250, -999.7) the height
  // rounds to -1000, so the percentage becomes 98 and the weight 1250; the position is then
  // cleared and the count drops from 3 to 2, so that no sensor appears at that spot.
  old_pipe& third = record.pipes[old_pipe_slots];
  if (record.number_of_pipes == old_pipe_slots && std::round(third.position.z) == limits_marker_height) {
    record.maximum_filling_percentage = third.position.x;
    record.maximum_filling_weight = third.position.y;
    third.position = {};
    record.number_of_pipes = old_pipe_slots - 1;
  }
  return record;
}

// Adds the records to the compartments already in the model, while the counter starts again at 0.
// An exception leaves the model unchanged, but the file may already have been upgraded by then.
void read_old_compartments(old_compartment_model& model, const std::string& base) {
  upgrade_old_compartment_file(base);
  const old_compartment_records records = read_old_compartment_file(base);
  old_compartment_model loaded = model;
  loaded.id_counter = 0;
  if (const auto* v1 = std::get_if<0>(&records)) {
    // The counter steps once per record and is then raised to the record's ID. For IDs 5 and 3 it
    // goes from 0 to 1, then to 5, then to 6, and stays at 6.
    for (const old_compartment_IOtype_v1& record : *v1)
      finish(loaded, old_compartment_from_v1(record, next_ID(loaded)));
  } else {
    for (old_compartment_IOtype_v2 record : std::get<1>(records)) {
      next_ID(loaded);
      finish(loaded, std::move(record));
    }
  }
  model = std::move(loaded);
}

// Needs the compartments in the model already. The report starts empty on each call, so it holds
// the findings of this file alone.
void read_old_subcompartments(old_compartment_model& model, const std::string& base) {
  upgrade_old_subcompartment_file(base);
  const std::vector<old_subcompartment_IOtype_v1> elements = read_old_subcompartment_file(base);
  old_compartment_model loaded = model;
  loaded.report.clear();
  for (const old_subcompartment_IOtype_v1& element : elements) {
    // No compartment is added during this loop, so the pointer stays good until the subcompartment
    // has been stored.
    old_compartment_node* compartment = loaded.find(element.compartment_name);
    if (!compartment) {
      add_to_old_report(loaded.report, translate("Subcompartment ") + in_quotes(element.subcompartment.name) +
                                           translate(" belongs to compartment") + line_break +
                                           in_quotes(element.compartment_name) +
                                           translate(". However, that is not present."));
      // The subcompartment is left out of the model; the report is its only trace.
      continue;
    }
    old_subcompartment_type s = element.subcompartment;
    s.working_value = 0;
    if (s.shape_kind == old_shape_file) find_shape_file(loaded, s, element.compartment_name);
    compartment->subcompartments.push_back(std::move(s));
  }
  model = std::move(loaded);
  // Shown only after the model has been replaced, so the user reads about data that is already in
  // place.
  if (!model.report.empty())
    Y_show_text_read_only(translate("Report on incorrect or corrected compartment definitions"), model.report, 95, 25);
}

// Drops a line whole when it would bring the text to the limit, without a sign in the report. A
// shorter line that comes later may still fit.
void add_to_old_report(std::string& report, std::string_view line) {
  if (report.size() + line.size() >= old_report_limit) return;
  report += line;
  report += line_break;
  report += line_break;
}

}  // namespace sombrelk
