/*
 * Shows the rows of an exchange state as a table of eight columns and lets the user choose which
 * of them to synchronise. The cells are made from the state at each request, so a flipped choice
 * needs only a redraw, while a command that builds the rows anew also needs the table laid out
 * again. Choices are written straight into the rows, and the command "A" hands the whole state to
 * synchronise_with_remote. Resolving buddies changes the local planes first and then derives the
 * rows from them. Rows and columns count from 1.
 */
#include "screens/layout/plane_synchronisation_table.hpp"

#include <algorithm>
#include <array>

#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/time/date_texts.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "ui/colours.hpp"

namespace sombrelk {
namespace {

// The numbers start at 1 and follow the order of `columns`, which is read at column - 1:
// status_column is 6 and finds "Assumed status" at index 5. A new column needs a place in both,
// and a higher column_count().
enum column : int {
  name_column = 1,
  local_date_column,
  remote_date_column,
  identical_column,
  sync_date_column,
  status_column,
  synchronize_column,
  remote_name_column
};

struct column_layout {
  const char* heading;
  int width;  ///< characters
};
constexpr std::array<column_layout, 8> columns{{{"Name", 25},
                                                {"Local date", 18},
                                                {"Remote date", 18},
                                                {"Identical", 10},
                                                {"Sync date", 18},
                                                {"Assumed status", 22},
                                                {"Synchronize", 14},
                                                {"Remote name", 25}}};

/// The colour pair of the table's scheme in which the rows of planes with a buddy are drawn.
constexpr int buddy_colour_pair = 6;

/// The name columns are left-aligned, the others centred.
table_cell laid_out(int column, std::string text) {
  const bool name = column == name_column || column == remote_name_column;
  return {.text = std::move(text),
          .width = columns[static_cast<std::size_t>(column - 1)].width,
          .alignment = name ? cell_alignment::left : cell_alignment::centred,
          .input = column == synchronize_column ? cell_input::choice : cell_input::plain};
}

std::string yes_or_no(bool yes) { return translate(yes ? "Yes" : "No"); }

bool any_buddy(const exchange_state& state) {
  return std::ranges::any_of(state.table, [](const auto& row) { return row->buddy != nullptr; });
}

}  // namespace

std::string plane_time_text(const FV_physical_plane_class* plane, plane_time which) {
  if (!plane) return "-";
  const FILETIME& stamp =
      which == plane_time::modification ? plane->last_modification_time : plane->last_synchronization_time;
  if (time_stamp_is_unset(stamp)) return "-";
  const moment_texts texts = time_stamp_to_text(stamp, month_form::number);
  // The time without its seconds.
  const std::string time = texts.time.size() >= 3 ? texts.time.substr(0, texts.time.size() - 3) : texts.time;
  // A time of "14:05:30" thus shows as "14:05". A text shorter than three characters is kept
  // whole, because its unsigned length less three would wrap round.
  return texts.date + " " + time;
}

std::string number_cell_characters() { return "0123456789+-."; }
std::string number_cell_characters_with_O_I() { return number_cell_characters() + "OoIi"; }

plane_synchronisation_table::plane_synchronisation_table(exchange_state& state)
    : state_(state), buddies_left_(any_buddy(state)) {}

std::optional<table_cell> plane_synchronisation_table::heading(int column) const {
  if (column < 1 || column > column_count()) return std::nullopt;
  return laid_out(column, translate(columns[static_cast<std::size_t>(column - 1)].heading));
}

table_cell plane_synchronisation_table::cell(int row, int column) const {
  // The row must lie within 1 to row_count() and the column within 1 to 8, since both are used as
  // indices without a check.
  const exchangevlakken_type& r = row_at(row);
  std::string text;
  switch (column) {
    case name_column:
      text = r.local_plane ? r.local_plane->name : std::string();
      break;
    case local_date_column:
      text = plane_time_text(r.local_plane, plane_time::modification);
      break;
    case remote_date_column:
      text = plane_time_text(r.remote_plane, plane_time::modification);
      break;
    case identical_column:
      // Without a remote plane there is nothing to be equal to, so the row says "No" whatever its
      // flag holds.
      text = yes_or_no(r.remote_plane && r.identical);
      break;
    case sync_date_column:
      text = plane_time_text(r.local_plane, plane_time::synchronisation);
      break;
    case status_column:
      text = translate(status_display_name(r.status));
      break;
    case synchronize_column:
      text = yes_or_no(r.synchronize);
      break;
    default:
      text = r.remote_name_text;
  }
  table_cell shown = laid_out(column, std::move(text));
  if (r.buddy) {
    const auto& pair = Y_table_colors().fontcolors[buddy_colour_pair];
    shown.colours = cell_colours{.text = pair[0], .background = pair[1]};
  }
  return shown;
}

std::string plane_synchronisation_table::hint(int row, int) const {
  if (row < 1 || row > row_count()) return {};
  const exchangevlakken_type& r = row_at(row);
  if (!r.buddy) return {};
  std::string text = translate("Buddy: this plane equals plane ") + "\"";
  // A new local plane has its buddy on the remote side, so the buddy's remote name is shown; on
  // other rows the name comes from the buddy's local plane, and stays empty if it has none.
  if (r.status == status_type::local_new) return text + r.buddy->remote_name_text + "\" remote";
  return text + (r.buddy->local_plane ? r.buddy->local_plane->name : std::string()) + "\" local";
}

void plane_synchronisation_table::enter(int row, int column, table_requests& table) {
  if (column != synchronize_column || row < 1 || row > row_count()) return;
  row_at(row).synchronize = !row_at(row).synchronize;
  table.redraw();
}

entry_answer plane_synchronisation_table::set_text(int row, int column, std::string_view text, table_requests&) {
  if (column != synchronize_column || row < 1 || row > row_count()) return entry_answer::refused;
  const std::string given = to_lower(text);
  // The text is compared with the translated words that the cell shows, both in lower case, so
  // under another language that language's words are taken.
  if (given == to_lower(translate("Yes"))) {
    row_at(row).synchronize = true;
    return entry_answer::taken;
  }
  if (given == to_lower(translate("No"))) {
    row_at(row).synchronize = false;
    return entry_answer::taken;
  }
  return entry_answer::refused;
}

std::vector<table_command> plane_synchronisation_table::commands() const {
  const std::string will = translate("Will the ");
  const std::string considered =
      translate(" be taken into consideration in the determination of the equality of planes");
  return {{"C", translate("?"), translate("sort on Column")},
          {"S", translate("Data exchange settings"), translate("Settings")},
          {"N", will + translate("the name") + considered, translate("Name in equality test"), true},
          {"C", will + translate("the contour") + considered, translate("Contour in equality test"), true},
          {"A", translate("Data synchronization with remote system"), translate("Apply changes")},
          {"B", translate("Declare all buddies (=new and equal planes local and remote) to be the explicitly the same"),
           translate("resolve Buddies")}};
}

bool plane_synchronisation_table::command_enabled(std::string_view key, int) const {
  // Only "B" depends on the state: it is offered until the buddies have been resolved, and not at
  // all when the table opened without one.
  return key != "B" || buddies_left_;
}

std::optional<bool> plane_synchronisation_table::command_checked(std::string_view key) const {
  if (key == "SN") return state_.name_in_equality_test;
  if (key == "SC") return state_.contour_in_equality_test;
  return std::nullopt;
}

void plane_synchronisation_table::resolve_buddies() {
  for (auto row = state_.table.rbegin(); row != state_.table.rend(); ++row) {
    exchangevlakken_type& r = **row;
    // Taking over the remote plane's GUID is what declares the two planes the same. Only rows of
    // new local planes act, so a pair is handled from its local side and the remote GUID is the
    // one that survives.
    if (r.buddy && r.status == status_type::local_new && r.local_plane && r.buddy->remote_plane)
      r.local_plane->GUID = r.buddy->remote_plane->GUID;
  }
  // The rows still describe the planes under their old GUIDs, so they are built anew before the
  // callback announces the change.
  build_sync_table(state_, true);
  if (state_.refresh_callback) state_.refresh_callback();
  buddies_left_ = false;
}

// Commands that may change the rows run on to the rebuild at the end; sorting, which only shows a
// message, and unknown keys return before it.
void plane_synchronisation_table::command(std::string_view key, int, int, table_requests& table) {
  if (key == "A") {
    synchronise_with_remote(state_);
  } else if (key == "B") {
    resolve_buddies();
  } else if (key == "C") {
    Y_message(translate("Sorting has not yet been implemented"), message_kind::informative);
    return;
  } else if (key.size() >= 2 && key[0] == 'S') {
    bool& flag = key[1] == 'N' ? state_.name_in_equality_test : state_.contour_in_equality_test;
    flag = !flag;
    // The rows hold the outcome of the equality test, so a changed setting shows only once they
    // are built again.
    build_sync_table(state_, false);
  } else {
    return;
  }
  // The rows may have come and gone: the table is laid out again, and the cursor kept within it.
  table.rebuild();
}

}  // namespace sombrelk
