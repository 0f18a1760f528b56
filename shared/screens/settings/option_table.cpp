/*
 * Shows option rows as a label and a value, and writes edits straight into the settings fields
 * that the rows point at. Each row's value is a variant, and `std::visit` picks how to show or
 * change it. Typed edits come through `enter()` and `edit()`, given texts through `set_text()`;
 * both ask `editable()` first and, once a change is accepted, run the row's follow-up, rebuild if
 * asked and redraw. `changed()` then saves to the shared image.
 */
#include "screens/settings/option_table.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/messages/small_dialogs.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr int label_width = 60;
constexpr int value_width = 30;

// Joins several lambdas into one callable for `std::visit`. Each alternative of the variant needs
// a matching lambda, so a new kind of option does not compile until it is handled.
template <class... Kinds>
struct overloaded : Kinds... {
  using Kinds::operator()...;
};
template <class... Kinds>
overloaded(Kinds...) -> overloaded<Kinds...>;

std::string value_text(const option_row& row) {
  return std::visit(overloaded{[](const switch_option& option) { return yes_no_text(*option.field); },
                               [](const number_option& option) { return number_text(option); },
                               [](const text_option& option) { return *option.field; },
                               [](const custom_option& option) { return option.shown(); }},
                    row.value);
}

/// Stores the number that `text` gives, within the row's bounds. A text that is no number, or no whole number for an
/// integer field, or a negative number where the row cannot take one, is refused with a message and the field keeps
/// its value.
void store_number(const number_option& option, std::string_view text) {
  std::visit(overloaded{[&](float* field) {
                          // With `not_negative` the parser gets 0 as its lowest value, so a
                          // negative number is refused here rather than clamped.
                          const auto typed = option.not_negative ? typed_single_from(text, 0) : typed_single(text);
                          if (!typed) return;
                          double value = option.bounds.clamp(*typed);
                          // The bounds have already been applied to the signed number: with a
                          // lower bound of -10, a typed -25 becomes -10 and is stored as 10.
                          if (option.store_magnitude) value = std::fabs(value);
                          *field = static_cast<float>(value);
                        },
                        [&](std::int32_t* field) {
                          const auto typed =
                              option.not_negative ? typed_whole_number_from(text, 0) : typed_whole_number(text);
                          if (!typed) return;
                          double value = option.bounds.clamp(*typed);
                          // The cast below drops any fraction that a bound brings in: 3 under an
                          // upper bound of 2.5 is stored as 2.
                          if (option.store_magnitude) value = std::fabs(value);
                          *field = static_cast<std::int32_t>(value);
                        }},
             option.field);
}

}  // namespace

bool option_is_editable(std::int32_t code) { return !niet_wijzigbare_opties.contains(code); }

bool edit_unless_not_editable(const std::function<bool(bool, std::int32_t)>& editor, bool show_message,
                              const option_codes& locked, std::int32_t code) {
  // The lock goes before the editor, so a locked option gives this one message and its other
  // conditions are not asked.
  if (locked.contains(code)) {
    if (show_message) Y_message(translate("This option is not editable."), message_kind::informative);
    return false;
  }
  return editor(show_message, code);
}

// Returns `condition` unchanged; the message is only a side effect, which lets drawing code ask
// the same question silently.
bool report_option_needs_other_option(std::string_view other_option, bool show_message, bool condition) {
  if (show_message && !condition)
    Y_message(translate("Change the option \"") + std::string(other_option) + translate("\" to edit this option."),
              message_kind::informative);
  return condition;
}

double number_bounds::clamp(double value) const {
  const auto apply_lower = [&] {
    if (lower) value = std::max(value, *lower);
  };
  const auto apply_upper = [&] {
    if (upper) value = std::min(value, *upper);
  };
  // The order matters only when the lower bound exceeds the upper, as the one applied last wins.
  // With lower 10 and upper 5, a 7 ends as 10 if the upper goes first, otherwise as 5.
  if (upper_first) {
    apply_upper();
    apply_lower();
  } else {
    apply_lower();
    apply_upper();
  }
  return value;
}

std::string number_text(const number_option& option) {
  return std::visit(overloaded{[&](const float* field) {
                                 // Rounds only what is shown, with halves away from zero: a field
                                 // of 2.5 reads as 3 and keeps 2.5.
                                 return option.decimals == whole_number
                                            ? integer_to_text(static_cast<std::int32_t>(std::lround(*field)))
                                            : real_to_text(*field, option.decimals);
                               },
                               [](const std::int32_t* field) { return integer_to_text(*field); }},
                    option.field);
}

option_table::option_table(option_table_options options, std::vector<option_row> rows)
    : options_(std::move(options)), rows_(std::move(rows)) {
  // `visible_` points into `rows_`, so `rows_` must not be resized or replaced once this loop has
  // run. Developer status is read once, here.
  const bool developer = is_developer_user();
  for (const auto& row : rows_)
    if (!options_.hidden.contains(row.code) && (developer || !row.developer_only)) visible_.push_back(&row);
}

std::vector<std::int32_t> option_table::visible_codes() const {
  std::vector<std::int32_t> codes;
  for (const auto* row : visible_) codes.push_back(row->code);
  return codes;
}

table_cell option_table::cell(int row_number, int column) const {
  const auto& shown = row(row_number);
  // Asks without telling, since drawing a greyed row must not raise a message.
  const bool greyed = !editable(shown, false);
  if (column == 1) return {.text = shown.label, .width = label_width, .greyed = greyed};
  const bool is_value =
      std::holds_alternative<number_option>(shown.value) || std::holds_alternative<text_option>(shown.value);
  std::string value = value_text(shown);
  // The value column is the last: a longer value takes the room that the window has beside it. Widths count
  // average characters, which a text of as many characters seldom passes; one that does ends in an ellipsis.
  const auto characters = std::count_if(value.begin(), value.end(),
                                        [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
  // Counting skips UTF-8 continuation bytes, so an accented letter of two bytes counts once. A
  // text of 12 characters gets width 30, one of 34 gets 34.
  const int width = std::max(value_width, static_cast<int>(characters));
  return {.text = std::move(value),
          .width = width,
          .input = is_value ? cell_input::value : cell_input::choice,
          .greyed = greyed,
          .emphasised = shown.emphasised_value};
}

std::string option_table::hint(int row_number, int) const {
  const auto& shown = row(row_number);
  return shown.explanation ? shown.explanation() : std::string();
}

bool option_table::editable(const option_row& row, bool tell) const {
  const auto condition = [&](bool show, std::int32_t) {
    return !row.condition || report_option_needs_other_option(row.needs_option, show, row.condition());
  };
  // Holds this row's code at most, so the lock and the row's own condition pass through one
  // function in a fixed order.
  option_codes locked;
  if (!option_is_editable(row.code)) locked.insert(row.code);
  return edit_unless_not_editable(condition, tell, locked, row.code);
}

void option_table::edit(const option_row& row, table_requests& table) {
  // Kept as a lambda so that only number and text rows ask for typed input; a switch simply flips.
  const auto typed = [&] { return table.read_cell_value(options_.edit_width); };
  std::visit(overloaded{[&](const switch_option& option) { *option.field = !*option.field; },
                        [&](const number_option& option) {
                          const auto text = typed();
                          if (text && !text->empty()) store_number(option, *text);
                        },
                        [&](const text_option& option) {
                          const auto text = typed();
                          // An empty entry counts as no entry, so a text cannot be cleared this
                          // way.
                          if (text && !text->empty()) *option.field = *text;
                        },
                        [&](const custom_option& option) { option.enter(table); }},
             row.value);
  // Also runs when the entry was cancelled or refused, so `after_change` must cope with an
  // unchanged value.
  if (row.after_change) row.after_change();
  if (row.redraw_after_change) table.rebuild();
  table.redraw();
}

void option_table::enter(int row_number, int, table_requests& table) {
  const auto& chosen = row(row_number);
  if (editable(chosen, true)) edit(chosen, table);
}

entry_answer option_table::set_text(int row_number, int column, std::string_view text, table_requests& table) {
  if (column != 2) return entry_answer::refused;
  const auto& chosen = row(row_number);
  // Answers `taken` although nothing changed, because `editable()` has just told the user why.
  if (!editable(chosen, true)) return entry_answer::taken;
  if (const auto* option = std::get_if<switch_option>(&chosen.value)) {
    *option->field = equal_ignoring_case(text, translate("Yes"));
  } else if (const auto* custom = std::get_if<custom_option>(&chosen.value); custom && custom->paste) {
    const auto answer = custom->paste(text);
    // Leaves before the follow-up steps, so a paste that is not taken triggers neither
    // `after_change` nor a redraw.
    if (answer != entry_answer::taken) return answer;
  } else {
    // Numbers, texts and custom rows without `paste` are not set from a text here; they change
    // through `enter()`.
    return entry_answer::edit_by_action;
  }
  if (chosen.after_change) chosen.after_change();
  // The rebuild comes after `after_change`, so it sees whatever that changed in other options.
  if (chosen.redraw_after_change) table.rebuild();
  table.redraw();
  return entry_answer::taken;
}

// Saves without a check of the whole, unlike `number_list::changed()`; typed numbers were already
// bounded when stored.
void option_table::changed() { save_settings(settings_changed_code, settings_destination::shared_image); }

}  // namespace sombrelk
