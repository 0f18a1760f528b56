/*
 * Exchanges numbered codes with a second program and checks the list in which received codes wait
 * until they are consumed or dropped. Both tests work on that one list, so each takes out what it
 * put in.
 */
#include "ui/detail/broadcast.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/user_port.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/child_process.hpp"

namespace sombrelk {
namespace {

/// Whether `code` arrives before a few seconds have passed; the arrival stays kept.
bool arrives(int code) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    // Pending events are served before each look, so a code that comes in during the wait can be
    // seen.
    ui_session().backend().dispatch_pending();
    if (Y_broadcast_code_received(code, false)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(Broadcast, TwoProgramsHearEachOtherAndThemselves) {
  ui_session();
  child_process peer({NOTICE_PEER_PATH});
  // Code 77 shows that the peer is running, so 78 is not sent before there is anyone to hear it.
  ASSERT_TRUE(arrives(77));
  EXPECT_TRUE(Y_broadcast_code_received(77, true));
  EXPECT_FALSE(Y_broadcast_code_received(77, true));  // consumed once
  Y_broadcast(78);
  EXPECT_EQ(peer.read_line(), "heard itself and the other");
  EXPECT_EQ(peer.wait(), 0);
  EXPECT_TRUE(arrives(78));  // the sender hears itself too
  Y_drop_broadcast_code(78);
}

TEST(Broadcast, KeepsFiftyDistinctCodesInArrivalOrder) {
  // The list is full after 50, and the newcomer gives way, not the oldest. The repeated 1 takes no
  // second place: consumed once below, it is gone.
  for (int code = 1; code <= 51; ++code) Y_remember_broadcast_code(code);
  Y_remember_broadcast_code(1);
  EXPECT_FALSE(Y_broadcast_code_kept(51, false));  // the 51st was dropped
  EXPECT_TRUE(Y_broadcast_code_kept(50, false));
  Y_drop_broadcast_code(50);
  Y_remember_broadcast_code(51);
  EXPECT_TRUE(Y_broadcast_code_kept(51, true));
  EXPECT_TRUE(Y_broadcast_code_kept(1, false));  // consume false keeps it
  EXPECT_TRUE(Y_broadcast_code_kept(1, true));
  EXPECT_FALSE(Y_broadcast_code_kept(1, true));
  for (int code = 2; code <= 49; ++code) Y_drop_broadcast_code(code);
}

}  // namespace
}  // namespace sombrelk
