/*
 * Checks the store of a user's values by reading back what was written, by looking at the file it
 * leaves, and by letting two processes write at the same time. The fixture directs the store to a
 * temporary folder, so the tests share no values.
 */
#include "base/system/user_store.hpp"

#include <gmock/gmock.h>

#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using enum user_section;

struct UserStore : testing::Test {
  temporary_folder folder;
  scoped_variable own_store{"XDG_CONFIG_HOME", folder / "config"};
};

TEST_F(UserStore, KeepsEveryByteUnderACaseBlindNameOfOneKindAndSection) {
  std::string every_byte;
  // This includes the NUL, the quote and the line ends, which would break a file of quoted lines
  // if they were written as they are.
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  EXPECT_TRUE(write_user_bytes(Ruvo, "a \"name\"\n", every_byte));
  EXPECT_TRUE(write_user_number(Columnwidth, "Width", INT32_MIN));
  EXPECT_TRUE(write_general_setting("Café", ""));

  EXPECT_EQ(read_user_bytes(Ruvo, "A \"NAME\"\n"), every_byte);
  EXPECT_EQ(read_user_number(Columnwidth, "width"), INT32_MIN);
  // An empty value is still a value, distinct from none, and the case of accented letters is
  // ignored too.
  EXPECT_EQ(read_general_setting("CAFÉ"), "");
  // The number is not found as a text, nor in another section, though the name is the same.
  EXPECT_FALSE(read_user_text(Columnwidth, "width"));
  EXPECT_FALSE(read_user_number(Columnorder, "width"));

  EXPECT_TRUE(clear_user_section(Ruvo));
  EXPECT_TRUE(remove_user_value(General, "café"));
  EXPECT_FALSE(remove_user_value(General, "café"));
  EXPECT_EQ(contents_of(folder / "config/sombrelk/user-settings"), "Columnwidth \"WIDTH\" number \"-2147483648\"\n");
}

TEST_F(UserStore, DoesWithoutAWritableHome) {
  scripted_user user;
  // A plain file in the folder's place keeps the store from being created, whatever the rights of
  // the user who runs the test.
  make_file(folder / "config", "no folder");
  EXPECT_FALSE(write_general_setting("name", "value"));
  EXPECT_FALSE(read_general_setting("name"));
  EXPECT_THAT(user.messages, testing::IsEmpty());
}

TEST_F(UserStore, LosesNoWriteOfProcessesThatWriteAtOnce) {
  constexpr int count = 15;
  const auto write_all = [](user_section section) {
    for (int i = 0; i < count; ++i) write_user_number(section, std::to_string(i), i);
    return 0;
  };
  child_process other([&] { return write_all(Columnorder); });
  // Both processes write the names 0 to 14 to one file, each in its own section. A process that
  // wrote back an outdated copy would drop lines of the other.
  write_all(Columnwidth);
  ASSERT_EQ(other.wait(), 0);
  for (const auto section : {Columnorder, Columnwidth})
    for (int i = 0; i < count; ++i) EXPECT_EQ(read_user_number(section, std::to_string(i)), i);
}

}  // namespace
}  // namespace sombrelk
