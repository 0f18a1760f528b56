#pragma once

// The way to a spreadsheet program that serves the cells of the workbooks it has open, one conversation for each
// workbook and sheet. The constraint tools read limits and tables through it. What the library ships reads the
// workbook files itself; a program or a test may install another link.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sombrelk {

/// A conversation with the program; 0 is none.
using spreadsheet_conversation_handle = std::uint32_t;

class spreadsheet_link {
 public:
  virtual ~spreadsheet_link() = default;

  /// A conversation on a topic: "[workbook]sheet", or the workbook alone for its first sheet. The workbook is named
  /// as the program knows it, by its file name in lower case. None while the program has no such workbook and sheet.
  virtual spreadsheet_conversation_handle connect(std::string_view topic) = 0;
  /// Has the program open the workbook file, showing its window minimised or not. False when it cannot.
  virtual bool start_workbook(const std::string& path, bool minimised) = 0;
  /// The text of an item of the conversation's sheet, such as a cell "R3C2", as UTF-8; none when the program gave no
  /// data.
  virtual std::optional<std::string> request(spreadsheet_conversation_handle conversation, std::string_view item) = 0;
  /// Hands the program a command such as "[SAVE()]"; true when it took it.
  virtual bool execute(spreadsheet_conversation_handle conversation, std::string_view command) = 0;
  virtual void disconnect(spreadsheet_conversation_handle conversation) = 0;
  /// Why the last call failed, as an errno value; 0 when it succeeded.
  virtual int last_error() const = 0;
};

/// Makes `link` the one that new conversations use (null: the workbook files) and gives the one it replaces. The
/// caller keeps it alive for as long as it is installed and conversations on it are open.
spreadsheet_link* install_spreadsheet_link(spreadsheet_link* link);
spreadsheet_link& current_spreadsheet_link();

}  // namespace sombrelk
