/*
 * Shows and edits the ship's external mooring forces as a table. The rows are the records of one
 * shared set, counted from 1, and edits go straight into it. Altering a cell, or inserting or
 * deleting a row, first releases the loaded forces and afterwards writes the set to its file.
 * Point 2 is stored in the horizontal axes of point 1 but shown relative to it, with its height
 * shown from the bottom, so cells convert in both directions. The commands place point 2, set the
 * water depth, and show a chain table or a trial evaluation.
 */
#include "screens/moorings/external_forces_table.hpp"

#include <cmath>
#include <numbers>

#include "base/files/file_dialogs.hpp"
#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/project/project_name.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/path_text.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "stability/moorings/chain_table.hpp"
#include "stability/moorings/mooring_forces.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

constexpr double degrees_per_radian = 57.29577951471995;
constexpr double straight_along_y = 1e-5;  ///< m: closer to the y axis than this, the angle is ±90 degrees
constexpr double test_reference_length = 10;
// A typed depth of 0 passes this bound; -0.01 is refused.
constexpr float shallowest_water = -1e-05F;
constexpr int value_width = 10;
constexpr char chain_table_extension[] = ".ekr";

// Rows count from 1 and are not checked here, so callers must pass one within the set. A write
// through the reference changes the stored force at once.
EK_kracht_type& force_at(int row) { return external_force_set().krachten[row]; }

/// "%10.3f".
std::string fixed_10(double value) {
  // Padded on the left: 12.5 becomes "    12.500". A longer text is not cut.
  std::string text = real_to_text(value, 3);
  if (text.size() < value_width) text.insert(0, value_width - text.size(), ' ');
  return text;
}

bool chain_table_exists(const EK_kracht_type& force) {
  return file_exists(chain_table_file_name(std::string(force.tabelnaam)));
}

// Keeps each number equal to its row after a shift. evaluate_external_forces uses the number as an
// index into the world points, so a stale one would pick another force's point.
void renumber() {
  auto& set = external_force_set();
  for (int i = 1; i <= set.aantal; ++i) set.krachten[i].nummer = i;
}

// Called before the set changes, so that nothing loaded from the old values stays in use.
void release_if_loaded() {
  if (external_forces_loaded()) external_forces_release();
}

void tell_no_table() {
  Y_message(translate("First select a file including table for this force"), message_kind::error);
}

/// A popup of edit lines, each holding its value; the values as the user leaves them, or as they were.
std::vector<std::string> ask_values(std::string_view title, const std::vector<std::string>& labels,
                                    const std::vector<std::string>& values) {
  // The popup's lines count from 1 and the labels from 0, hence the + 1 at each access. The extra
  // last line keeps its defaults.
  auto lines = ywin_new_array_1_to_n(static_cast<int>(labels.size()) + 1);
  for (size_t i = 0; i < labels.size(); ++i) {
    auto& line = lines[static_cast<int>(i) + 1];
    line.data_type = popup_menu_data_type::popup_edit;
    line.text = labels[i];
    line.value = values[i];
    line.max_length = value_width;
  }
  bool cancelled = false;
  Y_popup_menu(title, lines, true, true, cancelled);
  std::vector<std::string> answers;
  for (size_t i = 0; i < labels.size(); ++i) answers.push_back(lines[static_cast<int>(i) + 1].value);
  return answers;
}

void show_lines(std::string_view title, const std::vector<std::string>& texts) {
  auto lines = ywin_new_array_1_to_n(static_cast<int>(texts.size()) + 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    lines[static_cast<int>(i) + 1].data_type = popup_menu_data_type::popup_text;
    lines[static_cast<int>(i) + 1].text = texts[i];
  }
  bool cancelled = false;
  Y_popup_menu(title, lines, false, false, cancelled);
}

// Offers the present distance and angle and puts point 2 where the answers say, leaving its height
// as it is. If either answer is no number, nothing changes.
void place_by_length_and_angle(EK_kracht_type& force) {
  const auto [distance, angle] = horizontal_offset(force);
  const auto answers = ask_values(translate("Define hor. angle rel. co CL and the length of point 2"),
                                  {translate("Dis. Point 2 Horizontal :"), translate("Angle rel. to CL")},
                                  {fixed_10(distance), fixed_10(angle)});
  const auto length = typed_number(answers[0]);
  const auto typed_direction = length ? typed_number(answers[1]) : std::nullopt;
  if (!typed_direction) return;
  // Brought within -180 to 180, the range that horizontal_offset reports: 270 becomes -90 and -200
  // becomes 160.
  double direction = *typed_direction;
  while (direction > 180) direction -= 360;
  while (direction < -180) direction += 360;
  // From point 1 at (20, 5), a length of 30 at 90 degrees puts point 2 at about (20, 35).
  force.punt2.x = force.punt1.x + *length * std::cos(direction / degrees_per_radian);
  force.punt2.y = force.punt1.y + *length * std::sin(direction / degrees_per_radian);
}

void define_water_depth() {
  auto& set = external_force_set();
  const float old_depth = set.waterdiepte;
  float depth = old_depth;
  // Asked again after a refusal, with the refused text; a text left as it was shown keeps the depth.
  std::string shown = fixed_10(depth);
  for (;;) {
    const auto answer = ask_values(translate("Waterdepth"), {translate("Define water depth")}, {shown})[0];
    // Compared as text, so an unchanged answer is not parsed and the stored depth is not rounded
    // to three decimals.
    if (answer == shown) break;
    shown = answer;
    const auto typed = typed_single(answer);
    if (!typed) continue;
    if (*typed >= shallowest_water) {
      depth = *typed;
      break;
    }
    Y_message(translate("Waterdepth should be larger than 0!"), message_kind::error);
  }
  set.waterdiepte = depth;
  // The anchors keep their heights above the bottom; a depth that was never given gives them nothing to keep.
  if (std::isnan(old_depth)) return;
  // A deeper bottom lowers the anchors: going from 20 to 25 adds -5, so an anchor at -18 goes to
  // -23 and is still 2 above the bottom.
  for (auto& force : set.forces()) force.punt2.z += old_depth - depth;
}

// A missing file is reported; one that cannot be read, or that has a version of 0 or less, ends
// the report here without showing anything.
void chain_table_report(const EK_kracht_type& force) {
  if (!chain_table_exists(force)) {
    Y_message(translate("Filename not defined (correctly)"), message_kind::error);
    return;
  }
  EK_kettingtabel_type table;
  if (!chain_table_read(chain_table_file_name(std::string(force.tabelnaam)), table) || table.versie <= 0) return;
  std::string kind = table.soort;
  if (kind.size() < 20) kind.append(20 - kind.size(), ' ');
  // The distances count from 1, so the range ends at the index equal to the count. With a count of
  // 0, std::max keeps the index at 1 and the first value appears twice.
  const auto range = [](const EK_kettingtabel_type::distances& distances, int count) {
    return fixed_10(distances[1]) + "-" + fixed_10(distances[std::max(count, 1)]);
  };
  show_lines(translate("DATA FROM TABLE"),
             {translate("Typeof forec               :") + kind,
              translate("Chain height difference    :") + fixed_10(table.hoogteverschil),
              translate("Chain length difference    :") + fixed_10(table.lengteverschil),
              translate("Horizontal range of table  :") + range(table.horizontale_afstanden, table.aantal_horizontaal),
              translate("Vertical rangeof table     :") + range(table.verticale_afstanden, table.aantal_verticaal)});
}

void external_forces_test_report() {
  // The order of these labels must match the order in which values[0] to values[5] fill the
  // position below.
  const std::vector<std::string> labels{translate("angle of heel"), translate("trim angle"), translate("yaw angle"),
                                        translate("draft"),         translate("transX"),     translate("transY")};
  const auto answers = ask_values(translate("Calculate forces in world"), labels, std::vector<std::string>(6, "0"));
  double values[6];
  for (size_t i = 0; i < std::size(values); ++i) {
    const auto value = typed_number(answers[i]);
    if (!value) return;
    values[i] = *value;
  }
  const test_position position{.heel = values[0],
                               .trim_angle = values[1],
                               .yaw = values[2],
                               .draught = values[3],
                               .x = values[4],
                               .y = values[5]};
  const auto result = evaluate_external_forces(position);
  const auto& load = result.load;
  show_lines(translate("Results: Forces in world axes"),
             {translate("Fx") + fixed_10(load.force_x), translate("Fy") + fixed_10(load.force_y),
              translate("Fz") + fixed_10(load.force_z), translate("Heeling moment  :") + fixed_10(load.heeling_moment),
              translate("Trim moment     :") + fixed_10(load.trim_moment),
              translate("Yaw moment      :") + fixed_10(load.yaw_moment)});
  for (const auto& [number, point] : result.points)
    show_lines(
        translate("Positions in world for force") + integer_to_text(number),
        {translate("X Point 1 in world:") + fixed_10(point.x), translate("Y Point 1 in world:") + fixed_10(point.y),
         translate("Z Point 1 in world:") + fixed_10(point.z)});
}

// Keeps only the file's name, without its folder, and accepts it if the file was chosen in the
// project's folder. Cancelling leaves the force as it was.
void choose_chain_table(EK_kracht_type& force) {
  std::string name(force.tabelnaam);
  const std::vector<file_filter> filters{{translate("Chain table"), std::string("*") + chain_table_extension}};
  if (!choose_file_dialog(translate("Select the file with the proper table IN THE SHIP DIRECTORY"),
                          file_dialog_kind::open, filters, name))
    return;
  const auto chosen = split_file_name(name);
  // Stored before the check, because chain_table_exists looks at the name in the force itself.
  force.tabelnaam = chosen.name + chosen.extension;
  // Full paths in capitals, so that a relative path or a difference in case does not make one
  // folder look like two.
  const auto folder_of = [](const std::string& path) { return to_upper(split_file_name(full_path_name(path)).folder); };
  const bool in_ship_folder = folder_of(name) == folder_of(project_name());
  if (!chain_table_exists(force) || !in_ship_folder) {
    Y_message(name + translate(" is not a valid file, NB: file should be in the ship directory;"), message_kind::error);
    // A refused file also costs the force its previous table, so it is switched off rather than
    // left active without one.
    force.actief = false;
    force.tabelnaam = "";
  }
}

}  // namespace

distance_and_angle horizontal_offset(const EK_kracht_type& force) {
  const double dx = force.punt2.x - force.punt1.x;
  const double dy = force.punt2.y - force.punt1.y;
  double angle = 0;
  if (std::fabs(dx) > straight_along_y) {
    // std::atan covers only -90 to 90 degrees, so a point 2 with a smaller x needs half a turn
    // more. For dx = -3 and dy = 4 it gives -53.13, and adding 180 makes 126.87, at a distance of
    // 5.
    angle = std::atan(dy / dx) * degrees_per_radian;
    if (dx < 0) angle += angle < 0 ? 180 : -180;
  } else {
    // Here dividing by dx would be meaningless or by zero, so the sign of dy decides; coinciding
    // points get 0.
    angle = dy > 0 ? 90 : dy < 0 ? -90 : 0;
  }
  return {std::hypot(dx, dy), angle};
}

test_evaluation evaluate_external_forces(const test_position& position) {
  // Trim is passed as a difference over a length, not as an angle: 5.71 degrees over 10 gives
  // about 1. The same length must go into the call below.
  const double trim = test_reference_length * std::tan(position.trim_angle / degrees_per_radian);
  test_evaluation result;
  result.load =
      external_forces_in_world({.level = position.draught, .trim = trim, .heel = position.heel}, test_reference_length,
                               {.yaw = position.yaw, .x = position.x, .y = position.y});
  // The world points come from the slot that belongs to the heel for which the load was just
  // computed.
  const auto slot = external_forces_in_slot(heel_angle_slot(static_cast<float>(position.heel)));
  for (const auto& force : external_force_set().forces())
    if (force.actief) result.points.emplace_back(force.nummer, slot.wereldpunt[force.nummer]);
  return result;
}

std::vector<std::string> external_forces_table::title_lines() const {
  return {translate("Definition of external forces and fixing locations")};
}

std::optional<table_cell> external_forces_table::heading(int column) const {
  // The table names each column; the points' headings are shared out over the columns of their coordinates.
  constexpr const char* texts[] = {"NR Active", "Filename", "Pt 1: L",   "B (schip)",
                                   "H (schip)", "Pt 2: L",  "B (rel 1)", "H (rel bottom)"};
  if (column < 1 || column > 8) return std::nullopt;
  return table_cell{.text = translate(texts[column - 1]),
                    .width = column == 8 ? 15 : 10,
                    .alignment = column <= 2 ? cell_alignment::left : cell_alignment::right};
}

// Columns 6 and 7 show point 2 minus point 1, and column 8 adds the depth: x values of 20 and 50
// show as 30, and a height of -18 at depth 20 shows as 2. alter reverses these sums, so the two
// must change together.
table_cell external_forces_table::cell(int row, int column) const {
  const auto& force = force_at(row);
  const double depth = external_force_set().waterdiepte;
  table_cell shown{.width = column == 8 ? 15 : 10,
                   .alignment = column <= 2 ? cell_alignment::left : cell_alignment::right,
                   .input = column == 2 ? cell_input::choice : cell_input::value};
  switch (column) {
    case 1:
      shown.text = integer_to_text(row) + (row < 10 ? "     " : "   ") + yes_no_text(force.actief);
      shown.input = cell_input::choice;
      break;
    case 2: {
      const std::string name(force.tabelnaam);
      // A stored name whose file is not found shows as "-", which tells the user why the force
      // cannot be switched on.
      shown.text = chain_table_exists(force) ? name.substr(0, name.find('.')) : "-";
      break;
    }
    case 3:
      shown.text = real_to_text(force.punt1.x, 3);
      break;
    case 4:
      shown.text = real_to_text(force.punt1.y, 3);
      break;
    case 5:
      shown.text = real_to_text(force.punt1.z, 3);
      break;
    case 6:
      shown.text = real_to_text(force.punt2.x - force.punt1.x, 3);
      break;
    case 7:
      shown.text = real_to_text(force.punt2.y - force.punt1.y, 3);
      break;
    default:
      shown.text = real_to_text(force.punt2.z + depth, 3);
  }
  return shown;
}

// The release comes first and the file is written last, even if the user cancels in between.
// Column 2 is left alone here, because enter sends it to choose_chain_table.
void external_forces_table::alter(int row, int column, table_requests& table) {
  release_if_loaded();
  auto& force = force_at(row);
  if (column == 1) {
    if (!chain_table_exists(force)) {
      tell_no_table();
      force.actief = false;
    } else if (!table.popup_choice_mode()) {
      // Outside popup mode the choice is a plain toggle; in popup mode, no answer leaves the flag
      // as it was.
      force.actief = !force.actief;
    } else if (const auto chosen = ask_yes_no(translate("Change input"), force.actief)) {
      force.actief = *chosen;
    }
  } else if (column >= 3) {
    const auto text = table.read_cell_value(value_width);
    // An empty text counts as 0.
    if (const auto typed = !text ? std::nullopt : text->empty() ? std::optional<double>(0) : typed_number(*text)) {
      const double value = *typed;
      switch (column) {
        case 3:
          // Point 2 moves along, so column 6 keeps its value: moving point 1 from 20 to 25 takes
          // point 2 from 50 to 55, still 30 apart. This must come before point 1 loses its old
          // value.
          force.punt2.x += value - force.punt1.x;
          force.punt1.x = value;
          break;
        case 4:
          force.punt2.y += value - force.punt1.y;
          force.punt1.y = value;
          break;
        case 5:
          // Point 2 stays put here, since its height is counted from the bottom and not from point
          // 1.
          force.punt1.z = value;
          break;
        case 6:
          force.punt2.x = force.punt1.x + value;
          break;
        case 7:
          force.punt2.y = force.punt1.y + value;
          break;
        default:
          force.punt2.z = value - external_force_set().waterdiepte;
      }
    }
  }
  external_forces_write_file();
  table.redraw();
}

void external_forces_table::enter(int row, int column, table_requests& table) {
  if (column != 2) {
    alter(row, column, table);
    return;
  }
  release_if_loaded();
  choose_chain_table(force_at(row));
  external_forces_write_file();
  table.redraw();
}

entry_answer external_forces_table::set_text(int row, int column, std::string_view text, table_requests&) {
  auto& force = force_at(row);
  if (column == 1) {
    // A text that contains the translated word for yes, whatever its case, switches the force on;
    // other text switches it off.
    if (chain_table_exists(force))
      force.actief = to_upper(text).find(to_upper(translate("Yes"))) != std::string::npos;
    else
      tell_no_table();
    return entry_answer::taken;
  }
  if (column == 2) {
    const std::string name = std::string(text) + chain_table_extension;
    // The text is the bare name, as cell shows it. A name without a file clears the stored one.
    force.tabelnaam = file_exists(chain_table_file_name(name)) ? name : "";
    return entry_answer::taken;
  }
  return entry_answer::refused;
}

std::string external_forces_table::row_name() const { return translate("extenal force"); }

// The new force goes at the given row or just after it, and in an empty table at row 1 whatever
// the row. The limit is checked first, so the shift has a record to move into.
bool external_forces_table::insert_row(int row, bool after) {
  auto& set = external_force_set();
  if (set.aantal >= max_external_forces) return false;
  release_if_loaded();
  const int place = set.aantal == 0 ? 1 : after ? row + 1 : row;
  // Runs from the last row down; the other way, the first moved force would be copied over the
  // ones behind it.
  for (int i = set.aantal; i >= place; --i) set.krachten[i + 1] = set.krachten[i];
  set.krachten[place] = external_force_defaults();
  ++set.aantal;
  renumber();
  external_forces_write_file();
  return true;
}

bool external_forces_table::delete_row(int row) {
  auto& set = external_force_set();
  if (row < 1 || row > set.aantal) return false;
  release_if_loaded();
  for (int i = row; i < set.aantal; ++i) set.krachten[i] = set.krachten[i + 1];
  // After the shift the last record is left over; clearing it leaves no old data behind the count.
  set.krachten[set.aantal] = {};
  --set.aantal;
  renumber();
  external_forces_write_file();
  return true;
}

bool external_forces_table::copy_row(int row) {
  copied_ = force_at(row);
  return true;
}

void external_forces_table::paste_row(int row) {
  if (!copied_ || !Y_question(translate("Are you sure you want to overwrite this external force?"))) return;
  auto& force = force_at(row);
  force = *copied_;
  // A loaded table belongs to the force that loaded it.
  force.tabel.reset();
}

// The entry "1" is a sub-command of "T", so command receives it as "T1".
std::vector<table_command> external_forces_table::commands() const {
  return {{"L", translate("Define length and angle chain rel. to point 1 on ship"), translate("Length+angle")},
          {"W", translate("Define waterdepth"), translate("Waterdepth")},
          {"S", translate("Show general values for this force"), translate("Show")},
          {"T", translate("Test"), translate("Test")},
          {"1", "Test 1", "berekening geselecteerde kettingen", true}};
}

// L and S need a force at the row, while W and T1 also work on an empty table. The file is written
// after each key, including those that just show something.
void external_forces_table::command(std::string_view key, int row, int, table_requests& table) {
  const bool on_a_force = row >= 1 && row <= external_force_set().aantal;
  if (key == "L" && on_a_force) place_by_length_and_angle(force_at(row));
  if (key == "W") define_water_depth();
  if (key == "S" && on_a_force) chain_table_report(force_at(row));
  if (key == "T1") external_forces_test_report();
  external_forces_write_file();
  table.redraw();
}

}  // namespace sombrelk
