#include "screens/damage/complex_stages.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

using calculation = DAM_intermediate_stages_calculation_type;

constexpr int input_width = 15;
constexpr int percentage_width = 25;
constexpr std::int32_t shortest_time_interval = 1;  ///< tenths of a second
constexpr std::int32_t longest_time_interval = 32000;
constexpr std::int32_t fewest_time_steps = 25;

std::string non_uniform_text() { return translate("Non-uniform intermediate stages of flooding"); }
std::string time_calculation_text() { return translate("Time calculation cross-flooding arrangement"); }

template <class Entry>
void resize_at_least(std::vector<Entry>& list, std::int32_t count) {
  if (std::ssize(list) < count) list.resize(static_cast<size_t>(count));
}

std::optional<std::string> typed_value(table_requests& table, int width) {
  auto text = table.read_cell_value(width);
  if (text && text->empty()) text.reset();
  return text;
}

}  // namespace

void complex_grow_stage_lists(DAM_damage_case_type& damage) {
  for (auto& compartment : damage.damaged_compartments)
    resize_at_least(compartment.flooding_stages, damage.number_of_intermediate_stages);
  resize_at_least(damage.general_flooding_stages, damage.number_of_intermediate_stages);
}

void complex_trim_stage_lists(DAM_damage_case_type& damage) {
  const auto count = static_cast<size_t>(std::max(damage.number_of_intermediate_stages, 0));
  complex_grow_stage_lists(damage);
  for (auto& compartment : damage.damaged_compartments) compartment.flooding_stages.resize(count);
  damage.general_flooding_stages.resize(count);
}

// The calculation type.

std::vector<std::string> complex_calculation_type_screen::title_lines() const {
  return {translate("Number of intermediate stages damage: ") + std::string(damage_.name)};
}

bool complex_calculation_type_screen::time_calculation() const {
  return damage_.intermediate_stages_calculation == calculation::time_calculation_cross_flooding;
}

table_cell complex_calculation_type_screen::cell(int row, int column) const {
  const bool first = row == 1;
  if (column == 1) {
    constexpr const char* labels[] = {"Calculation type", "Number of intermediate stages",
                                      "Time interval cross-flooding calculation (sec)",
                                      "Maximum number of time steps cross-flooding calculation"};
    return {.text = translate(labels[row - 1]), .width = first ? 22 : 60};
  }
  table_cell value{.width = first ? 53 : 15, .alignment = cell_alignment::right};
  switch (row) {
    case 1:
      value.text = time_calculation() ? time_calculation_text() : non_uniform_text();
      value.input = cell_input::choice;
      break;
    case 2:
      value.text = integer_to_text(damage_.number_of_intermediate_stages);
      value.input = time_calculation() ? cell_input::plain : cell_input::value;
      break;
    case 3:
      value.text = real_to_text(damage_.time_interval_tenths / 10.0, 1);
      value.input = cell_input::value;
      break;
    default:
      value.text = integer_to_text(damage_.maximum_number_of_time_steps);
      value.input = cell_input::value;
  }
  return value;
}

void complex_calculation_type_screen::set_time_calculation(bool time, table_requests& table) {
  const bool was = time_calculation();
  damage_.intermediate_stages_calculation =
      time ? calculation::time_calculation_cross_flooding : calculation::non_uniform_intermediate_stages;
  // A time calculation has exactly one intermediate stage.
  if (time) {
    damage_.number_of_intermediate_stages = 1;
    complex_grow_stage_lists(damage_);
  }
  if (was != time) table.rebuild();
}

void complex_calculation_type_screen::enter(int row, int, table_requests& table) {
  if (row == 1) {
    const std::vector<std::string> lines{non_uniform_text(), time_calculation_text()};
    if (const auto picked = Y_popup_choice(translate("Calculation type"), lines, time_calculation() ? 1 : 0))
      set_time_calculation(*picked == 1, table);
    return;
  }
  if (row == 2 && time_calculation()) return;
  const auto text = typed_value(table, input_width);
  if (!text) return;
  switch (row) {
    case 2:
      if (const auto stages = typed_whole_number(*text)) {
        damage_.number_of_intermediate_stages = std::clamp(*stages, 0, most_intermediate_stages);
        complex_grow_stage_lists(damage_);
      }
      break;
    case 3: {
      const auto seconds = typed_number(*text);
      if (!seconds) break;
      const double tenths = std::round(*seconds * 10);  // halves away from zero
      damage_.time_interval_tenths =
          static_cast<std::int32_t>(std::clamp(tenths, double{shortest_time_interval}, double{longest_time_interval}));
      break;
    }
    default:
      if (const auto steps = typed_whole_number(*text))
        damage_.maximum_number_of_time_steps = std::max(*steps, fewest_time_steps);
  }
  table.redraw();
}

entry_answer complex_calculation_type_screen::set_text(int row, int column, std::string_view text,
                                                       table_requests& table) {
  if (column != 2) return entry_answer::refused;
  if (row != 1) return entry_answer::edit_by_action;
  if (equal_ignoring_case(text, non_uniform_text())) set_time_calculation(false, table);
  if (equal_ignoring_case(text, time_calculation_text())) set_time_calculation(true, table);
  return entry_answer::taken;
}

// The stages of one compartment.

DAM_compartment_flooding_stage_type& complex_intermediate_stages_screen::stage(int row) const {
  auto& stages = damage_.damaged_compartments.at(compartment_).flooding_stages;
  resize_at_least(stages, row);
  return stages[static_cast<size_t>(row) - 1];
}

DAM_general_flooding_stage_type& complex_intermediate_stages_screen::general(int row) const {
  resize_at_least(damage_.general_flooding_stages, row);
  return damage_.general_flooding_stages[static_cast<size_t>(row) - 1];
}

std::optional<table_cell> complex_intermediate_stages_screen::heading(int column) const {
  constexpr const char* headings[] = {"Intermediate stage nr.", "% of flooding", "Water on deck",
                                      "Stab.crit. final stage"};
  constexpr int widths[] = {24, 22, 15, 25};
  if (column < 1 || column > 4) return std::nullopt;
  return table_cell{
      .text = translate(headings[column - 1]), .width = widths[column - 1], .alignment = cell_alignment::right};
}

table_cell complex_intermediate_stages_screen::cell(int row, int column) const {
  table_cell shown = *heading(column);
  switch (column) {
    case 1:
      shown.text = integer_to_text(row);
      break;
    case 2:
      shown.text = stage(row).water_on_deck ? "-" : integer_to_text(stage(row).percentage_flooded);
      shown.input = cell_input::value;
      break;
    case 3:
      shown.text = yes_no_text(stage(row).water_on_deck);
      shown.input = cell_input::choice;
      break;
    default:
      shown.text = yes_no_text(general(row).final_stage_criteria);
      shown.input = cell_input::choice;
  }
  return shown;
}

void complex_intermediate_stages_screen::enter(int row, int column, table_requests& table) {
  const auto flip = [&](bool& flag, const char* title) {
    if (!table.popup_choice_mode()) {
      flag = !flag;
    } else if (const auto chosen = ask_yes_no(translate(title), flag)) {
      flag = *chosen;
    }
  };
  switch (column) {
    case 2:
      if (stage(row).water_on_deck) return;
      if (const auto text = typed_value(table, percentage_width))
        if (const auto percentage = typed_whole_number(*text))
          stage(row).percentage_flooded = std::clamp(*percentage, 0, 100);
      break;
    case 3:
      flip(stage(row).water_on_deck, "Water on deck");
      break;
    case 4:
      flip(general(row).final_stage_criteria, "Stab.crit. final stage");
      break;
    default:
      return;
  }
  table.redraw();
}

entry_answer complex_intermediate_stages_screen::set_text(int row, int column, std::string_view text,
                                                          table_requests& table) {
  switch (column) {
    case 2:
      return entry_answer::edit_by_action;
    case 3:
      stage(row).water_on_deck = equal_ignoring_case(text, translate("Yes"));
      stage(row).percentage_flooded = 100;
      table.redraw();
      return entry_answer::taken;
    case 4:
      general(row).final_stage_criteria = equal_ignoring_case(text, translate("Yes"));
      return entry_answer::taken;
    default:
      return entry_answer::refused;
  }
}

}  // namespace sombrelk
