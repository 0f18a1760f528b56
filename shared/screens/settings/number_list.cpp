/*
 * Edits a counted list of floats in place: count and values belong to the settings, and the table
 * holds only a pointer and a span to them. Rows and places count from 1, and places past the count
 * hold leftovers that are not read. Typing, inserting and deleting change the settings at once;
 * `changed()` then passes them on to the shared image only if the list's own check holds. The heel
 * angles are one such list, with `check_heel_angles` as that check.
 */
#include "screens/settings/number_list.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr int column_width = 15;

/// Angles closer than this to 90 degrees leave too little of the curve on either side of it.
constexpr double half_band_around_90 = 4.996;
// The margin of 0.004 lets a stored 180.00 pass despite float rounding, while 180.01 fails.
constexpr double largest_angle = 180.004;
constexpr double smallest_step = 0.004;
constexpr double upright_tolerance = 0.0001;
constexpr float largest_angle_around_weakest_axis = 90;

std::string method_3_label() { return translate("Heeling around the weakest axis"); }

}  // namespace

std::optional<table_cell> number_list::heading(int column) const {
  if (column != 1) return std::nullopt;
  return table_cell{.text = options_.header, .width = column_width};
}

table_cell number_list::cell(int row, int) const {
  return {.text = real_to_text(options_.values[static_cast<size_t>(row) - 1], options_.decimals),
          .width = column_width,
          .alignment = cell_alignment::right,
          .input = cell_input::value};
}

void number_list::enter(int row, int, table_requests& table) {
  const auto text = table.read_cell_value(column_width);
  if (!text || text->empty()) return;
  const auto typed = typed_single(*text);
  // Without an `accept` function any number that parses may stay. `check` has no such test and
  // must be set.
  if (!typed || (options_.accept && !options_.accept(*typed))) return;
  value(row) = *typed;
  table.redraw();
}

bool number_list::insert_row(int row, bool after) {
  auto& count = *options_.count;
  if (count >= static_cast<std::int32_t>(options_.values.size())) return false;
  // An empty list has no row to insert beside, so the new value takes place 1 whatever `row` is.
  const int place = count == 0 ? 1 : after ? row + 1 : row;
  // Runs from the end so that no value is overwritten before it has moved: before row 2 of 3,
  // place 3 goes to 4, then 2 to 3.
  for (int i = count; i >= place; --i) value(i + 1) = value(i);
  value(place) = 0;
  ++count;
  return true;
}

bool number_list::delete_row(int row) {
  auto& count = *options_.count;
  if (count == 0 || (count == 1 && options_.keep_one)) return false;
  for (int i = row; i < count; ++i) value(i) = value(i + 1);
  --count;
  return true;
}

void number_list::changed() {
  if (options_.check(false)) save_settings(settings_changed_code, settings_destination::shared_image);
}

number_list heel_angles_table(std::string title) {
  auto& angles = Ruvoinstellingen.hellingshoeken;
  return number_list({
      .count = &angles.aantal_hoeken,
      .values = {angles.hoeken.begin(), static_cast<size_t>(angles.hoeken.size())},
      .decimals = 2,
      .keep_one = false,
      .header = translate("Heeling angle"),
      .help_keyword = "angles",
      .title = std::move(title),
      .check = check_heel_angles,
      .accept =
          [](float angle) {
            // The method is read at each entry, so a change of method counts from the next typed
            // angle.
            if (Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze !=
                    stabiliteit_berekeningswijze_type::weakest_axis ||
                angle <= largest_angle_around_weakest_axis)
              return true;
            Y_message(translate("With setting '") + method_3_label() +
                          translate("' no angles larger than 90 degrees can be defined."),
                      message_kind::informative);
            return false;
          },
  });
}

bool check_heel_angles(bool show) {
  const auto& angles = Ruvoinstellingen.hellingshoeken;
  const int n = angles.aantal_hoeken;
  // An empty list passes as well.
  const bool first = n == 0 || std::fabs(angles.hoeken[1]) < upright_tolerance;
  bool too_large = false;
  bool near_90 = false;
  bool not_increasing = false;
  for (int i = 1; i <= n; ++i) {
    const double angle = angles.hoeken[i];
    too_large = too_large || angle > largest_angle;
    // 85.00 lies 5 from 90 and passes; 85.01 lies 4.99 from it and fails.
    near_90 = near_90 || std::fabs(angle - 90) < half_band_around_90;
    // Equal angles fail too, so a row just inserted with 0 in a list starting at 0 keeps it
    // unpublished until filled in.
    not_increasing = not_increasing || (i > 1 && angle - angles.hoeken[i - 1] < smallest_step);
  }
  std::vector<std::string> findings;
  if (not_increasing) findings.push_back(translate("The angles of inclination should be increasing"));
  if (near_90) findings.push_back(translate("Between 85 and 95 degrees no angles are not allowed"));
  if (too_large) findings.push_back(translate("Angles greater than 180 degrees are not allowed"));
  if (!first) findings.push_back(translate("The first angle should be zero degrees"));
  if (!findings.empty() && show) {
    std::string text;
    for (const auto& finding : findings) text += finding + "\r\n";
    Y_show_text_read_only(translate("Correct inputdata"), text, 60, static_cast<int>(findings.size()) + 2);
  }
  return findings.empty();
}

}  // namespace sombrelk
