#include "layout/spreadsheet/sheet_reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "layout/spreadsheet/detail/workbook_files.hpp"
#include "tests/shared/layout/spreadsheet/workbook_fixture.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

TEST(ColumnLetters, CountInBase26FromA) {
  const struct {
    std::string_view letters;
    std::int32_t number;
  } cases[] = {{"A", 1}, {"Z", 26}, {"AA", 27}, {"AB", 28},  {"ab", 28},
               {"b", 2}, {"A1", 1}, {"", 0},    {"IV", 256}, {"ZZZZZZZZZZ", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(column_letters_to_number(c.letters), c.number) << c.letters;
}

/// The workbook files, with the items asked of them, and cells that they refuse.
class recording_link : public spreadsheet_link {
 public:
  std::vector<std::string> items;
  std::vector<std::string> commands;
  std::set<std::string> refused;

  spreadsheet_conversation_handle connect(std::string_view topic) override { return files_->connect(topic); }
  bool start_workbook(const std::string& path, bool minimised) override {
    return files_->start_workbook(path, minimised);
  }
  std::optional<std::string> request(spreadsheet_conversation_handle handle, std::string_view item) override {
    items.emplace_back(item);
    refusing_ = refused.contains(std::string(item));
    if (refusing_) return std::nullopt;
    return files_->request(handle, item);
  }
  bool execute(spreadsheet_conversation_handle handle, std::string_view command) override {
    commands.emplace_back(command);
    return files_->execute(handle, command);
  }
  void disconnect(spreadsheet_conversation_handle handle) override { files_->disconnect(handle); }
  int last_error() const override { return refusing_ ? ETIMEDOUT : files_->last_error(); }

 private:
  std::unique_ptr<spreadsheet_link> files_ = make_workbook_file_link();
  bool refusing_ = false;
};

class SheetReader : public WorkbookFiles {
 protected:
  SheetReader() : replaced_(install_spreadsheet_link(&program)) {
    ExcelDDE_state = {};
    spreadsheet_wait = [](std::chrono::milliseconds) {};
  }
  ~SheetReader() override {
    ExcelDDE_state = {};
    spreadsheet_wait = nullptr;
    install_spreadsheet_link(replaced_);
  }

  /// A reader of columns A and C of the sheet Limits of "Limits.XLS", from row 2.
  ExcelSheetData reader_of_limits() {
    ExcelSheetData reader;
    reader.workbook_path = workbook("Limits.XLS",
                                    "[('Limits', [(1, 1, 'Name'), (1, 3, 'Value')]"
                                    " + [(r, 1, 'plane %d' % r) for r in range(2, 11)]"
                                    " + [(2, 3, 1), (3, 3, 12.5), (4, 3, '7 m')])]");
    const sheet_column columns[] = {{"A", "name"}, {"c", "value"}};
    reader.define_sheet(columns, 2, true, false, true, "Limits");
    return reader;
  }

  static std::vector<std::string> items_of_column(std::int32_t column, std::int32_t from, std::int32_t to) {
    std::vector<std::string> items;
    for (std::int32_t row = from; row <= to; ++row)
      items.push_back("R" + std::to_string(row) + "C" + std::to_string(column));
    return items;
  }

  recording_link program;
  scripted_user user;

 private:
  spreadsheet_link* replaced_;
};

TEST_F(SheetReader, ColumnsAreReadFifteenCellsBeyondTheirEndAndTheLastRowIsTheLastWithData) {
  ExcelSheetData reader = reader_of_limits();
  EXPECT_EQ(reader.columns[1]->number, 3);
  ASSERT_TRUE(reader.read_sheet(false));
  EXPECT_EQ(reader.last_row, 10);
  std::vector<std::string> expected{"R1C1"};  // the letters are tried
  for (const auto& item : items_of_column(1, 2, 25)) expected.push_back(item);
  for (const auto& item : items_of_column(3, 2, 19)) expected.push_back(item);
  EXPECT_EQ(program.items, expected) << "the second pass finds every cell of rows 2 to 10";

  const ESD_cel_type& value = *reader.columns[1]->cell_at(3);
  EXPECT_TRUE(value.ok);
  EXPECT_EQ(value.text, "12.5");
  EXPECT_EQ(value.value, 12.5);
  EXPECT_EQ(value.integer_value, 12);
  EXPECT_EQ(value.row, 3);
  EXPECT_EQ(value.column_index, 2);
  EXPECT_EQ(value.column, reader.columns[1].get());
  EXPECT_EQ(value.error, 0);
  EXPECT_EQ(reader.columns[1]->cell_at(4)->value, 7);
  EXPECT_EQ(reader.columns[0]->cell_at(10)->text, "plane 10");
  EXPECT_EQ(reader.columns[1]->cell_at(10)->text, "");
  EXPECT_TRUE(reader.columns[1]->cell_at(10)->ok);

  // The workbook was opened for the reading, so it is closed after it.
  EXPECT_EQ(program.commands, std::vector<std::string>{"[QUIT()]"});
  EXPECT_EQ(ExcelDDE_state.open_count, 0);
  EXPECT_EQ(user.progress_bars.size(), 1u);
  EXPECT_EQ(user.progress_bars[0].caption, "Reading Excel sheet...");
  EXPECT_EQ(user.progress_bars[0].total, 4);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(SheetReader, RowsAreHandedOutAsTheyWereReadOrAsCopies) {
  ExcelSheetData reader = reader_of_limits();
  ASSERT_TRUE(reader.read_sheet(false));
  const std::unique_ptr<ESD_rij_type> shared = reader.get_row(3, false);
  ASSERT_TRUE(shared);
  EXPECT_FALSE(shared->owns_cells);
  ASSERT_EQ(shared->cells.size(), 2u);
  EXPECT_EQ(shared->cells[1], reader.columns[1]->cell_at(3));

  const std::unique_ptr<ESD_rij_type> copied = reader.get_row(3, true);
  ASSERT_TRUE(copied);
  EXPECT_TRUE(copied->owns_cells);
  EXPECT_NE(copied->cells[1], reader.columns[1]->cell_at(3));
  EXPECT_EQ(copied->cells[1]->text, "12.5");

  // Row 22 lies within the margin that column A read, beyond that of column C; row 30 in none.
  const std::unique_ptr<ESD_rij_type> margin = reader.get_row(22, false);
  ASSERT_TRUE(margin);
  EXPECT_EQ(margin->cells[0]->text, "");
  EXPECT_EQ(margin->cells[1], nullptr);
  EXPECT_EQ(reader.get_row(30, true), nullptr);
  EXPECT_EQ(reader.get_row(1, false), nullptr) << "above the first row";
}

TEST_F(SheetReader, RawTextKeepsTheLineEndButAnEmptyCellStaysEmpty) {
  ExcelSheetData reader = reader_of_limits();
  ASSERT_TRUE(reader.read_sheet(true));
  EXPECT_EQ(reader.last_row, 10);
  EXPECT_EQ(reader.columns[1]->cell_at(3)->text, "12.5\r\n");
  EXPECT_EQ(reader.columns[1]->cell_at(3)->value, 12.5);
  EXPECT_EQ(reader.columns[1]->cell_at(5)->text, "\r\n");
}

TEST_F(SheetReader, CellsThatCannotBeReadAreReportedAndTheReadingStillSucceeds) {
  ExcelSheetData reader = reader_of_limits();
  program.refused = {"R3C1", "R30C1"};
  ASSERT_TRUE(reader.read_sheet(false));
  EXPECT_EQ(reader.last_row, 10);
  const ESD_cel_type& refused = *reader.columns[0]->cell_at(3);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, ETIMEDOUT);
  ASSERT_EQ(user.messages.size(), 1u) << "only rows up to the last are checked";
  EXPECT_NE(user.messages[0].text.find("ExcelDDE: row 3, col 1 could not be read."), std::string::npos)
      << user.messages[0].text;
}

TEST_F(SheetReader, WithoutColumnsOrWorkbookOrSheetNothingIsRead) {
  ExcelSheetData empty;
  empty.workbook_path = folder / "none.xls";
  empty.add_column("", "ignored");
  EXPECT_FALSE(empty.columns_defined);
  EXPECT_FALSE(empty.read_sheet(false));
  EXPECT_TRUE(user.messages.empty());

  empty.add_column("B", "");
  EXPECT_FALSE(empty.read_sheet(false));
  EXPECT_EQ(user.message_texts(), std::vector<std::string>{"The specified Excel file does not exist."});

  ExcelSheetData reader = reader_of_limits();
  reader.sheet_name = "Limitz";
  user.messages.clear();
  EXPECT_FALSE(reader.read_sheet(false));
  EXPECT_EQ(user.message_texts(),
            std::vector<std::string>{"Check if the specified Excel sheet name is the same as that of the Excel file."});
  EXPECT_TRUE(program.items.empty());
  EXPECT_EQ(ExcelDDE_state.open_count, 0);
  EXPECT_TRUE(reader.columns[0]->cells.empty());
}

}  // namespace
}  // namespace sombrelk
