#pragma once

// What a screen of the library knows of the table that shows it. A screen is a model of rows and columns that owns
// no window: the table screen asks it for texts by row and column and tells it what the user did, and the screen
// asks the table back through `table_requests`. Rows and columns count from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

enum class cell_alignment { left, right, centred };

/// What the table offers on a cell besides its text.
enum class cell_input {
  plain,
  choice,  ///< Enter opens a choice; marked as such
  value,   ///< an editable value
};

/// Colours of a cell, as 0xBBGGRR.
struct cell_colours {
  std::uint32_t text = 0;
  std::uint32_t background = 0xFFFFFF;
};

/// The cell functions, the keys F2 to F5, as bits of `table_cell::functions`.
enum cell_function : unsigned {
  modify_function = 1U << 2,     ///< F2: edit the current value
  frame_function = 1U << 3,      ///< F3: a longitudinal position by a (possibly fractional) frame number
  location_function = 1U << 4,   ///< F4: a longitudinal position in metres, or by frame and offset in millimetres
  reference_function = 1U << 5,  ///< F5: an absolute value or one measured from a reference plane
};
constexpr unsigned cell_function_bit(int key) { return key >= 2 && key <= 5 ? 1U << key : 0U; }

struct table_cell {
  std::string text;
  int width = 10;  ///< characters
  cell_alignment alignment = cell_alignment::left;
  cell_input input = cell_input::plain;
  bool greyed = false;                  ///< an action on it would be refused
  bool emphasised = false;              ///< shown as a warning
  bool more_text = false;               ///< the text goes on beyond what the cell shows; a triangle in its top corner
  std::optional<cell_colours> colours;  ///< drawn in these rather than the table's own
  std::string characters;               ///< the keys that a typed value is made of; empty: any. Another acts as Enter
  std::optional<unsigned> functions;    ///< the cell functions offered, as `cell_function` bits; none: all
  /// The value behind the text, in a form that the screen reads back without loss: it goes with the text into
  /// copies, undo and redo, and comes back by `table_requests::exact_value`. Empty for none.
  std::string exact;
};

/// The answer to a text that was typed or pasted into a cell.
enum class entry_answer {
  edit_by_action = 0,  ///< the table hands the text to `alter` as the value it reads
  taken = 1,           ///< the screen took it
  not_recognised = 2,
  refused = 3,  ///< the cell takes no text
};

/// A command that the screen adds to the table's menu; `key` is what `command` receives, after the key of the command
/// above it for a sub-command.
struct table_command {
  std::string key;
  std::string description;
  std::string menu_text;
  bool sub_command = false;  ///< of the command before it
};

/// What a screen may ask of the table that shows it, while it handles an event.
class table_screen_model;

class table_requests {
 public:
  virtual ~table_requests() = default;
  /// A new value for the current cell, in an input field `width` characters wide; none when cancelled. After a paste
  /// that the screen answered with `edit_by_action`, it is the pasted text.
  virtual std::optional<std::string> read_cell_value(int width) = 0;
  /// The same for a position along the length, which F3 also takes as a frame number and F4 in metres or by frame and
  /// offset; the answer is in metres.
  virtual std::optional<std::string> read_length_value(int width) { return read_cell_value(width); }
  /// While `set_text` runs: the `table_cell::exact` of the cell whose text it is (the cell before or after an edit,
  /// for undo and redo; the copied cell, for a paste). Empty for a text that came without one.
  virtual std::string exact_value() const { return {}; }
  /// The cell function (2 to 5, for F2 to F5) that asked the screen to alter the cell; 0 for none.
  virtual int cell_function() const { return 0; }
  /// The cells are drawn again.
  virtual void redraw() = 0;
  /// The rows or columns changed: the table is laid out and drawn again.
  virtual void rebuild() = 0;
  /// Whether the user asked the table to offer choices in a popup rather than toggle them.
  virtual bool popup_choice_mode() const { return false; }
  /// The table is left once the event is handled.
  virtual void leave() = 0;
  /// Runs `screen` as a table of its own over this one, until the user leaves it.
  virtual void open(table_screen_model& screen) = 0;
  /// Runs a window titled `title` with a tab for each page, until the user leaves it.
  struct tab_page {
    std::string label;
    table_screen_model* screen;
  };
  virtual void open_tabs(std::string_view title, const std::vector<tab_page>& pages) = 0;
};

class table_screen_model {
 public:
  virtual ~table_screen_model() = default;

  /// The manual page, which also names the table's stored column layout; empty for none.
  virtual std::string help_topic() const { return {}; }
  /// The heading lines above the table.
  virtual std::vector<std::string> title_lines() const = 0;
  /// A note under the title, emphasised; empty for none.
  virtual std::string title_note() const { return {}; }
  virtual int row_count() const = 0;
  virtual int column_count() const = 0;
  /// A column's heading; none when the table has no headings.
  virtual std::optional<table_cell> heading(int /*column*/) const { return std::nullopt; }
  /// The columns that cursor moves pass over.
  virtual bool skipped_column(int /*column*/) const { return false; }
  /// The columns at the left that stay in view while the others scroll.
  virtual bool fixed_column(int /*column*/) const { return false; }
  virtual table_cell cell(int row, int column) const = 0;
  /// A longer explanation of the cell for the status bar; empty for none.
  virtual std::string hint(int /*row*/, int /*column*/) const { return {}; }
  /// The status bar's parts while the screen runs, as their right edges in per cent of the bar, the last -1 for the
  /// rest; empty leaves the bar in one part. The bar is one part again once the screen is left.
  virtual std::vector<int> status_parts() const { return {}; }
  /// The texts of the status bar's parts from the second on, for the cursor cell; a part without one is cleared.
  virtual std::vector<std::string> status_texts(int /*row*/, int /*column*/) const { return {}; }

  /// Enter on a cell.
  virtual void enter(int /*row*/, int /*column*/, table_requests&) {}
  /// The table asks the screen to alter the cell: a cell function, or a typed or pasted text that the screen
  /// answered with `edit_by_action`.
  virtual void alter(int row, int column, table_requests& table) { enter(row, column, table); }
  virtual entry_answer set_text(int /*row*/, int /*column*/, std::string_view /*text*/, table_requests&) {
    return entry_answer::refused;
  }

  /// The rows that the user may add and remove. Each answers whether it did so.
  virtual bool rows_editable() const { return false; }
  virtual bool insert_row(int /*row*/, bool /*after*/) { return false; }
  virtual bool delete_row(int /*row*/) { return false; }
  /// What the screen calls a row, in the Edit menu.
  virtual std::string row_name() const { return {}; }
  /// Whether the table keeps the user's cell edits, insertions and deletions, for Undo and Redo to take back and
  /// bring again. Undo gives a cell its old text through `set_text`.
  virtual bool undoable() const { return false; }
  /// Whether whole rows may be copied and pasted, by `copy_row` and `paste_row`.
  virtual bool rows_copyable() const { return false; }
  /// Copies row `row` into the screen's own buffer; false when nothing was copied.
  virtual bool copy_row(int /*row*/) { return false; }
  virtual void paste_row(int /*row*/) {}
  /// Whether cells may be copied and pasted. A paste, like an undo or a redo, reaches the screen through `set_text`,
  /// whose `refused` leaves the column out of them.
  virtual bool cells_copyable() const { return false; }
  /// Whether copied cells may also be pasted into this table; only asked when cells are copyable.
  virtual bool cells_pastable() const { return true; }

  virtual std::vector<table_command> commands() const { return {}; }
  virtual void command(std::string_view /*key*/, int /*row*/, int /*column*/, table_requests&) {}
  /// Whether the command may be given on the row; asked when the cursor comes to another row and after a command.
  virtual bool command_enabled(std::string_view /*key*/, int /*row*/) const { return true; }
  /// Whether the command's item is shown ticked; none for an item that is no switch. Asked as `command_enabled`.
  virtual std::optional<bool> command_checked(std::string_view /*key*/) const { return std::nullopt; }

  /// Milliseconds between the ticks of the screen's clock, which runs while the table is shown; 0 for none.
  virtual int clock_period() const { return 0; }
  virtual void tick(table_requests&) {}
  /// Each time the table writes its heading lines, just before.
  virtual void refresh(table_requests&) {}

  /// Whether the table may close now; the screen may tell the user why not.
  virtual bool may_leave() { return true; }
  /// The table has closed.
  virtual void left() {}
  /// After each event that may have changed a cell or a row.
  virtual void changed() {}
};

}  // namespace sombrelk
