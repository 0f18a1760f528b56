/*
 * Installs the build into a temporary folder, then starts the installed program and asks ldd which
 * libtessovex.so it loads. The path must lie in that folder, since a copy found elsewhere would
 * hide a broken installation.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/process.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

TEST(Installation, TheProgramLoadsTheLogLibraryThatWasInstalledWithIt) {
  const temporary_folder prefix;
  const auto installed = platform::run_process({CMAKE_PATH, "--install", BUILD_PATH, "--prefix", prefix.path()});
  ASSERT_EQ(installed.status, 0) << installed.output;
  EXPECT_TRUE(fs::exists(prefix / "include/tessovex/tessovex.h"));

  EXPECT_EQ(platform::run_process({prefix / "bin/Sombrelk", "--help"}).status, 0);
  EXPECT_THAT(platform::run_process({"ldd", prefix / "bin/Sombrelk"}).output,
              testing::HasSubstr("libtessovex.so => " + fs::canonical(prefix.path()).string()));
}

}  // namespace
}  // namespace sombrelk
