/*
 * Builds the menu of a table, switches its items on and off, and carries out the chosen ones. Each
 * item is kept in command_keys with its menu identity and a text made of the keys on the path to
 * it, such as "EF2" for item 2 under F under E. genmenu_build_edit_menu asks the owner what is
 * allowed, stores the answers in the table and adds the matching items through
 * genmenu_add_command. A chosen item arrives by identity in genmenu_menu_command, which runs
 * built-in texts through genmenu_string_command and passes others to the owner. Parents must be
 * added before their children, since both the text and the menu place of a child come from the
 * last item added on each level above it.
 */
#include <algorithm>

#include "base/program/print_port.hpp"
#include "base/program/program_identification.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "ui/backend.hpp"
#include "ui/menus.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

// menu_keys and level_menus are indexed by level, so they need a place for this one too.
constexpr std::int32_t highest_menu_level = 15;

/// The index of the last command with this text (identity -1) or identity; -1 for none.
std::ptrdiff_t last_command(const genmenu_info_type& table, std::string_view text, std::int32_t identity) {
  // The loop runs on after a match, so of several equal commands the one added last wins.
  std::ptrdiff_t found = -1;
  for (std::size_t i = 0; i < table.command_keys.size(); ++i) {
    const commandkey_type& command = table.command_keys[i];
    if (identity == -1 ? command.command == text : command.code == identity) found = static_cast<std::ptrdiff_t>(i);
  }
  return found;
}

// One row of the Edit menu below the "E" item.
struct edit_item {
  // Tests the flags that genmenu_build_edit_menu has just stored from the owner's answer.
  bool (*offered)(const genmenu_info_type&);
  std::int32_t level;
  // Case matters: genmenu_add_command searches the label for exactly this character, so 'O' in
  // "cOpy " gives "c&Opy ". A translated label without it gets no mark.
  char key;
  const char* label;
  const char* help;
  bool row_name;  ///< the row name follows the label and the help line
};

// For items that appear whenever there is an Edit menu at all.
bool always(const genmenu_info_type&) { return true; }
bool undoes(const genmenu_info_type& table) { return table.undo_allowed; }
bool copies_cells(const genmenu_info_type& table) { return table.cell_copy_allowed; }
bool pastes_cells(const genmenu_info_type& table) { return table.cell_copy_allowed && !table.cell_paste_refused; }
bool copies_rows(const genmenu_info_type& table) { return table.row_copy_allowed; }
bool selects(const genmenu_info_type& table) { return table.selection_allowed; }

// The order is that of the menu. The level 2 items must directly follow "Cell Functions", because
// a child hangs under the last level 1 item added before it.
constexpr edit_item edit_items[] = {
    {undoes, 1, 'U', "Undo", "Restore original cell content", false},
    {undoes, 1, 'R', "Redo", "Restore new cell content", false},
    {copies_cells, 1, 'C', "Copy cell(s)", "Copy cell content to clipboard", false},
    {pastes_cells, 1, 'P', "Paste cell(s)", "Paste cell content from clipboard", false},
    {copies_rows, 1, 'O', "cOpy ", "Copy all data of ", true},
    {copies_rows, 1, 'A', "pAste ", "Paste all data of ", true},
    {copies_cells, 1, 'I', "Info", "Message on paste and undo", false},
    {selects, 1, 'S', "Select all", "Select all rows and columns", false},
    {selects, 1, 'M', "Select column(s)", "Select the entire column(s) of the text cursor or the selection", false},
    {selects, 1, 'W', "Select row(s)", "Select the entire row(s) of the text cursor or the selection", false},
    {always, 1, 'F', "Cell Functions", "Available functions that apply to the currently selected cell", false},
    {always, 2, '2', "Modify cell content (F2)", "Modify the current value of the cell", false},
    {always, 2, '3', "Enter frame number (F3)",
     "Modify the longitudinal value in the cell by means of a (possibly fractional) frame number", false},
    {always, 2, '4', "Edit frame location (F4)",
     "Modify the cell's longitudinal value in meters or based on frame number and offset in millimeters", false},
    {always, 2, '5', "Enter referential value (F5)", "Modify the cell value to an absolute or reference value", false},
};

/// The Edit commands, group by group: a group goes when its first command is there.
const std::vector<std::vector<std::string_view>> edit_groups = {
    {"EU", "ER"}, {"EC", "EP"}, {"EO", "EA"}, {"EI"}, {"ES", "EM", "EW"}, {"EF2", "EF3", "EF4", "EF5", "EF"}, {"E"},
};

// Called right after an item is added, to give it its first state; keys without a case keep the
// state the item was made with.
void set_item_states(genmenu_event_state& state, char key) {
  genmenu_info_type& table = *state.table;
  switch (key) {
    // Serves both "EU" and "ER": Redo is added after Undo, so by now both can be found.
    case 'R':
      genmenu_undo_redo_states(state);
      break;
    case 'A':
      genmenu_edit_command_state(state, "A", table.row_paste_always || !table.row_copy_buffer.empty());
      break;
    case 'I':
      genmenu_edit_command_state(state, "I", table.ignored_columns.count() != 0);
      break;
    case '5':
      genmenu_edit_command_state(state, "F5", table.state_flags[referential_value_mode]);
      break;
    default:
      break;
  }
}

}  // namespace

void genmenu_add_command(genmenu_event_state& state, bool separator, std::int32_t level, bool string_command,
                         std::string_view help, std::string_view image, std::string_view label, char key,
                         std::int32_t code) {
  genmenu_info_type& table = *state.table;
  // Checked before level is used as an index into menu_keys and level_menus.
  require(level >= 0 && level <= highest_menu_level, "A table menu level outside 0 to 15");
  std::string shown(label);
  // Without a code the key is given and gets its "&" in the label. With a code it is the other way
  // round: the character after "&" becomes the key, so "&Print" gives 'P'; without such a mark the
  // key passed in stays.
  if (code == -1) {
    if (const auto at = shown.find(key); at != std::string::npos) shown.insert(at, "&");
  } else if (const auto at = shown.find('&'); at != std::string::npos && at + 1 < shown.size()) {
    key = shown[at + 1];
  }
  // Stays in place for the children that follow, until another item on this level replaces it.
  table.menu_keys[level] = key;
  commandkey_type command;
  command.key = key;
  // Joins the keys from level 0 down to this one. After 'E' on level 0 and 'F' on level 1, key '2'
  // on level 2 gives "EF2"; keys left on deeper levels are not used.
  for (std::int32_t i = 0; i <= level; ++i) command.command += table.menu_keys[i];
  command.is_string_command = string_command;
  command.menu_level = level;
  // The last item added one level up, or 0 for the top level.
  const std::int32_t parent = level == 0 ? 0 : table.level_menus[level - 1];
  if (separator) Y_append_menu_separator(state.window, parent);
  std::int32_t identity = code;
  Y_append_menu_item(state.window, state.window, identity, parent, shown, help, image);
  command.code = identity;
  // Taken, like command.code, from identity as it stands after the item was appended, so children
  // and later look-ups use the same number.
  table.level_menus[level] = identity;
  table.command_keys.push_back(std::move(command));
}

bool genmenu_has_command(const genmenu_info_type& table, std::string_view text) {
  return std::ranges::any_of(table.command_keys,
                             [&](const commandkey_type& command) { return command.command == text; });
}

// Finds the item by text when identity is -1, by identity otherwise. An unknown command is
// ignored, so callers can set the state of items that were not offered.
void genmenu_command_state(genmenu_event_state& state, std::string_view text, std::int32_t identity, char code) {
  genmenu_info_type& table = *state.table;
  const std::ptrdiff_t found = last_command(table, text, identity);
  if (found < 0) return;
  // Copied out, since '(' erases the entry that holds it.
  const std::int32_t item = table.command_keys[static_cast<std::size_t>(found)].code;
  switch (code) {
    case '$':
      Y_set_menu_item_state(state.window, item, menu_item_operation::enable);
      break;
    case '%':
      Y_set_menu_item_state(state.window, item, menu_item_operation::disable);
      break;
    case '&':
      Y_set_menu_item_state(state.window, item, menu_item_operation::check);
      break;
    case '\'':
      Y_set_menu_item_state(state.window, item, menu_item_operation::uncheck);
      break;
    case '(':
      Y_set_menu_item_state(state.window, item, menu_item_operation::remove);
      // The entry must go with the menu item, or genmenu_has_command would still report it.
      // Indexes of later commands move down by one.
      table.command_keys.erase(table.command_keys.begin() + found);
      break;
    default:
      break;
  }
}

// Takes the text without its leading "E": "F5" stands for "EF5".
void genmenu_edit_command_state(genmenu_event_state& state, std::string_view letter, bool on) {
  genmenu_command_state(state, "E" + std::string(letter), -1, on ? '$' : '%');
}

void genmenu_undo_redo_states(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  // While the state is busy the menu is left alone and only a note is made that an update is due.
  if (state.busy) {
    state.deferred_update = true;
    return;
  }
  genmenu_edit_command_state(state, "U", table.undo_position > 0);
  // undo_position is the number of entries that can still be undone. With 5 entries, position 3
  // enables both items, 5 only Undo and 0 only Redo.
  genmenu_edit_command_state(state, "R", table.undo_position < static_cast<std::int32_t>(table.undo_stack.size()));
}

// Without rebuild the items are only added; with it the present Edit items are removed first, and
// the owner is asked again in both cases.
void genmenu_build_edit_menu(genmenu_event_state& state, bool rebuild) {
  genmenu_info_type& table = *state.table;
  if (rebuild) {
    genmenu_clear_undo_tree(state.window);
    genmenu_undo_redo_states(state);
    // The groups run from the inside out: the function key items go before "EF", and "E" itself
    // goes last, when nothing hangs under it any more. Within a group, an absent item such as "EP"
    // is simply passed over.
    for (const auto& group : edit_groups) {
      if (!genmenu_has_command(table, group.front())) continue;
      for (std::string_view code : group) genmenu_command_state(state, code, -1, '(');
    }
  }
  genmenu_cell_record record;
  // Handed in and read back, so an owner that does not touch the limit keeps the present one.
  record.grid_column_limit = table.grid_column_limit;
  const std::string row_word = translate("row");
  // Starts as the general word. If it still equals row_word after the call, the owner gave no name
  // of its own.
  std::string row_name = row_word;
  bool flag = false;
  genmenu_call(state, genmenu_event::edit_menu, 0, flag, row_name, record);
  table.grid_column_limit = record.grid_column_limit;
  table.undo_allowed = record.undo_redo;
  table.cell_copy_allowed = record.cell_copy;
  table.cell_paste_refused = record.no_cell_paste;
  table.row_copy_allowed = record.row_copy;
  table.callback_copies_rows = record.callback_copies_rows;
  // Needs both answers: an owner that copies rows but does not paste them leaves this off.
  table.row_paste_always = record.callback_copies_rows && record.callback_pastes_rows;
  table.selection_allowed = record.cell_copy || record.row_copy;
  table.state_flags[cells_selectable_with_mouse] = table.selection_allowed;
  table.row_name = row_name;
  // Placed after the assignments, so the table follows the owner's answers even when it gets no
  // Edit menu.
  if (!table.undo_allowed && !table.cell_copy_allowed && !table.row_copy_allowed) return;
  std::string label = translate("Edit", "menu item");
  // The owner's name goes behind "Edit" only when there are no row items to carry it: "frame"
  // gives "Edit frame" here, and otherwise "cOpy frame" and "pAste frame".
  if (row_name != row_word && !table.row_copy_allowed) label += " " + row_name;
  std::string help = translate("Edit cell content");
  if (table.row_copy_allowed) help += translate(" and ") + translate("Copy/Paste ") + row_name;
  // Must come before the loop: it sets the level 0 key and menu that all items below build on.
  genmenu_add_command(state, false, 0, true, help, "", label, 'E', -1);
  for (const edit_item& item : edit_items) {
    if (!item.offered(table)) continue;
    std::string item_label = translate(item.label, "menu item");
    std::string item_help = translate(item.help);
    if (item.row_name) {
      item_label += row_name;
      item_help += row_name;
    }
    genmenu_add_command(state, false, item.level, true, item_help, "", item_label, item.key, -1);
    set_item_states(state, item.key);
  }
}

void genmenu_menu_command(genmenu_event_state& state, std::int32_t identity) {
  genmenu_info_type& table = *state.table;
  std::ptrdiff_t found = last_command(table, "", identity);
  // Looks further only if this table has no commands at all; otherwise an unknown identity is
  // dropped.
  if (found < 0 && table.command_keys.empty() && state.window->parent) {
    // A command of a table in a sibling window is carried out there.
    for (window_info_type* other = state.window->parent->first_child; other; other = other->next_sibling) {
      if (other == state.window || !other->genmenu || last_command(*other->genmenu, "", identity) < 0) continue;
      // Paired with the increment after the call, so this table's depth is one lower while the
      // sibling handles the command.
      --table.event_depth;
      if (window_backend* backend = ui_backend()) backend->set_focus(other->hwnd);
      // The sibling gets the same result and loop status, so what it reports reaches this table's
      // caller.
      genmenu_event_procedure(state.hook, state.callback, *state.result, *state.loop_status, 0, identity, 0, 0,
                              Y_event_type::Y_ev_framework_command, *other);
      ++table.event_depth;
      return;
    }
  }
  if (found < 0) return;
  // A copy, because carrying out the command may change command_keys.
  const commandkey_type command = table.command_keys[static_cast<std::size_t>(found)];
  if (command.is_string_command) {
    genmenu_string_command(state, command.command);
    return;
  }
  state.command_text = command.command;
  genmenu_cell_record record;
  record.command_identity = command.code;
  genmenu_pass_selection(table, record);
  bool flag = false;
  genmenu_call(state, genmenu_event::command, 0, flag, state.command_text, record);
  table.redraw_needed = true;
  // Searched again by identity, since the owner's call may have added or removed commands and made
  // the old index stale. The owner can change the text, and the changed text is what the item
  // sends next time.
  if (const std::ptrdiff_t again = last_command(table, "", identity); again >= 0)
    table.command_keys[static_cast<std::size_t>(again)].command = state.command_text;
  if (record.leave) genmenu_leave(state);
  *state.result = genmenu_result::command;
}

// The first letter picks the action; under 'E' and 'H' a second one is needed. Cases that end in
// break reach the update of Undo and Redo at the bottom, while the early returns for too short a
// text skip it.
void genmenu_string_command(genmenu_event_state& state, const std::string& command) {
  genmenu_info_type& table = *state.table;
  const bool rows = table.cursor_row > 0;
  state.command_text = command;
  if (command.empty()) return;
  switch (command[0]) {
    case 'E':
      if (command.size() < 2) return;
      switch (command[1]) {
        case 'A':
          genmenu_paste_row(state);
          *state.result = genmenu_result::edited;
          break;
        case 'C':
          genmenu_copy_cells(state);
          break;
        case 'F':
          // Only "EF2" to "EF5" act, and only with a row under the cursor; the digit becomes the
          // key number, '3' giving 3. "EF" alone opens a submenu and does nothing here.
          if (rows && command.size() > 2 && command[2] >= '2' && command[2] <= '5') {
            state.function_key = command[2] - '0';
            genmenu_alter_cell(state, false);
            *state.result = genmenu_result::edited;
          }
          break;
        case 'I':
          genmenu_report_ignored_columns(state, true);
          break;
        case 'M':
          genmenu_select_columns(state);
          *state.result = genmenu_result::selected;
          break;
        case 'O':
          genmenu_copy_row(state);
          break;
        case 'P':
          genmenu_paste_cells(state);
          *state.result = genmenu_result::edited;
          break;
        case 'R':
          genmenu_redo(state);
          *state.result = genmenu_result::edited;
          break;
        case 'S':
          genmenu_select_all(state);
          *state.result = genmenu_result::selected;
          break;
        case 'U':
          genmenu_undo(state);
          *state.result = genmenu_result::edited;
          break;
        case 'W':
          genmenu_select_rows(state);
          *state.result = genmenu_result::selected;
          break;
        default:
          break;
      }
      break;
    case 'H':
      if (command.size() < 2) return;
      if (command[1] == 'D')
        Y_info_messagebox(program_name, std::string(build_date) + " " + std::string(build_revision));
      else if (command[1] == 'V')
        print_program_identification();
      break;
    case 'I':
      // In a table without rows this works only if the option insert_rows is set.
      if (rows || (table.options & genmenu_option::insert_rows)) genmenu_insert_row(state, false, true);
      *state.result = genmenu_result::moved;
      break;
    case 'N':
      genmenu_insert_row(state, true, true);
      *state.result = genmenu_result::moved;
      break;
    case 'Q':
      genmenu_leave(state);
      break;
    case 'R':
      if (!rows) break;
      genmenu_delete_row(state, true, true, true);
      if (table.state_flags[redraw_after_removal]) genmenu_redraw(table);
      *state.result = genmenu_result::removed;
      break;
    case 'X':
      if (!rows) break;
      // With Shift held, '0' is put in as the typed character. Its character code is not zero, so
      // genmenu_alter_cell below is called with true, just as after a typed key. Without a
      // backend, Shift is not looked at.
      if (window_backend* backend = ui_backend(); backend && (backend->modifiers() & shift_held))
        state.typed_character = '0';
      genmenu_alter_cell(state, state.typed_character != 0);
      *state.result = genmenu_result::edited;
      break;
    default:
      break;
  }
  genmenu_undo_redo_states(state);
}

}  // namespace sombrelk
