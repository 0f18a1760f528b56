#include "screens/table/table_runner.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "ui/status_bar.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

/// How a greyed or emphasised cell is drawn.
constexpr Y_color grey_text = 0x808080;
constexpr Y_color warning_text = 0x0000C0;
constexpr Y_color white = 0xFFFFFF;
/// The corner mark of a cell whose text goes on beyond it: the triangle in its top corner. The table's other marks
/// carry the value kinds of referential-value mode.
constexpr std::int32_t top_corner_mark = 0x1;
/// The timer of a screen's clock.
constexpr std::int32_t screen_clock = 707;
/// Average characters that a column gives its heading beyond the heading's own length: headings are bold, and bold
/// letters are wider than the average of the plain font in which the widths are counted.
constexpr int heading_slack = 3;

int characters_in(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(),
                                        [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

/// The table's answers to a screen, while one event of the table is handled.
class event_requests final : public table_requests {
 public:
  event_requests(const genmenu_action_procedure& action, genmenu_cell_record& cell, window_info_type* window)
      : action_(action), cell_(cell), window_(window) {}

  std::optional<std::string> read_cell_value(int width) override {
    return action_('1', ' ', "", "", 0, menu_color_type::menucolor_normal, width, 0);
  }
  std::optional<std::string> read_length_value(int width) override {
    return action_('2', ' ', "", "", 0, menu_color_type::menucolor_normal, width, 0);
  }
  std::string exact_value() const override { return cell_.extra_text; }
  int cell_function() const override { return cell_.function_number; }
  void redraw() override { action_('/', ' ', "", "", 0, menu_color_type::menucolor_normal, 0, 0); }
  void rebuild() override {
    action_('9', ' ', "", "", 0, menu_color_type::menucolor_normal, 0, 0);
    redraw();
  }
  void leave() override { cell_.leave = true; }
  void open(table_screen_model& screen) override { run_table_screen(screen, window_); }
  void open_tabs(std::string_view title, const std::vector<tab_page>& pages) override { run_table_tabs(title, pages); }

 private:
  const genmenu_action_procedure& action_;
  genmenu_cell_record& cell_;
  window_info_type* window_;
};

/// Keeps the screen's cursor in step with the table's, and answers each event from the screen.
class screen_callback {
 public:
  screen_callback(table_screen_model& screen, window_info_type* window) : screen_(screen), window_(window) {}

  void operator()(genmenu_event event, std::int32_t number, bool& flag, std::string& text, genmenu_cell_record& cell,
                  const genmenu_action_procedure& action) {
    event_requests table(action, cell, window_);
    switch (event) {
      case genmenu_event::start:
        text = screen_.help_topic();
        cell.keep_layout = !text.empty();
        add_commands(action);
        announce_commands(action);  // for a table without rows too
        if (screen_.clock_period() > 0) genmenu_start_timer(action, screen_.clock_period(), screen_clock);
        if (auto parts = screen_.status_parts(); !parts.empty()) Y_set_statusbar_parts(window_, parts, true);
        break;
      case genmenu_event::may_close:
        flag = screen_.may_leave();
        if (flag && screen_.clock_period() > 0) genmenu_start_timer(action, 0, screen_clock);
        break;
      case genmenu_event::timer:
        if (number == screen_clock) screen_.tick(table);
        break;
      case genmenu_event::edit_menu:
        if (const auto name = screen_.row_name(); !name.empty()) text = name;
        cell.callback_copies_rows = screen_.rows_copyable();
        cell.row_copy = screen_.rows_copyable();
        cell.cell_copy = screen_.cells_copyable();
        cell.no_cell_paste = screen_.cells_copyable() && !screen_.cells_pastable();
        cell.undo_redo = screen_.undoable();
        break;
      case genmenu_event::headings:
        screen_.refresh(table);
        write_headings(action);
        break;
      case genmenu_event::column_heading:
        if (const auto heading = screen_.heading(number)) {
          text = heading->text;
          cell.width = heading->width;
          // A heading stands as the texts of its column do.
          if (screen_.row_count() > 0) cell.cell_kind = kind_of(screen_.cell(std::max(1, row_), number).alignment);
        } else {
          flag = true;
        }
        break;
      case genmenu_event::first_row:
        flag = screen_.row_count() == 0;
        row_ = flag ? 0 : 1;
        break;
      case genmenu_event::first_column:
        column_ = 1;
        break;
      case genmenu_event::cell_text:
        describe(screen_.cell(row_, column_), text, cell);
        // A column is as wide as its heading asks.
        if (const auto heading = screen_.heading(column_); heading && !heading->text.empty())
          cell.width = std::max({cell.width, heading->width, characters_in(heading->text) + heading_slack});
        if (number == 1 && row_ != announced_row_) announce_commands(action);
        if (number == 1) {
          announce_cell_functions(action, screen_.cell(row_, column_));
          write_status_texts();
        }
        break;
      case genmenu_event::help_text:
        if (const auto hint = screen_.hint(row_, column_); !hint.empty()) text = hint;
        break;
      case genmenu_event::alter_cell: {
        const table_cell shown = screen_.cell(row_, column_);
        if (cell.function_number != 0 && shown.functions &&
            (*shown.functions & cell_function_bit(cell.function_number)) == 0) {
          flag = true;
          break;
        }
        // A key that is no part of the cell's value edits it as Enter does, rather than as typed text.
        if (is_foreign_key(shown, cell.typed_character))
          screen_.enter(row_, column_, table);
        else
          screen_.alter(row_, column_, table);
        screen_.changed();
        break;
      }
      case genmenu_event::enter:
        screen_.enter(row_, column_, table);
        screen_.changed();
        break;
      case genmenu_event::move_row:
        row_ += number;
        break;
      case genmenu_event::move_column:
        column_ += number;
        break;
      case genmenu_event::delete_row:
        flag = !screen_.delete_row(row_);
        // The table moves this cursor up itself when the last of several rows went; only the last row leaves none.
        if (!flag && screen_.row_count() == 0) row_ = 0;
        screen_.changed();
        break;
      case genmenu_event::add_row:
      case genmenu_event::insert_row: {
        const bool after = event == genmenu_event::add_row;
        const bool empty = screen_.row_count() == 0;
        flag = !screen_.insert_row(row_, after);
        if (!flag && (empty || after)) row_ = empty ? 1 : row_;
        screen_.changed();
        break;
      }
      case genmenu_event::row_exists:
        flag = row_ + number < 1 || row_ + number > screen_.row_count();
        break;
      case genmenu_event::column_exists:
        flag = column_ + number < 1 || column_ + number > screen_.column_count();
        if (!flag && screen_.skipped_column(column_ + number)) cell.move_kind = genmenu_spacer;
        break;
      case genmenu_event::column_fixed:
        flag = screen_.fixed_column(column_ + number);
        break;
      case genmenu_event::command:
        screen_.command(text, row_, column_, table);
        screen_.changed();
        announced_row_ = -1;  // the command may have changed what the others offer
        break;
      case genmenu_event::set_cell:
        cell.set_cell_answer = static_cast<std::uint8_t>(screen_.set_text(row_, column_, text, table));
        screen_.changed();
        break;
      case genmenu_event::copy_row:
        flag = !screen_.copy_row(row_);
        break;
      case genmenu_event::paste_row:
        screen_.paste_row(row_);
        screen_.changed();
        break;
      default:
        break;
    }
  }

 private:
  void add_commands(const genmenu_action_procedure& action) {
    for (const auto& command : screen_.commands()) {
      genmenu_action_record record;
      record.key = command.key.empty() ? ' ' : command.key.front();
      record.text = command.description;
      record.text2 = command.menu_text;
      record.number2 = command.sub_command ? 1 : 0;
      action('#', record);
    }
  }

  /// Enables or disables the screen's commands for the cursor's row, and ticks those that the screen ticks.
  void announce_commands(const genmenu_action_procedure& action) {
    announced_row_ = row_;
    std::string parent;
    for (const auto& command : screen_.commands()) {
      // A command under another is known by both keys, as the table hands it to `command`.
      const std::string path = command.sub_command ? parent + command.key : command.key;
      if (!command.sub_command) parent = command.key;
      genmenu_action_record record;
      record.text = path;
      action(screen_.command_enabled(path, row_) ? '$' : '%', record);
      if (const auto ticked = screen_.command_checked(path)) action(*ticked ? '&' : '\'', record);
    }
  }

  /// The Cell Functions of the Edit menu follow the cursor cell, for a cell that says which functions it offers: the
  /// items of those it offers are enabled, the others greyed, as the table does for cells with referential values
  /// (F3 and F4 go together). A cell that does not say gives every function to the screen, and the items their
  /// ordinary states again.
  static void announce_cell_functions(const genmenu_action_procedure& action, const table_cell& shown) {
    const unsigned all = modify_function | frame_function | location_function;
    const unsigned offered = shown.functions.value_or(all);
    const auto state = [&](const char* command, bool on) {
      genmenu_action_record record;
      record.text = command;
      action(on ? '$' : '%', record);
    };
    state("EF", true);
    state("EF2", (offered & modify_function) != 0);
    state("EF3", (offered & (frame_function | location_function)) != 0);
    state("EF4", (offered & (frame_function | location_function)) != 0);
    state("EF5", (offered & reference_function) != 0);
  }

  static bool is_foreign_key(const table_cell& shown, std::int32_t key) {
    return key > ' ' && key <= 0xFF && !shown.characters.empty() &&
           shown.characters.find(static_cast<char>(key)) == std::string::npos;
  }

  void write_status_texts() {
    const auto parts = screen_.status_parts();
    if (parts.size() < 2) return;
    const auto texts = screen_.status_texts(row_, column_);
    for (std::size_t part = 1; part < parts.size(); ++part)
      Y_set_statusbar_text_part(window_, static_cast<int>(part) + 1, part - 1 < texts.size() ? texts[part - 1] : "");
  }

  void write_headings(const genmenu_action_procedure& action) {
    for (const auto& line : screen_.title_lines()) {
      genmenu_action_record title;
      title.text = line;
      action('*', title);
    }
    if (const auto note = screen_.title_note(); !note.empty()) {
      genmenu_action_record shown;
      shown.text = note;
      action('*', shown);
    }
  }

  static std::int32_t kind_of(cell_alignment alignment) {
    return alignment == cell_alignment::right ? 2 : alignment == cell_alignment::centred ? 6 : 0;
  }

  static void describe(const table_cell& shown, std::string& text, genmenu_cell_record& cell) {
    text = shown.text;
    cell.extra_text = shown.exact;
    cell.width = shown.width;
    cell.cell_kind = kind_of(shown.alignment);
    if (shown.greyed || shown.emphasised) {
      cell.colour = menu_color_type::menucolor_use_misc_info;
      cell.rgb = shown.greyed ? grey_text : warning_text;
      cell.rgb2 = white;
    }
    if (shown.more_text) cell.value_kind |= top_corner_mark;
    if (shown.colours) {
      cell.colour = menu_color_type::menucolor_use_misc_info;
      cell.rgb = shown.colours->text;
      cell.rgb2 = shown.colours->background;
    }
  }

  table_screen_model& screen_;
  window_info_type* window_;
  std::int32_t row_ = 0;
  std::int32_t column_ = 1;
  std::int32_t announced_row_ = -1;
};

std::int32_t options_for(const table_screen_model& screen) {
  return genmenu_edit_options(screen.rows_editable(), true);
}

}  // namespace

void run_table_tabs(std::string_view title, const std::vector<table_requests::tab_page>& pages) {
  std::vector<std::unique_ptr<screen_callback>> callbacks;
  std::vector<genmenu_tab> tabs;
  for (const auto& page : pages) {
    callbacks.push_back(std::make_unique<screen_callback>(*page.screen, nullptr));
    tabs.push_back(
        {.label = page.label, .options = options_for(*page.screen), .callback = std::ref(*callbacks.back())});
  }
  genmenu_run_tabs(title, tabs);
  for (const auto& page : pages) page.screen->left();
}

bool run_table_screen(table_screen_model& screen, window_info_type* window) {
  window_info_type* shown = window ? window : genmenu_default_window();
  if (!shown) return false;
  screen_callback callback(screen, shown);
  const bool ran = genmenu_run_table(shown, options_for(screen), std::ref(callback));
  if (!screen.status_parts().empty()) {
    int whole = -1;
    Y_set_statusbar_parts(shown, std::span<int>(&whole, 1), true);
  }
  screen.left();
  return ran;
}

void run_table_screen_in_window(table_screen_model& screen, std::string_view title, int width, int height) {
  genmenu_open_window(
      width, height, title, [&](window_info_type& window) { run_table_screen(screen, &window); },
      [](window_info_type&) {});
}

}  // namespace sombrelk
