/*
 * Checks that a worker thread can show boxes while the GUI thread waits for that same worker to
 * finish.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/threads/waiting.hpp"
#include "base/user_port.hpp"
#include "tests/shared/ui/qt_driver.hpp"

namespace sombrelk {
namespace {

TEST(UserPortThreads, AWorkerShowsABoxWhileTheGuiThreadWaitsForIt) {
  ui_session();
  keep_answering_boxes();
  std::mutex lock;
  std::condition_variable change;
  int done = 0;
  bool answered_no = false;
  std::thread worker([&] {
    Y_message("A worker has a message", message_kind::error);
    answered_no = !Y_question("Go on?");
    const std::scoped_lock hold(lock);
    ++done;
    change.notify_all();
  });
  {
    std::unique_lock hold(lock);
    // The worker reaches ++done only after both boxes are answered, so a wait that did not serve
    // the port would never end.
    wait_serving_user_port(change, hold, [&] { return done == 1; });
  }
  worker.join();
  stop_answering_boxes();
  EXPECT_EQ(boxes_answered(), 2);
  EXPECT_TRUE(answered_no);
}

}  // namespace
}  // namespace sombrelk
