/*
 * Checks that the change log of a project is kept in a file beside it, from no file at all through
 * one entry to a file that is removed again. Reading hands back a log together with a flag that
 * tells whether the reading succeeded, so both are tested apart.
 */
#include "layout/exchange/change_log.hpp"

#include <gmock/gmock.h>

#include <filesystem>

#include "tessovex/tessovex.h"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

class ChangeLog : public testing::Test {
 protected:
  // Declared before the project, whose path is made from it; members are built in this order and
  // destroyed in reverse.
  temporary_folder folder;
  scoped_project project{folder / "ship"};
};

TEST_F(ChangeLog, LivesBesideTheProjectOnlyWhileItHasEntries) {
  EXPECT_EQ(change_log_file_name(), folder / "ship.layoutlog.xml");
  change_log_reading none = read_change_log_file();
  // A project without a log file is no failure: the reading succeeds and gives an empty log.
  EXPECT_TRUE(none.read);
  ASSERT_NE(none.log, nullptr);
  EXPECT_EQ(tessovex_get_entry_count(none.log.get()), 0);

  log_entry_t entry{};
  entry.id = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_EQ(tessovex_add_entry(none.log.get(), &entry), TESSOVEX_SUCCESS);
  EXPECT_TRUE(write_change_log_file(none.log.get()));
  change_log_reading one = read_change_log_file();
  EXPECT_TRUE(one.read);
  ASSERT_EQ(tessovex_get_entry_count(one.log.get()), 1);
  EXPECT_EQ(tessovex_get_entry(one.log.get(), 0)->id.data1, 0x12345678u);
  EXPECT_EQ(tessovex_get_entry(one.log.get(), 1), nullptr);

  // A log whose entries are gone takes its file with it, rather than leaving an empty document.
  EXPECT_TRUE(write_change_log_file(new_change_log().get()));
  EXPECT_FALSE(std::filesystem::exists(change_log_file_name()));
}

TEST_F(ChangeLog, AFileThatCannotBeReadOrWrittenIsSaid) {
  // The document breaks off inside a tag. The flag turns false, yet the caller still gets a log
  // and need not test for null.
  make_file(change_log_file_name(), "<log><entry");
  const change_log_reading broken = read_change_log_file();
  EXPECT_FALSE(broken.read);
  EXPECT_NE(broken.log, nullptr);

  std::filesystem::remove(change_log_file_name());
  // A directory under the log's own name makes the writing fail.
  std::filesystem::create_directory(change_log_file_name());
  log_entry_t entry{};
  owned_change_log log = new_change_log();
  tessovex_add_entry(log.get(), &entry);
  EXPECT_FALSE(write_change_log_file(log.get()));
}

}  // namespace
}  // namespace sombrelk
