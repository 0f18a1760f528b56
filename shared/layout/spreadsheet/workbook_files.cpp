/*
 * Serves cells of workbook files as text, using FreeXL. start_workbook opens a file and keeps it
 * under its lower-case name, connect looks it up there and issues a handle for one sheet, and
 * request reads cells through that handle. Connecting to a workbook not yet started therefore
 * fails, which is what makes ExcelDDE_open start it. Conversations share the workbook, so quitting
 * in one ends reading for all of them. Each of these calls leaves its outcome in `error_`.
 */
#include <freexl.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_names.hpp"
#include "base/text/letter_case.hpp"
#include "layout/spreadsheet/detail/workbook_files.hpp"

namespace sombrelk {
namespace {

/// What the program appends to the text of every cell that it serves.
constexpr std::string_view line_end = "\r\n";

/// The most rows and columns that a sheet of such a workbook has.
constexpr std::uint64_t most_rows = 65536;
constexpr std::uint64_t most_columns = 256;

/// An open workbook. Its sheets are known by their names; a conversation reads one of them.
struct workbook {
  // Null before opening and after closing; requests and commands check it first.
  const void* handle = nullptr;
  std::vector<std::string> sheets;

  workbook() = default;
  // A copy would close the same FreeXL handle a second time.
  workbook(const workbook&) = delete;
  workbook& operator=(const workbook&) = delete;
  ~workbook() { close(); }

  void close() {
    if (handle) freexl_close(handle);
    // Cleared so that the destructor does nothing after a quit.
    handle = nullptr;
  }
};

struct conversation {
  // Shared, so the object outlives its removal from `books_` for as long as a conversation refers
  // to it.
  std::shared_ptr<workbook> book;
  unsigned short sheet = 0;
};

/// A cell item "R<row>C<column>", both numbers from 1.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cell_of(std::string_view item) {
  // Takes a number off the front of the item: "12C3" gives 12 and leaves "C3". Signs, blanks, zero
  // and numbers too large for 64 bits are refused.
  const auto number = [&item](std::uint64_t& value) {
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc{} || end == item.data() || value == 0) return false;
    item.remove_prefix(static_cast<std::size_t>(end - item.data()));
    return true;
  };
  std::uint64_t row = 0;
  std::uint64_t column = 0;
  // No other letters are taken, so a request with another language's pair fails as invalid.
  if (!item.starts_with('R')) return std::nullopt;
  item.remove_prefix(1);
  if (!number(row) || !item.starts_with('C')) return std::nullopt;
  item.remove_prefix(1);
  // Anything left over makes the item invalid, as in "R1C2x".
  if (!number(column) || !item.empty()) return std::nullopt;
  return std::pair{row, column};
}

/// A number as the program shows it in its general format: as short as it can be and still read back the same.
std::string number_text(double value) {
  char digits[32];
  // The shortest form drops needless digits: 3.0 becomes "3" and 0.1 stays "0.1".
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc{} ? std::string(digits, end) : std::string();
}

class workbook_file_link final : public spreadsheet_link {
 public:
  spreadsheet_conversation_handle connect(std::string_view topic) override {
    std::string name(topic);
    std::string sheet;
    if (topic.starts_with('[')) {
      const std::size_t close = topic.find(']');
      if (close == std::string_view::npos) return failed(EINVAL);
      // In "[limits.xls]Loads" the bracket is at 11, so 10 characters from 1 are the name and the
      // rest is the sheet.
      name = topic.substr(1, close - 1);
      sheet = topic.substr(close + 1);
    }
    const auto open = books_.find(to_lower(name));
    if (open == books_.end()) return failed(ENOENT);
    conversation made{open->second};
    // Without a sheet name the index stays 0, the first sheet.
    if (!sheet.empty()) {
      const std::string wanted = to_lower(sheet);
      std::size_t i = 0;
      while (i < made.book->sheets.size() && to_lower(made.book->sheets[i]) != wanted) ++i;
      if (i == made.book->sheets.size()) return failed(ENOENT);
      made.sheet = static_cast<unsigned short>(i);
    }
    // Counted up before use, so the first handle is 1 and 0 keeps meaning none.
    conversations_[++last_handle_] = std::move(made);
    error_ = 0;
    return last_handle_;
  }

  bool start_workbook(const std::string& path, bool /*minimised*/) override {
    const std::string found = find_file_ignoring_case(path);
    const std::string key = to_lower(split_path(found).name);
    // An open workbook is kept, so its conversations go on sharing it. The key has no folder, so
    // files of the same name count as one.
    if (const auto open = books_.find(key); open != books_.end() && open->second->handle) return succeeded();
    auto book = std::make_shared<workbook>();
    // From here the book owns the handle, and each early return below closes it through the
    // destructor.
    const int opened = freexl_open(found.c_str(), &book->handle);
    if (opened != FREEXL_OK) return refused(opened == FREEXL_FILE_NOT_FOUND ? ENOENT : EIO);
    unsigned int count = 0;
    if (freexl_get_info(book->handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return refused(EIO);
    // FreeXL takes sheet numbers as 16-bit values, so the bound keeps the cast from wrapping.
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
      const char* sheet_name = nullptr;
      if (freexl_get_worksheet_name(book->handle, static_cast<unsigned short>(i), &sheet_name) != FREEXL_OK) {
        return refused(EIO);
      }
      // A nameless sheet still gets an entry, because the index in this list is FreeXL's sheet
      // number.
      book->sheets.emplace_back(sheet_name ? sheet_name : "");
    }
    // Stored last, so connect never finds a workbook whose sheet names were only partly read.
    books_[key] = std::move(book);
    return succeeded();
  }

  std::optional<std::string> request(spreadsheet_conversation_handle handle, std::string_view item) override {
    const auto found = conversations_.find(handle);
    // A conversation can outlast its workbook when another one on it has quit.
    if (found == conversations_.end() || !found->second.book->handle) return failed_request(ENOTCONN);
    const auto cell = cell_of(item);
    // The limits are checked before the cast below: column 65537 would otherwise wrap round to the
    // first.
    if (!cell || cell->first > most_rows || cell->second > most_columns) return failed_request(EINVAL);
    const void* book = found->second.book->handle;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The active sheet belongs to the workbook handle, which conversations on different sheets
    // share, so it is selected for each request.
    if (freexl_select_active_worksheet(book, found->second.sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK) {
      return failed_request(EIO);
    }
    error_ = 0;
    const auto row = static_cast<unsigned int>(cell->first - 1);
    const auto column = static_cast<unsigned short>(cell->second - 1);
    // Outside the used range is a success with no line end, while a blank cell inside gives the
    // line end alone. The sheet reader takes both as empty.
    if (row >= rows || column >= columns) return std::string();
    FreeXL_CellValue value{};
    if (freexl_get_cell_value(book, row, column, &value) != FREEXL_OK) return failed_request(EIO);
    std::string text;
    switch (value.type) {
      case FREEXL_CELL_INT:
        text = std::to_string(value.value.int_value);
        break;
      case FREEXL_CELL_DOUBLE:
        text = number_text(value.value.double_value);
        break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      // FreeXL hands dates and times over as text already.
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME:
        if (value.value.text_value) text = value.value.text_value;
        break;
      // Blank cells and other types leave the text empty.
      default:
        break;
    }
    return text.append(line_end);
  }

  bool execute(spreadsheet_conversation_handle handle, std::string_view command) override {
    const auto found = conversations_.find(handle);
    if (found == conversations_.end() || !found->second.book->handle) return refused(ENOTCONN);
    if (command == "[SAVE()]") return succeeded();
    if (command != "[QUIT()]") return refused(EINVAL);
    workbook& book = *found->second.book;
    book.close();
    // Off the list, the name is unknown to connect until start_workbook opens the file afresh.
    // `book` stays valid here because the conversation still holds it.
    std::erase_if(books_, [&book](const auto& open) { return open.second.get() == &book; });
    return succeeded();
  }

  void disconnect(spreadsheet_conversation_handle handle) override {
    // Only the conversation goes; the workbook stays open in `books_` for the next connect until a
    // quit.
    error_ = conversations_.erase(handle) ? 0 : ENOTCONN;
  }

  int last_error() const override { return error_; }

 private:
  // This and the three below set `error_` and give the result that fits their caller, so each exit
  // is a single return.
  spreadsheet_conversation_handle failed(int error) {
    error_ = error;
    return 0;
  }
  bool refused(int error) {
    error_ = error;
    return false;
  }
  bool succeeded() {
    error_ = 0;
    return true;
  }
  std::optional<std::string> failed_request(int error) {
    error_ = error;
    return std::nullopt;
  }

  std::map<std::string, std::shared_ptr<workbook>> books_;  ///< by the lower-case file name
  std::map<spreadsheet_conversation_handle, conversation> conversations_;
  spreadsheet_conversation_handle last_handle_ = 0;
  int error_ = 0;
};

}  // namespace

std::unique_ptr<spreadsheet_link> make_workbook_file_link() { return std::make_unique<workbook_file_link>(); }

}  // namespace sombrelk
