/*
 * Checks the window title made from program and project, and the form of the build's revision and
 * date.
 */
#include <gmock/gmock.h>

#include "base/program/program_identification.hpp"
#include "tests/shared/base/project/ship_settings.hpp"

namespace sombrelk {
namespace {

TEST(WindowTitle, NamesTheProgramAndTheProject) {
  ship_settings settings;
  program_name = "sOMBRELK";
  EXPECT_EQ(main_window_title(), "RUVO/Sombrelk");
  // Without a name the title falls back on Base_tests, and the description loses its leading
  // blanks.
  program_name.clear();
  settings.description = "   Tug 12";
  EXPECT_EQ(main_window_title(), "RUVO/Base_tests: Tug 12");
}

TEST(Build, KnowsItsRevisionAndDate) {
  EXPECT_THAT(std::string(build_revision), testing::MatchesRegex("r[0-9]+"));
  EXPECT_THAT(std::string(build_date), testing::MatchesRegex("[0-9]{4}(-[0-9]{2}){2} [0-9]{2}(:[0-9]{2}){2}"));
}

}  // namespace
}  // namespace sombrelk
