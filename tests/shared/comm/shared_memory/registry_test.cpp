#include "comm/shared_memory/registry.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <list>

#include "base/project/project_name.hpp"
#include "tests/shared/comm/outside.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

const std::string path = "/ships/Barge.ope";
const std::string registry_name = "%ships%Barge.ope";

void publish(ruvoipc_shared_block_type& block, const std::string& data) {
  ruvoipc_publish(block, data.size(), [&](std::span<char> room) { std::ranges::copy(data, room.begin()); });
}

std::string news(ruvoipc_shared_block_type& block) {
  std::string data;
  return ruvoipc_read_if_changed(block, [&](std::string_view bytes) { data = bytes; }) ? data : "no change";
}

class Registry : public testing::Test {
 protected:
  Registry() { ruvoipc_set_sharing(true); }
  ~Registry() override { ruvoipc_set_sharing(false); }

  /// Another process, which attaches with `value`, does `action` and stays.
  child_process& other(std::int32_t value, const std::function<void(ruvoipc_shared_block_type&)>& action = {}) {
    auto& child = others.emplace_back([&] {
      ruvoipc_shared_block_type its_block;
      if (!ruvoipc_attach(its_block, path, value).registered) return 1;
      if (action) action(its_block);
      say_ready_and_wait();
      return 0;
    });
    EXPECT_EQ(child.read_line(), "ready");
    return child;
  }

  static void kill(child_process& child) {
    child.send_signal(SIGKILL);
    child.wait();
  }

  ruvoipc_shared_block_type block;
  std::list<child_process> others;
};

TEST_F(Registry, DoesNothingWhileSharingIsOff) {
  ruvoipc_set_sharing(false);
  const auto [registered, created] = ruvoipc_attach(block, path, 1);
  EXPECT_TRUE(!registered && created && !ruvoipc_enabled(block));
  ruvoipc_publish(block, 1, [](auto) { FAIL(); });
  EXPECT_EQ(news(block), "no change");
  EXPECT_EQ(ruvoipc_count_live_processes(block), 0);
}

TEST_F(Registry, LaysOutItsBlocksForOtherProgramsAndRemovesThem) {
  const auto first = other(7, [](auto& its) { ruvoipc_set_own_flag(its, true); }).id();
  set_project_name("/ships/any");
  const auto [registered, created] = ruvoipc_attach(block, "&Barge.ope", -3);
  set_project_name("");
  EXPECT_TRUE(registered && !created);

  publish(block, std::string(5000, 'a'));
  publish(block, std::string(9000, 'b'));
  byte_image control(256);
  control.put(0, 2).put(4, 9000).put(8, 16384).put(12, 2).put(16, first).put(20, 7).put(24, true);
  control.put(28, getpid()).put(32, -3);
  EXPECT_EQ(contents_of(shared_memory_file(registry_name)), control.bytes());
  EXPECT_EQ(contents_of(shared_memory_file(registry_name + "#16384")), std::string(9000, 'b') + std::string(7384, 0));

  publish(block, std::string(20000, 'c'));
  EXPECT_EQ(std::filesystem::file_size(shared_memory_file(registry_name + "#40000")), 40000);
  EXPECT_FALSE(exists(std::filesystem::path(shared_memory_file(registry_name + "#16384"))));

  others.front().wait();
  ruvoipc_detach(block);
  for (const char* suffix : {"", "#40000"})
    EXPECT_FALSE(exists(std::filesystem::path(shared_memory_file(registry_name + suffix))));
}

TEST_F(Registry, ANewcomerReadsTheLatestVersionOnceEvenAfterItsPublisherHasLeft) {
  auto& publisher = other(1, [](auto& its) {
    publish(its, "first");
    publish(its, "second");
  });
  ruvoipc_attach(block, path, 1);
  publisher.wait();
  EXPECT_EQ(recoverable_error_of([&] { ruvoipc_read_if_changed(block, [](auto) { throw recoverable_error("bad"); }); }),
            "bad");
  EXPECT_EQ(news(block), "second");
  EXPECT_EQ(news(block), "no change");
}

TEST_F(Registry, DataThatWentWithItsPublisherIsNotReadAsZeros) {
  ruvoipc_shared_block_type publisher;
  ruvoipc_attach(block, path, 1);
  ruvoipc_attach(publisher, path, 1);
  publish(publisher, "gone");
  ruvoipc_detach(publisher);
  EXPECT_EQ(news(block), "no change");
}

TEST_F(Registry, AttachingWaitsForTheLockWhichDiesWithItsHolder) {
  auto& holder = other(1, ruvoipc_lock);
  child_process newcomer([&] {
    std::puts(ruvoipc_attach(block, path, 1).registered ? "attached" : "refused");
    ruvoipc_detach(block);
    return 0;
  });
  EXPECT_EQ(newcomer.read_line(std::chrono::milliseconds(200)), std::nullopt);
  kill(holder);
  EXPECT_EQ(newcomer.read_line(), "attached");
  newcomer.wait();
  ruvoipc_attach(block, path, 1);  // to be its last user: the newcomer may have left before the holder was quite dead
}

TEST_F(Registry, CountsTheLivingAndComparesWithTheFlagged) {
  const auto flag = [](auto& its) { ruvoipc_set_own_flag(its, true); };
  auto& lower = other(4, flag);
  other(5);
  auto& higher = other(6, flag);
  for (int again = 0; again < 25; ++again) ASSERT_TRUE(ruvoipc_attach(block, path, 5).registered);
  EXPECT_EQ(ruvoipc_count_live_processes(block), 4);
  EXPECT_EQ(ruvoipc_compare_with_others(block), (ruvoipc_comparison{.other_higher = true, .other_lower = true}));

  kill(lower);
  EXPECT_EQ(ruvoipc_count_live_processes(block), 3);
  EXPECT_EQ(ruvoipc_compare_with_others(block), ruvoipc_comparison{.other_higher = true});
  ruvoipc_attach(block, path, 6);
  EXPECT_EQ(ruvoipc_compare_with_others(block), ruvoipc_comparison{.same = true});
  kill(higher);
  EXPECT_EQ(ruvoipc_count_live_processes(block), 2);
}

TEST_F(Registry, HasRoomForTwentyAndTellsNamesApartByCase) {
  const std::string long_path = "/" + std::string(1000, 'a');
  std::vector<ruvoipc_shared_block_type> blocks(20);
  for (auto& each : blocks) EXPECT_TRUE(ruvoipc_attach(each, long_path + "b", 0).registered);
  EXPECT_FALSE(ruvoipc_attach(block, long_path + "b", 0).registered);
  const auto [registered, created] = ruvoipc_attach(block, long_path + "B", 0);
  EXPECT_TRUE(registered && created);
}

TEST_F(Registry, ARelativeNameStandsForTheFileInTheCurrentFolder) {
  ruvoipc_shared_block_type by_full_path;
  ASSERT_TRUE(ruvoipc_attach(block, "Barge.ope", 1).created);
  EXPECT_FALSE(ruvoipc_attach(by_full_path, (std::filesystem::current_path() / "Barge.ope").string(), 1).created);
}

TEST_F(Registry, WhatAKilledProcessLeftBehindCountsAsAbsent) {
  kill(other(1));
  EXPECT_TRUE(ruvoipc_attach(block, path, 1).created);
  EXPECT_EQ(number_at<std::int32_t>(contents_of(shared_memory_file(registry_name)), 12), 1);
}

}  // namespace
}  // namespace sombrelk
