#include "screens/layout/constraint_evaluation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "layout/constraints/layout_optimisation.hpp"
#include "ui/busy_display.hpp"
#include "ui/colours.hpp"
#include "ui/control_operations.hpp"
#include "ui/drawing.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

/// The trackbar's positions are ten times the decimal logarithm of the scaling factor, from 0.00001 to 100000.
constexpr int weakest_position = -50;
constexpr int strongest_position = 50;
constexpr double positions_per_decade = 10;

/// The grey of the fields and the button, and the colour that new windows get again after them.
constexpr int field_grey = 192;
/// Entries of the window layer's colour table.
constexpr int black_entry = 15;
constexpr int red_entry = 1;

constexpr std::size_t field_count = 6;

/// Where a field lies in its constraint's column (mm10 up from the bottom), how its text is drawn, and its title.
struct field_layout {
  int bottom;
  int top;
  int text_height;  ///< mm10
  int text_x;       ///< mm10 from the field's left edge, where the text is centred on its baseline
};
constexpr std::array<field_layout, field_count> fields{{
    {630, 680, 33, 60},   // abbreviation
    {580, 630, 30, 60},   // type
    {225, 575, 0, 0},     // trackbar
    {175, 225, 35, 100},  // upper limit
    {125, 175, 35, 100},  // value
    {75, 125, 35, 100},   // lower limit
}};
constexpr int text_baseline = 8;  ///< mm10 above the field's bottom
constexpr int text_margin = 5;    ///< mm10 that a text keeps from the sides of its field

/// The windows of the evaluation window that is open: the window itself, the fields of each considered constraint
/// (none for one that has none) and the button. They are known by their handles, which no later window reuses.
struct evaluation_windows {
  window_id own = window_id::none;
  std::array<std::array<window_id, field_count>, optimisation_capacity + 1> constraint_fields{};
  window_id button = window_id::none;
};
evaluation_windows shown_windows;

std::size_t slot(evaluation_field field) { return static_cast<std::size_t>(field); }

std::string fixed_7_3(double value) {
  std::string text = real_to_text(value, 3);
  if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
  return text;
}

/// "%3d".
std::string three_wide(int value) {
  std::string text = integer_to_text(value);
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}

bool measured_group(std::int32_t group) {
  return group == position_group || group == area_group || group == volume_group;
}

/// A limit as its field shows it, when the type uses it.
std::string limit_text(const randvoorwaarde_type& c, double limit, bool used) {
  if (!used) return "-";
  if (measured_group(c.group)) return fixed_7_3(limit);
  return c.group == amount_group ? "-" : "";
}

std::string type_text(std::int32_t type) {
  switch (type) {
    case minimum_type:
      return translate("Min");
    case maximum_type:
      return translate("Max");
    case in_limits_type:
      return translate("InL");
    case out_limits_type:
      return translate("OutL");
    default:
      return {};
  }
}

bool uses_upper(std::int32_t type) { return type == maximum_type || type == in_limits_type || type == out_limits_type; }
bool uses_lower(std::int32_t type) {
  return type == minimum_type || type == in_limits_type || type == out_limits_type || type == exact_type;
}

window_info_type* open_child(Y_window_type kind, window_info_type& parent, int x, int y, int width, int height,
                             std::string_view title, const window_event_procedure& procedure,
                             std::uint32_t options = 0) {
  window_info_type* child = nullptr;
  Y_open_window(kind, &parent, 0, x, y, width, height, options, 0, title, nullptr, child, procedure);
  return child;
}

void build_children(window_info_type& own, const window_event_procedure& procedure) {
  shown_windows = {};
  shown_windows.own = own.hwnd;
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  const auto& considered = layout_optimisation.considered;
  int shown = 0;
  for (std::size_t k = 0; k < considered.size() && k < optimisation_capacity; ++k) {
    const randvoorwaarde_type c = find_constraint_by_ID(considered[k]);
    if (c.not_selected) continue;
    ++shown;
    const int i = static_cast<int>(k) + 1;
    const int left = (i - 1) * constraint_band_width;
    const std::string field_titles[field_count] = {
        translate(" Name"),       translate(" Name"),   translate("rvw") + three_wide(i) + "   ",
        translate("Upper limit"), translate("initial"), translate("initial")};
    Y_set_background_color(field_grey, field_grey, field_grey);
    auto& handles = shown_windows.constraint_fields[static_cast<std::size_t>(i)];
    for (std::size_t f = 0; f < field_count; ++f) {
      const bool trackbar = f == slot(evaluation_field::trackbar);
      window_info_type* made =
          open_child(trackbar ? Y_window_type::Y_vslider : Y_window_type::Y_singlegraphic, own, left, fields[f].bottom,
                     constraint_band_width, fields[f].top - fields[f].bottom, field_titles[f], procedure,
                     trackbar ? 0 : window_option::double_buffered);
      if (!made) continue;
      handles[f] = made->hwnd;
      if (!trackbar) continue;
      Y_control_message(made, control_operation::set_slider_minimum, weakest_position, 0, {});
      Y_control_message(made, control_operation::set_slider_maximum, strongest_position, 0, {});
      Y_control_message(made, control_operation::set_first_label, 0, 0, translate("Weaker"));
      Y_control_message(made, control_operation::set_second_label, 0, 0, translate("Stronger"));
      Y_control_message(made, control_operation::set_slider_position, trackbar_position(c.real), 0, {});
    }
    Y_set_background_color(0, 0, 0);
  }
  Y_set_background_color(field_grey, field_grey, field_grey);
  if (window_info_type* button = open_child(Y_window_type::Y_button, own, 0, 0, shown * constraint_band_width,
                                            evaluation_button_height, translate("Evaluate constraints"), procedure))
    shown_windows.button = button->hwnd;
  Y_set_background_color(0, 0, 0);
}

/// The considered constraint (from 1) whose field `window` is, and which field; none for another window.
std::optional<std::pair<int, std::size_t>> field_of(const window_info_type& window) {
  for (std::size_t i = 1; i <= optimisation_capacity; ++i)
    for (std::size_t f = 0; f < field_count; ++f)
      if (shown_windows.constraint_fields[i][f] == window.hwnd) return std::pair{static_cast<int>(i), f};
  return std::nullopt;
}

void draw_field(window_info_type& window) {
  if (window.hwnd == window_id::none) return;
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  const auto found = field_of(window);
  if (!found) return;
  const auto [index, f] = *found;
  const auto& considered = layout_optimisation.considered;
  if (f == slot(evaluation_field::trackbar) || index > static_cast<int>(considered.size())) return;
  const std::int32_t ID = considered[static_cast<std::size_t>(index - 1)];
  const randvoorwaarde_type c = find_constraint_by_ID(ID);
  const float value = constraint_value(ID);
  const bool satisfied = constraint_satisfied(value, ID);
  const bool red = f == slot(evaluation_field::value) && !satisfied;
  Y_set_color(&window, Y_palette_color(red ? red_entry : black_entry));
  const std::string text = evaluation_field_text(c, value, static_cast<evaluation_field>(f));
  // A text stands centred where its field's design puts it, unless it would pass an edge of the field there: then it
  // moves in, and a text wider than the field is drawn smaller.
  Y_select_font_size(window, fields[f].text_height);
  const int room = std::max(1, window.width_mm10 - 2 * text_margin);
  int width = Y_text_extent_mm10(window, text).x;
  // Fonts come in whole pixels, so the first smaller size may still be too wide.
  for (int size = fields[f].text_height; width > room && size > 1;) {
    size = std::min(size - 1, size * room / width);
    Y_select_font_size(window, std::max(1, size));
    width = Y_text_extent_mm10(window, text).x;
  }
  const int half = (width + 1) / 2;
  const int centre = std::max(text_margin + half, std::min(fields[f].text_x, window.width_mm10 - text_margin - half));
  Y_set_text_position(window, centre, text_baseline, true, false);
  Y_draw_text(window, text);
}

void set_scaling_from(const window_info_type& trackbar, std::intptr_t position) {
  const auto found = field_of(trackbar);
  if (!found || found->second != slot(evaluation_field::trackbar)) return;
  const auto& considered = layout_optimisation.considered;
  if (found->first > static_cast<int>(considered.size())) return;
  randvoorwaarde_type c = find_constraint_by_ID(considered[static_cast<std::size_t>(found->first - 1)]);
  if (c.ID == 0) return;
  c.real = std::pow(10.0, static_cast<double>(position) / positions_per_decade);
  store_constraint_by_ID(c);
}

/// Keeps the window and its fields from taking input while the optimisation runs.
void block_input(bool blocked) {
  for (const window_id id : {shown_windows.own, shown_windows.button})
    if (window_info_type* window = Y_find_window_by_handle(id)) window->busy = blocked;
  for (const auto& handles : shown_windows.constraint_fields)
    for (const window_id id : handles)
      if (window_info_type* window = Y_find_window_by_handle(id)) window->busy = blocked;
}

void run_optimisation(const std::function<void()>& finished) {
  Y_busy_display(true, translate("Wait..."), translate("Computing..."));
  block_input(true);
  optimise_layout(finished);
  block_input(false);
  // Only the constraints that the window shows have value fields to draw again.
  for (const auto& handles : shown_windows.constraint_fields)
    Y_redraw_window(Y_find_window_by_handle(handles[slot(evaluation_field::value)]));
  Y_busy_display(false);
}

}  // namespace

std::string evaluation_field_text(const randvoorwaarde_type& c, double value, evaluation_field field) {
  switch (field) {
    case evaluation_field::abbreviation:
      return c.abbreviation;
    case evaluation_field::type:
      return type_text(c.type);
    case evaluation_field::trackbar:
      return {};
    case evaluation_field::upper_limit:
      return limit_text(c, c.upper_limit, uses_upper(c.type));
    case evaluation_field::value:
      return c.group == amount_group ? "-" : measured_group(c.group) ? fixed_7_3(value) : "";
    case evaluation_field::lower_limit:
      return limit_text(c, c.lower_limit, uses_lower(c.type));
  }
  return {};
}

int trackbar_position(double scaling) {
  if (std::isnan(scaling)) return 0;
  if (scaling <= 0) return weakest_position;
  const long position = std::lround(positions_per_decade * std::log10(scaling));
  return static_cast<int>(std::clamp<long>(position, weakest_position, strongest_position));
}

window_event_procedure evaluate_constraints_window(std::function<void()> finished) {
  auto procedure = std::make_shared<window_event_procedure>();
  *procedure = [finished = std::move(finished), weak = std::weak_ptr(procedure)](
                   window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2, std::intptr_t,
                   std::intptr_t, std::int32_t&) {
    // The window's own events come to it as a frame; its fields and button are windows inside it.
    const bool own =
        window.window_kind == Y_window_type::Y_mainwindow || window.window_kind == Y_window_type::Y_mdiframe;
    switch (event) {
      case Y_event_type::Y_ev_opened:
        if (own && window.hwnd != shown_windows.own) {
          if (const auto kept = weak.lock()) build_children(window, *kept);
        }
        break;
      case Y_event_type::Y_ev_paint:
        if (!own) draw_field(window);
        break;
      case Y_event_type::Y_ev_slider:
        if (!own && p2 == 1) set_scaling_from(window, p1);
        break;
      case Y_event_type::Y_ev_button:
        if (!own && window.hwnd == shown_windows.button) run_optimisation(finished);
        break;
      case Y_event_type::Y_ev_destroyed:
        if (window.hwnd == shown_windows.own) shown_windows = {};
        break;
      default:
        break;
    }
  };
  return [procedure](window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                     std::intptr_t p4, std::int32_t& result) { (*procedure)(window, event, p1, p2, p3, p4, result); };
}

window_info_type* evaluation_field_window(int index, evaluation_field field) {
  if (index < 1 || index > static_cast<int>(optimisation_capacity)) return nullptr;
  return Y_find_window_by_handle(shown_windows.constraint_fields[static_cast<std::size_t>(index)][slot(field)]);
}

window_info_type* evaluation_button_window() { return Y_find_window_by_handle(shown_windows.button); }

}  // namespace sombrelk
