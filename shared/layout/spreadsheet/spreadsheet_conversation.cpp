/*
 * Opens, uses and ends conversations over one link that they share while the open count is above
 * zero. Opening first tries to connect, has the workbook started if that fails and tries again,
 * then looks for reference letters that bring data. Requests and commands pass straight to the
 * link and fail quietly when there is none. Each successful open needs exactly one close, because
 * the count decides when the link is let go.
 */
#include "layout/spreadsheet/spreadsheet_conversation.hpp"

#include <array>
#include <thread>
#include <utility>

#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

// The first pair is also the fallback for an index out of range, so it has to stay in front.
constexpr std::array<std::pair<char, char>, 6> item_letters{{
    {'R', 'C'},
    {'Z', 'S'},
    {'R', 'K'},
    {'L', 'C'},
    {'F', 'C'},
    {'W', 'K'},
}};

void pause(std::chrono::milliseconds time) {
  if (spreadsheet_wait) {
    spreadsheet_wait(time);
  } else {
    std::this_thread::sleep_for(time);
  }
}

/// One conversation fewer; the last lets the link go.
void count_close() {
  spreadsheet_link_state& s = ExcelDDE_state;
  if (s.open_count > 0) --s.open_count;
  // Only the pointer is dropped, as the link is not owned here. A newly installed link comes into
  // use at the next open after this.
  if (s.open_count == 0) s.link = nullptr;
}

/// Finds the letters of the program's cell references, those in force first.
void probe_letters(std::string_view sheet, const ExcelDDE_conversation& conversation) {
  // Any answer will do, even an empty text, so a blank first cell does not start the search.
  if (ExcelDDE_request_cell_at(1, 1, conversation)) return;
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(item_letters.size()); ++index) {
    // The letters are shared by the whole process, so a change here also applies to other open
    // conversations.
    ExcelDDE_cell_item_letters(index);
    if (ExcelDDE_request_cell_at(1, 1, conversation)) return;
  }
  ExcelDDE_cell_item_letters(0);
  const std::string context = "could not access excel sheet";
  Y_message(translate("Call Tulm: It was not possible to read data from the specified Excel sheet(", context) +
                std::string(sheet) + ").",
            message_kind::error);
}

}  // namespace

bool ExcelDDE_open(bool minimised, std::string_view sheet, std::string_view file_name, std::string_view folder,
                   ExcelDDE_conversation& conversation) {
  spreadsheet_link_state& s = ExcelDDE_state;
  // While a conversation is open its link is kept, so that handles of two links never mix.
  if (!s.link) s.link = &current_spreadsheet_link();
  spreadsheet_link& link = *s.link;
  // Counted before connecting, so that the failure path can undo it with count_close.
  ++s.open_count;

  const std::string name = to_lower(file_name);
  // File "Limits.xls" with sheet "Loads" gives "[limits.xls]Loads".
  const std::string topic = sheet.empty() ? name : "[" + name + "]" + std::string(sheet);
  spreadsheet_conversation_handle handle = link.connect(topic);
  int error = link.last_error();
  conversation.started_here = handle == 0 && error != 0;
  if (conversation.started_here) {
    std::string path(folder);
    if (!path.empty() && !path.ends_with('/')) path += '/';
    // The name is in lower case here too; the shipped link looks the file up ignoring case.
    path += name;
    link.start_workbook(path, minimised);
    // Four attempts with 500 ms before each: an open that fails here has waited about two seconds.
    for (int attempt = 1; attempt <= connection_attempts; ++attempt) {
      pause(connection_pause);
      handle = link.connect(topic);
      error = link.last_error();
      if (error == 0) break;
    }
  }
  if (error != 0 || handle == 0) {
    // A handle that came with an error is given back, since no caller will see it.
    if (handle != 0) link.disconnect(handle);
    conversation.handle = 0;
    // A conversation that never stood is not closed by its caller, so it is not counted.
    count_close();
    return false;
  }
  conversation.handle = handle;
  // The handle must be set by now, because the probe sends its requests through it.
  probe_letters(sheet, conversation);
  return true;
}

void ExcelDDE_close(bool quit, bool save, ExcelDDE_conversation& conversation) {
  spreadsheet_link_state& s = ExcelDDE_state;
  if (s.link) {
    // Saving comes before quitting, which closes the workbook, and both need the handle that
    // disconnect ends.
    if (save) ExcelDDE_execute("[SAVE()]", conversation);
    // A workbook that was already open before this conversation is left open.
    if (quit && conversation.started_here) ExcelDDE_execute("[QUIT()]", conversation);
    if (conversation.handle != 0) s.link->disconnect(conversation.handle);
  }
  conversation.handle = 0;
  count_close();
}

std::optional<std::string> ExcelDDE_request_cell(std::string_view item, const ExcelDDE_conversation& conversation) {
  if (!ExcelDDE_state.link) return std::nullopt;
  return ExcelDDE_state.link->request(conversation.handle, item);
}

std::optional<std::string> ExcelDDE_request_cell_at(std::int32_t row, std::int32_t column,
                                                    const ExcelDDE_conversation& conversation) {
  const spreadsheet_link_state& s = ExcelDDE_state;
  const std::string item = s.row_letter + std::to_string(row) + s.column_letter + std::to_string(column);
  return ExcelDDE_request_cell(item, conversation);
}

bool ExcelDDE_execute(std::string_view command, const ExcelDDE_conversation& conversation) {
  return ExcelDDE_state.link && ExcelDDE_state.link->execute(conversation.handle, command);
}

int ExcelDDE_last_error() { return ExcelDDE_state.link ? ExcelDDE_state.link->last_error() : 0; }

void ExcelDDE_cell_item_letters(std::int32_t index) {
  const auto [row, column] = index >= 0 && index < static_cast<std::int32_t>(item_letters.size())
                                 ? item_letters[static_cast<std::size_t>(index)]
                                 : item_letters[0];
  ExcelDDE_state.row_letter = row;
  ExcelDDE_state.column_letter = column;
}

}  // namespace sombrelk
