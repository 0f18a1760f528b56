/*
 * Takes a spreadsheet link through a whole conversation on real .xls files that a Python script
 * writes into a temporary folder. Connecting fails until the workbook is started; after that each
 * conversation serves cells by their row and column, until a quit command closes the workbook.
 * Where a call fails, the tests read an errno code from last_error straight afterwards.
 */
#include "layout/spreadsheet/detail/workbook_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/shared/layout/spreadsheet/workbook_fixture.hpp"

namespace sombrelk {
namespace {

class WorkbookFileLink : public WorkbookFiles {
 protected:
  std::unique_ptr<spreadsheet_link> link = make_workbook_file_link();
};

TEST_F(WorkbookFileLink, ServesTheCellsOfTheUsedRangeAsTheProgramShowsThem) {
  const std::string path = workbook("Tables.XLS",
                                    "[('Limits', [(1, 1, 'Lower'), (1, 2, 'Upper'), (2, 1, 12.5), (2, 2, 3),"
                                    "             (3, 1, -0.1), (3, 2, 'Größe'), (4, 3, 1e20)]),"
                                    " ('Other', [(1, 1, 'elsewhere')])]");
  EXPECT_EQ(link->connect("[tables.xls]Limits"), 0u) << "not open yet";
  EXPECT_EQ(link->last_error(), ENOENT);
  ASSERT_TRUE(link->start_workbook(folder / "tables.xls", false)) << "found whatever the case of its name";
  const spreadsheet_conversation_handle limits = link->connect("[tables.xls]LIMITS");
  ASSERT_NE(limits, 0u);
  EXPECT_EQ(link->last_error(), 0);
  // The used range runs from R1C1 to R4C3, the outermost cells written. An empty cell inside it,
  // such as R1C3, gives only a line end, and a cell outside it gives an empty text. An item that
  // is no address within 65536 rows and 256 columns gives no text at all.
  const struct {
    std::string item;
    std::optional<std::string> text;
  } cases[] = {
      {"R1C1", "Lower\r\n"},
      {"R2C1", "12.5\r\n"},
      {"R2C2", "3\r\n"},
      {"R3C1", "-0.1\r\n"},
      {"R3C2", "Größe\r\n"},
      {"R4C3", "1e+20\r\n"},
      {"R1C3", "\r\n"},
      {"R5C1", ""},
      {"R1C4", ""},
      {"R65536C256", ""},
      {"Z1S1", std::nullopt},
      {"R0C1", std::nullopt},
      {"R1C1x", std::nullopt},
      {"R65537C1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(link->request(limits, c.item), c.text) << c.item;
  // The table ends with a refused item, so its error is the one still standing.
  EXPECT_EQ(link->last_error(), EINVAL);

  // The first sheet when none is named; the others by their names.
  const spreadsheet_conversation_handle first = link->connect("tables.xls");
  const spreadsheet_conversation_handle other = link->connect("[tables.xls]Other");
  EXPECT_EQ(link->request(first, "R1C2"), "Upper\r\n");
  EXPECT_EQ(link->request(other, "R1C1"), "elsewhere\r\n");
  EXPECT_EQ(link->connect("[tables.xls]Missing"), 0u);
  EXPECT_EQ(link->last_error(), ENOENT);

  // Saving changes nothing; quitting closes the workbook for every conversation on it.
  EXPECT_TRUE(link->execute(limits, "[SAVE()]"));
  EXPECT_FALSE(link->execute(limits, "[OPEN()]"));
  EXPECT_TRUE(link->execute(limits, "[QUIT()]"));
  EXPECT_EQ(link->request(first, "R1C1"), std::nullopt);
  EXPECT_EQ(link->last_error(), ENOTCONN);
  EXPECT_EQ(link->connect("tables.xls"), 0u);
  // Quitting does not use up the handle, which is still disconnected by itself.
  link->disconnect(limits);
  EXPECT_EQ(link->request(limits, "R1C1"), std::nullopt);
}

TEST_F(WorkbookFileLink, AFileThatIsNoWorkbookCannotBeStarted) {
  make_file(folder / "broken.xls", "not a workbook at all");
  EXPECT_FALSE(link->start_workbook(folder / "broken.xls", false));
  // Unreadable content gives EIO, which tells it apart from the ENOENT of a file that is not
  // there.
  EXPECT_EQ(link->last_error(), EIO);
  EXPECT_FALSE(link->start_workbook(folder / "absent.xls", false));
  EXPECT_EQ(link->last_error(), ENOENT);
  EXPECT_EQ(link->connect("broken.xls"), 0u);
}

}  // namespace
}  // namespace sombrelk
