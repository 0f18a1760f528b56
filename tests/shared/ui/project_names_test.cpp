/*
 * Tests the recent project names kept in the user store, the shortening of a picked path to a
 * project name, the dialog that offers the names, and the round trip of text through the
 * clipboard. The fixture empties the General section around each of its tests, which then fill it
 * with numbered entries. The dialog test queues its answers first, because Y_choose_project_name
 * returns only once the dialog has ended.
 */
#include "ui/detail/project_names.hpp"

#include <gtest/gtest.h>

#include "base/system/user_store.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/detail/clipboard.hpp"

namespace sombrelk {
namespace {

class ProjectNames : public testing::Test {
 protected:
  void SetUp() override { clear_user_section(user_section::General); }
  void TearDown() override { clear_user_section(user_section::General); }
  // The index is raised before use, so the first name lands in SAVENAME1, the place of the most
  // recent one.
  static void keep(std::initializer_list<const char*> names) {
    int index = 0;
    for (const char* name : names) write_user_text(user_section::General, "SAVENAME" + std::to_string(++index), name);
  }
};

TEST_F(ProjectNames, TheAcceptedNameMovesToTheFrontOnce) {
  keep({"a", "b", "c"});
  remember_project_name("b");
  EXPECT_EQ(recent_project_names(), (std::vector<std::string>{"b", "a", "c"}));
  remember_project_name("");
  EXPECT_EQ(recent_project_names().size(), 3u);
  remember_project_name(" b");  // compared exactly, blanks and all
  EXPECT_EQ(recent_project_names().front(), " b");
}

TEST_F(ProjectNames, FifteenAreKeptAndTheOldestFallsOff) {
  for (int i = 1; i <= 15; ++i)
    write_user_text(user_section::General, "SAVENAME" + std::to_string(i), "n" + std::to_string(i));
  // The store holds n1 to n15 here, so the new name pushes out n15 and leaves n14 last.
  remember_project_name("new");
  const auto names = recent_project_names();
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names.front(), "new");
  EXPECT_EQ(names.back(), "n14");
}

TEST_F(ProjectNames, APickedFileLosesAShortExtensionButKeepsItsCaseAndSlashes) {
  // Length alone does not decide: "frames" and "backup" have six letters each, yet only the first
  // goes. The dot in /ship.v2 belongs to a folder and must not count as the start of an extension.
  for (const auto& [path, name] : {std::pair{"/ships/Demo.hyd", "/ships/Demo"},
                                   {"/ships/demo.frames", "/ships/demo"},
                                   {"/ships/demo.cnf1", "/ships/demo"},
                                   {"/ships/demo.backup", "/ships/demo.backup"},
                                   {"/ship.v2/demo", "/ship.v2/demo"},
                                   {"C:\\ships\\demo.hyd", "C:\\ships\\demo"}})
    EXPECT_EQ(project_name_of_file(path), name) << path;
}

TEST_F(ProjectNames, TheDialogOffersTheKeptNamesAndAcceptsOne) {
  ui_session();
  keep({"/ships/Alpha", "/ships/beta"});
  soon([] {
    EXPECT_EQ(text_of(600), "/ships/Alpha");
    pick_row(601, 1);
    EXPECT_EQ(text_of(600), "/ships/beta");
    click(1);
  });
  EXPECT_EQ(Y_choose_project_name(), "/ships/beta");
  EXPECT_EQ(recent_project_names(), (std::vector<std::string>{"/ships/beta", "/ships/Alpha"}));
  soon([] { click(2); });
  EXPECT_EQ(Y_choose_project_name(), std::nullopt);
}

TEST(Clipboard, CarriesTheTextAndTheFamilysOwnText) {
  ui_session();
  Y_copy_to_clipboard("Tank 3\tfull", "cell 3,4 \xe2\x88\x9e");
  const auto pasted = Y_paste_from_clipboard();
  EXPECT_EQ(pasted.text, "Tank 3\tfull");
  EXPECT_EQ(pasted.extra_text, "cell 3,4 \xe2\x88\x9e");
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "\xe2\x88\x9e";  // three bytes each
  Y_copy_text_to_clipboard(many);
  EXPECT_EQ(Y_paste_text_from_clipboard(), many);
  // The second copy gave no extra text, so that of the first must not linger.
  EXPECT_EQ(Y_paste_from_clipboard().extra_text, "");
}

}  // namespace
}  // namespace sombrelk
