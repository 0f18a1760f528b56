#include "comm/shared_memory/block.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/shared/comm/outside.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using namespace std::string_literals;
using testing::MatchesRegex;
using testing::StartsWith;

class Block : public testing::Test {
 protected:
  std::string bytes() const { return contents_of(file); }
  void overwrite(std::string_view header) const {
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << header;
  }

  const std::string file = shared_memory_file("block");
  scripted_user user;
  shared_memory_blok_type block;
  shared_memory_blok_type peer;
};

TEST_F(Block, StartsWithItsHeaderAndIsPrivateToItsUser) {
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 1000}));
  std::string header = bytes().substr(0, 128);
  std::ranges::replace(header, '\0', '/');
  EXPECT_THAT(header, MatchesRegex("0000/128/1000/0/" + std::to_string(getpid()) + "/1980( [0-9]+){6}/0//\x1A/+"));
  EXPECT_EQ(bytes().substr(128), "\x1A" + std::string(999, 0));
  EXPECT_GT(shmem_seconds_since_stamp(block), 40 * 365 * 86400.0);

  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write);
  shmem_close_block(block);
  EXPECT_FALSE(shmem_open_block(block, "block", {.must_exist = true}));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_THAT(user.messages, testing::IsEmpty());
}

TEST_F(Block, APeerTakesItsShapeFromTheHeaderAndReadsItsLines) {
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 30, .crlf = true, .timelog = true}));
  ASSERT_TRUE(shmem_open_block(peer, "block", {.info_size = 9999}));
  EXPECT_TRUE(peer.crlf && peer.info_size == 30 && shmem_end_of_data(peer));

  shmem_privatise(block);
  shmem_write_info_line(block, "AB");
  EXPECT_EQ(bytes().substr(128, 8), hex_bytes("41 42 0D 0A 1A 00 00 00"));
  shmem_write_info_line(block, "1\xC2\xBD \xC2");
  EXPECT_LT(shmem_seconds_since_stamp(peer), 3600);

  EXPECT_EQ(shmem_read_line(peer, shmem_region::header), "crlf");
  EXPECT_EQ(shmem_read_info_line(peer), "AB");
  EXPECT_FALSE(shmem_end_of_data(peer));
  EXPECT_EQ(shmem_read_info_line(peer), "1\xBD \xC2");
  EXPECT_TRUE(shmem_end_of_data(peer));
}

TEST_F(Block, NoLineIsWrittenOrReadOutsideItsRegion) {
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 6}));
  const shmem_hold hold(block);
  const std::string before = bytes();
  EXPECT_FALSE(shmem_write_info_line(block, "12345"));
  EXPECT_EQ(bytes(), before);
  EXPECT_TRUE(user.was_told("De informatiebloklocatie in SHMEM (block) valt buiten het informatieblok"));
  EXPECT_TRUE(shmem_write_info_line(block, "1234"));
  EXPECT_EQ(bytes().substr(128), "1234\0\x1A"s);

  ASSERT_TRUE(shmem_open_block(peer, "block", {}));
  std::ranges::fill(shmem_connect(peer, 2), 'x');
  EXPECT_EQ(shmem_read_info_line(peer), "12xxxx");
  EXPECT_EQ(user.messages.size(), 2);
  shmem_connect(peer, 0);
  EXPECT_TRUE(user.was_told("Het SHMEMblok is al connected"));
}

TEST_F(Block, AHeaderThatClaimsMoreThanThereIsIsRefused) {
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 100}));
  for (const char* header :
       {"crlf\n128\n101\n", "crlf\n-128\n100\n", "crlf\n128\n-1\n", "crlf\n2147483647\n2147483647\n"}) {
    overwrite(header);
    EXPECT_FALSE(shmem_open_block(peer, "block", {})) << header;
  }
  EXPECT_EQ(user.messages.size(), 4);
  overwrite("crlf\n128\n100\n0\n1\nno time\n");
  EXPECT_EQ(shmem_seconds_since_stamp(block), 1e20);
}

TEST_F(Block, EachHandleWatchesItsOwnWatchdogWhichWrapsAround) {
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 10, .crlf = true}));
  ASSERT_TRUE(shmem_open_block(peer, "another", {.info_size = 10}));
  overwrite("crlf\r\n128\r\n10\r\n268435454\r\n");
  const shmem_hold hold(block);
  for (const std::string counter : {"268435455", "0", "1"}) {
    shmem_update_watchdog(block);
    EXPECT_THAT(bytes(), StartsWith("crlf\r\n128\r\n10\r\n" + counter + "\r\n" + std::to_string(getpid()) + "\r\n"));
    EXPECT_TRUE(shmem_watchdog_changed(block));
    EXPECT_FALSE(shmem_watchdog_changed(peer));
    EXPECT_FALSE(shmem_watchdog_changed(block));
  }
  shmem_update_watchdog(peer);
  EXPECT_TRUE(user.was_told("niet geprivatiseerd"));
}

TEST_F(Block, AProcessKilledWithTheLockDoesNotBlockTheNext) {
  child_process holder([&] {
    std::getchar();
    shmem_open_block(peer, "block", {});
    shmem_privatise(peer);
    shmem_write_info_line(peer, "last words");
    say_ready_and_wait();
    return 0;
  });
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 100}));
  holder.write("\n");
  ASSERT_EQ(holder.read_line(), "ready");
  holder.send_signal(SIGKILL);
  for (int again = 0; again < 2; ++again) const shmem_hold hold(block);
  EXPECT_EQ(shmem_read_info_line(block), "last words");
  holder.wait();
}

TEST_F(Block, IsDumpedAsItIsOrInHexadecimal) {
  const temporary_folder folder;
  ASSERT_TRUE(shmem_open_block(block, "block", {.info_size = 2}));
  ASSERT_TRUE(shmem_dump_to_file(block, 10, folder / "raw") && shmem_dump_to_file(block, 16, folder / "hex"));
  EXPECT_EQ(contents_of(folder / "raw"), bytes());
  EXPECT_THAT(contents_of(folder / "hex"), MatchesRegex("303030300031323800[0-9A-F]{238}1A00"));
}

}  // namespace
}  // namespace sombrelk
