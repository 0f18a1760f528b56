#pragma once

// A conversation with the spreadsheet program on one workbook and sheet: the program is asked to open the workbook
// when it does not have it, the letters of its cell references are found, single cells are read as text, commands
// are sent and the conversation is ended. The link (`spreadsheet_link.hpp`) is taken up by the first conversation
// that opens and let go by the last that closes. One thread at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "layout/spreadsheet/spreadsheet_link.hpp"

namespace sombrelk {

/// Owned by the caller.
struct ExcelDDE_conversation {
  spreadsheet_conversation_handle handle = 0;
  bool started_here = false;  ///< the workbook had to be opened for this conversation
};

/// The link in use and the letters in force, for the whole process.
struct spreadsheet_link_state {
  spreadsheet_link* link = nullptr;  ///< from the first open to the close that brings the count back to 0
  std::int32_t open_count = 0;       ///< open conversations
  char row_letter = 'R';
  char column_letter = 'C';
};
inline spreadsheet_link_state ExcelDDE_state;

/// How the conversation waits for the program between attempts to connect; a test may make it count instead.
inline std::function<void(std::chrono::milliseconds)> spreadsheet_wait;

/// The pause before each attempt to connect once the workbook has been started, and the attempts made.
inline constexpr std::chrono::milliseconds connection_pause{500};
inline constexpr int connection_attempts = 4;

/// A conversation on `sheet` of the workbook `file_name` in `folder` (the sheet empty: its first). When the program
/// does not have the workbook it is asked to open it, minimised or not, and the conversation counts as started here.
/// On success the letters are found that the program's cell references take; when none works, a message says so and
/// the conversation stands all the same.
bool ExcelDDE_open(bool minimised, std::string_view sheet, std::string_view file_name, std::string_view folder,
                   ExcelDDE_conversation& conversation);
/// Ends the conversation: "[SAVE()]" first with `save`, "[QUIT()]" with `quit` when it was started here.
void ExcelDDE_close(bool quit, bool save, ExcelDDE_conversation& conversation);

/// An item as text; none when the program gave no data.
std::optional<std::string> ExcelDDE_request_cell(std::string_view item, const ExcelDDE_conversation& conversation);
/// The cell at a row and column (from 1), with the letters in force: "R12C3".
std::optional<std::string> ExcelDDE_request_cell_at(std::int32_t row, std::int32_t column,
                                                    const ExcelDDE_conversation& conversation);
bool ExcelDDE_execute(std::string_view command, const ExcelDDE_conversation& conversation);
/// Why the last call to the program failed (an errno value), 0 when it succeeded or no link is in use.
int ExcelDDE_last_error();

/// The letters of the program's cell references in its languages: 0 R C, 1 Z S, 2 R K, 3 L C, 4 F C, 5 W K; any
/// other index R C.
void ExcelDDE_cell_item_letters(std::int32_t index);

}  // namespace sombrelk
