/*
 * Runs the file dialog against a scripted user who answers with prepared file names, and checks
 * both the name handed back and what the dialog was asked to show. The name goes in and out
 * through the same string.
 */
#include <gmock/gmock.h>

#include "base/files/file_dialogs.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

TEST(FileDialogs, OnlyANameThatCameWithAnAmpersandGoesBackToIt) {
  const scoped_project ship("/data/Ships/tug");
  scripted_user user;
  struct pick {
    std::string given;
    std::string chosen;
    std::string result;
  };
  // The ampersand stands for /data/Ships/ here. A choice in that folder, compared without regard
  // to case, is shortened again only if the given name was.
  for (const auto& [given, chosen, result] :
       std::vector<pick>{{" &tug.hyd", "/data/SHIPS/barge.hyd", "&barge.hyd"},
                         {"&tug.hyd", "/data/other/barge.hyd", "/data/other/barge.hyd"},
                         {"/data/Ships/tug.hyd", "/data/Ships/barge.hyd", "/data/Ships/barge.hyd"}}) {
    std::string name = given;
    user.chosen_files.push_back(chosen);
    EXPECT_TRUE(choose_file_dialog("Hull", file_dialog_kind::open, {}, name));
    EXPECT_EQ(name, result) << given << " " << chosen;
  }
  ASSERT_EQ(user.file_requests.size(), 3U);
  EXPECT_EQ(user.file_requests[0].folder, "/data/Ships/");
  EXPECT_EQ(user.file_requests[0].name, "tug.hyd");
  EXPECT_EQ(user.file_requests[0].filters.size(), 2U);
  EXPECT_EQ(user.file_requests[0].filters[1].patterns, "*.frames;*.hyd;*.tri;*.zly;*.ins;*.cnf1");

  // No prepared answer is left, so the dialog fails and the name keeps even its blanks.
  std::string name = "  &tug.hyd";
  EXPECT_FALSE(choose_file_dialog("Hull", file_dialog_kind::save, {{"Hulls", "*.hyd"}}, name));
  EXPECT_EQ(name, "  &tug.hyd");
  EXPECT_EQ(user.file_requests.back().kind, file_dialog_kind::save);
  EXPECT_EQ(user.file_requests.back().filters.size(), 1U);
}

}  // namespace
}  // namespace sombrelk
