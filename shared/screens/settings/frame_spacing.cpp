#include "screens/settings/frame_spacing.hpp"

#include <cmath>

#include "base/messages/small_dialogs.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// The smallest spacing, and the smallest step between frames where it changes.
constexpr double smallest_step = 0.0002;
constexpr double whole_frame_tolerance = 0.001;
/// A first spacing above this after an insertion is taken for one that was never meant, and becomes 1 m.
constexpr double largest_first_spacing = 999;

bouwspanten_type& frames() { return Ruvoinstellingen.bouwspanten; }
int change_count() { return frames().aantal_wissel_bouwspanten; }

void publish() { save_settings(settings_changed_code, settings_destination::shared_image); }

std::optional<std::string> typed(table_requests& table, int width) {
  auto text = table.read_cell_value(width);
  if (text && text->empty()) text.reset();
  return text;
}

bool report(bool failed, bool show, const char* message) {
  if (failed && show) Y_message(translate(message), message_kind::error);
  return !failed;
}

void open_and_save(table_requests& table, table_screen_model& screen) {
  table.open(screen);
  save_settings_with_files();
}

}  // namespace

std::string frame_number_text(double frame) {
  const double whole = std::round(frame);
  if (std::fabs(frame - whole) < whole_frame_tolerance) return integer_to_text(static_cast<std::int32_t>(whole));
  return real_to_text(frame, 3);
}

bool check_frame_changes(bool show) {
  bool failed = false;
  // Written so that a frame that was never given fails as well.
  for (int i = 2; i <= change_count(); ++i)
    failed = failed || !(frames().wissel_bouwspanten[i] >= frames().wissel_bouwspanten[i - 1] + smallest_step);
  return report(failed, show, "The series of framenumbers where the frame spacing changes must be INCREASING");
}

bool check_frame_spacings(bool show) {
  bool failed = false;
  for (int i = 1; i <= change_count() + 1; ++i) failed = failed || !(frames().bouwspant_afstand[i] >= smallest_step);
  return report(failed, show, "All frame spacings should be greater than zero");
}

bool check_frame_limits(bool show) {
  return report(frames().voorste_bouwspant < frames().achterste_bouwspant, show,
                "The aftmost frame must be located AFT of the foremost frame");
}

// The menu.

std::vector<std::string> frame_spacing_menu::title_lines() const { return {translate("Frame spacings")}; }

table_cell frame_spacing_menu::cell(int row, int column) const {
  constexpr const char* labels[] = {"Make use of frame spacing information",
                                    "Define the frames where frame spacing changes", "Define frame spacings",
                                    "Definition of the first and last frame number, and the location of frame zero"};
  const bool in_use = frames().gebruik_van_bouwspanten;
  if (column == 1) return {.text = translate(labels[row - 1]), .width = 80, .greyed = row > 1 && !in_use};
  return {.text = row == 1 ? yes_no_text(in_use) : std::string(),
          .width = 5,
          .input = row == 1 ? cell_input::choice : cell_input::plain};
}

void frame_spacing_menu::enter(int row, int column, table_requests& table) {
  if (row == 1) {
    if (column != 2) return;
    frames().gebruik_van_bouwspanten = !frames().gebruik_van_bouwspanten;
  } else if (!frames().gebruik_van_bouwspanten) {
    return;
  } else if (row == 2) {
    frame_change_table changes(true);
    open_and_save(table, changes);
  } else if (row == 3) {
    frame_spacing_table spacings(true);
    open_and_save(table, spacings);
  } else {
    frame_limits_table limits(true);
    open_and_save(table, limits);
  }
  table.redraw();
}

void frame_spacing_menu::changed() { publish(); }

// The frames where the spacing changes.

std::vector<std::string> frame_change_table::title_lines() const {
  return {translate("Define the frames where frame spacing changes")};
}

int frame_change_table::row_count() const { return change_count(); }

std::optional<table_cell> frame_change_table::heading(int column) const {
  if (column != 1) return std::nullopt;
  return table_cell{.text = translate("Frame number where the spacing changes"), .width = 15};
}

table_cell frame_change_table::cell(int row, int) const {
  return {.text = real_to_text(frames().wissel_bouwspanten[row], 3),
          .width = 15,
          .alignment = cell_alignment::right,
          .input = cell_input::value};
}

void frame_change_table::enter(int row, int, table_requests& table) {
  if (const auto text = typed(table, 15))
    if (const auto frame = typed_number(*text)) frames().wissel_bouwspanten[row] = *frame;
  table.redraw();
}

bool frame_change_table::insert_row(int row, bool after) {
  auto& data = frames();
  const int n = data.aantal_wissel_bouwspanten;
  if (n >= max_frame_spacing_changes) {
    report_maximum_reached(translate("frame spacing changes"), max_frame_spacing_changes);
    return false;
  }
  const int place = n == 0 ? 1 : after ? row + 1 : row;
  for (int i = n; i >= place; --i) data.wissel_bouwspanten[i + 1] = data.wissel_bouwspanten[i];
  for (int i = n + 1; i >= place; --i) data.bouwspant_afstand[i + 1] = data.bouwspant_afstand[i];
  data.wissel_bouwspanten[place] = 0;
  data.aantal_wissel_bouwspanten = n + 1;
  if (data.bouwspant_afstand[1] > largest_first_spacing) data.bouwspant_afstand[1] = 1;
  return true;
}

bool frame_change_table::delete_row(int row) {
  auto& data = frames();
  const int n = data.aantal_wissel_bouwspanten;
  if (row < 1 || row > n) return false;
  for (int i = row; i < n; ++i) data.wissel_bouwspanten[i] = data.wissel_bouwspanten[i + 1];
  // The stretch after the removed frame takes over its spacing, also when that frame was the last.
  for (int i = row; i <= n; ++i) data.bouwspant_afstand[i] = data.bouwspant_afstand[i + 1];
  data.aantal_wissel_bouwspanten = n - 1;
  return true;
}

void frame_change_table::changed() { publish(); }

// The spacings.

std::vector<std::string> frame_spacing_table::title_lines() const { return {translate("Define frame spacings")}; }

int frame_spacing_table::row_count() const { return change_count() + 1; }

std::optional<table_cell> frame_spacing_table::heading(int column) const {
  if (column == 1) return table_cell{.text = translate("Position"), .width = 45};
  if (column == 2) return table_cell{.text = translate("Frame spacing (m)"), .width = 16};
  return std::nullopt;
}

table_cell frame_spacing_table::cell(int row, int column) const {
  const int n = change_count();
  const auto& changes = frames().wissel_bouwspanten;
  if (column == 2)
    return {.text = real_to_text(frames().bouwspant_afstand[row], 3),
            .width = 16,
            .alignment = cell_alignment::right,
            .input = cell_input::value};
  std::string text;
  if (n == 0)
    text = translate("Frame spacing for the entire ship");
  else if (row == 1)
    text = translate("Frame spacing from aft to frame ") + frame_number_text(changes[1]);
  else if (row == n + 1)
    text = translate("Frame spacing from frame ") + frame_number_text(changes[n]) + translate(" to fore");
  else
    text = translate("Frame spacing between frame ") + frame_number_text(changes[row - 1]) + translate(" and ") +
           frame_number_text(changes[row]);
  return {.text = text, .width = 45};
}

void frame_spacing_table::enter(int row, int column, table_requests& table) {
  if (column != 2) return;
  if (const auto text = typed(table, 16))
    if (const auto spacing = typed_number_from(*text, 0)) frames().bouwspant_afstand[row] = *spacing;
  table.redraw();
}

void frame_spacing_table::changed() { publish(); }

// The first and last frame.

std::vector<std::string> frame_limits_table::title_lines() const {
  return {translate("Definition of the first and last frame number, and the location of frame zero")};
}

table_cell frame_limits_table::cell(int row, int column) const {
  constexpr const char* labels[] = {"The position of frame zero (in metres)", "What is the aftmost frame of the vessel",
                                    "What is the foremost frame of the vessel"};
  if (column == 1) return {.text = translate(labels[row - 1]), .width = 50};
  const auto& data = frames();
  const std::string text = row == 1   ? real_to_text(data.bouwspant_dx, 3)
                           : row == 2 ? integer_to_text(data.achterste_bouwspant)
                                      : integer_to_text(data.voorste_bouwspant);
  return {.text = text, .width = 12, .alignment = cell_alignment::right, .input = cell_input::value};
}

void frame_limits_table::enter(int row, int column, table_requests& table) {
  if (column != 2) return;
  const auto text = typed(table, 9);
  if (!text) return;
  auto& data = frames();
  if (row == 1) {
    if (const auto position = typed_number(*text)) data.bouwspant_dx = static_cast<float>(*position);
  } else if (const auto frame = typed_whole_number(*text)) {
    (row == 2 ? data.achterste_bouwspant : data.voorste_bouwspant) = *frame;
  }
  table.redraw();
}

void frame_limits_table::changed() { publish(); }

}  // namespace sombrelk
