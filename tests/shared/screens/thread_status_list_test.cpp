// The list that follows the threads of a calculation.

#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/program/stop_flag.hpp"
#include "base/threads/background_jobs.hpp"
#include "screens/table/table_runner.hpp"
#include "screens/threads/thread_status_list.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using namespace testing;
using enum thread_status;

// The tests put rows into the list's thread table and then call tick and refresh by hand, or run
// the list on the real table screen until it ends by itself. A tick moves the elapsed seconds on,
// and a refresh decides whether the list may close. The calculation writes to the same table from
// its own thread, so both sides hold the table's lock while they change it. The stop flag belongs
// to the whole program and has to be cleared around each test.
const thread_status_list_texts texts{"Damage cases", "Cases calculated: ", "Damage case"};

/// Four threads: one just begun, one calculating, one waiting for the others and one finished.
void fill(thread_status_table_type& table) {
  // Held only while the rows are written, so it is free again before a test calls the list.
  const std::lock_guard hold(table.lock);
  // With 3 of 5 done there is work left, so a filled list does not count as finished.
  table.total = 5;
  table.done = 3;
  table.row_count = 4;
  const thread_status states[] = {started, calculating, waiting, finished};
  for (int row = 1; row <= 4; ++row) {
    table.rows[row].status = states[row - 1];
    table.rows[row].description = "Case " + std::to_string(row);
    table.rows[row].start_time_text = "10:0" + std::to_string(row) + ":00";
  }
}

class ThreadStatusList : public Test {
 protected:
  ThreadStatusList() { Y_set_stop_calculation(false); }
  // Clears the flag again even when a test ends early, so that a stop set in one test does not end
  // the list of the next.
  ~ThreadStatusList() override { Y_set_stop_calculation(false); }

  const qt_backend_session& session = ui_session();
  scripted_user user;
  scripted_table requests;
};

TEST_F(ThreadStatusList, EachTickAddsASecondToTheRowsThatCalculate) {
  thread_status_list follower(texts);
  // A list with a start function is a starter, one without is a follower. This function does
  // nothing, because the rows are filled by hand.
  thread_status_list starter(
      texts, [](thread_status_table_type&) {}, "Progress");
  for (auto* list : {&follower, &starter}) fill(list->table());
  follower.tick(requests);
  starter.tick(requests);
  EXPECT_EQ(requests.redraws, 2);

  // The started row calculates from the first tick; only the follower counts a waiting thread as busy.
  EXPECT_EQ(follower.table().rows[1].status, calculating);
  EXPECT_EQ(column_texts(follower, 4), (std::vector<std::string>{"1", "1", "1", "-"}));
  EXPECT_EQ(column_texts(starter, 4), (std::vector<std::string>{"1", "1", "-", "-"}));
  follower.tick(requests);
  EXPECT_EQ(column_texts(follower, 4), (std::vector<std::string>{"2", "2", "2", "-"}));

  EXPECT_EQ(column_texts(follower, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
  // The fourth row still has its description and start time in the table; the list shows dashes
  // because the thread has finished.
  EXPECT_EQ(column_texts(follower, 2), (std::vector<std::string>{"Case 1", "Case 2", "Case 3", "-"}));
  EXPECT_EQ(column_texts(follower, 3), (std::vector<std::string>{"10:01:00", "10:02:00", "10:03:00", "-"}));
  EXPECT_EQ(column_texts(follower, 5), (std::vector<std::string>{"Calculating", "Calculating", "Waiting", "Finished"}));
  EXPECT_EQ(column_texts(starter, 5), (std::vector<std::string>{"Calculating", "Calculating", "-", "Finished"}));

  EXPECT_EQ(follower.heading(2)->text, "Damage case");
  EXPECT_EQ(follower.heading(4)->text, "Elapsed time (sec)");
  EXPECT_FALSE(follower.heading(0));
  EXPECT_FALSE(follower.heading(6));
  EXPECT_THAT(follower.hint(1, 1), HasSubstr("'Stop calculation'"));
  EXPECT_EQ(starter.hint(1, 1), "");

  EXPECT_THAT(program_error_of([&] { follower.cell(51, 1); }), HasSubstr("A thread status row outside 1 to 50"));

  // A finished row forgets its time.
  follower.table().rows[2].status = finished;
  // Row 2 had reached 2 seconds. The tick after it finishes sets that to 0 and does not just stop
  // counting.
  follower.tick(requests);
  EXPECT_EQ(follower.elapsed_seconds(2), 0);
}

TEST_F(ThreadStatusList, EndsWhenAllWorkIsDoneOrAfterAStopWhenEveryThreadHasFinished) {
  thread_status_list follower(texts);
  fill(follower.table());
  follower.refresh(requests);
  EXPECT_EQ(follower.title_lines(), (std::vector<std::string>{"Damage cases", "Cases calculated: 3 / 5"}));
  EXPECT_FALSE(follower.finished());
  EXPECT_FALSE(follower.may_leave());

  Y_set_stop_calculation(true);
  follower.refresh(requests);
  EXPECT_FALSE(requests.left) << "threads still run";
  // Only 3 of the 5 cases are done, but after a stop it is the threads that count. Once no row is
  // running any more, the list closes.
  for (int row = 1; row <= 4; ++row) follower.table().rows[row].status = finished;
  follower.refresh(requests);
  EXPECT_TRUE(requests.left) << "stopped before all work was done";
  EXPECT_TRUE(follower.may_leave());

  Y_set_stop_calculation(false);
  thread_status_list other(texts);
  fill(other.table());
  for (int row = 1; row <= 4; ++row) other.table().rows[row].status = finished;
  // The first scripted table has already been told to leave, so the second list needs one of its
  // own.
  scripted_table second;
  other.refresh(second);
  EXPECT_FALSE(second.left) << "without a stop, the work items count";
  other.table().done = 5;
  other.refresh(second);
  EXPECT_TRUE(second.left);
}

TEST_F(ThreadStatusList, TheStarterRunsTheCalculationUntilItsWorkIsDone) {
  // Set on the test's thread and read on the background one, hence atomic.
  std::atomic<bool> may_finish = false;
  thread_status_list list(
      texts,
      [&](thread_status_table_type& table) {
        table.total = 2;
        table.row_count = 1;
        table.rows[1].status = started;
        table.job = start_background_job(
            [&] {
              while (!may_finish) std::this_thread::sleep_for(std::chrono::milliseconds(5));
              // The count and the status change under one lock, so the list cannot see all work
              // done while the row still runs.
              const std::lock_guard hold(table.lock);
              table.done = 2;
              table.rows[1].status = finished;
            },
            0);
      },
      "Calculating the damage cases");
  // Queued before the list is run, because that call returns only when the list has ended. The
  // delay keeps the job busy while the list is on the screen.
  soon([&] { may_finish = true; }, 200);
  run_table_screen_in_window(list, "Threads", 90, 10);
  EXPECT_TRUE(list.finished());
  ASSERT_THAT(user.progress_bars, SizeIs(1));
  EXPECT_EQ(user.progress_bars[0].caption, "Calculating the damage cases");
  EXPECT_EQ(user.progress_bars[0].total, 2);
  EXPECT_EQ(user.progress_bars[0].position, 2);
  EXPECT_FALSE(user.progress_bars[0].open) << "closed with the list";
  EXPECT_EQ(list.title_lines()[1], "Cases calculated: 2 / 2");
}

TEST(Screenshot, ThreadStatusList) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // The null test has to come first: a string_view cannot be made from a null pointer.
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path pictures(screenshot_folder());
  std::filesystem::create_directories(pictures);
  Y_set_stop_calculation(false);
  ui_session();
  thread_status_list list(texts);
  fill(list.table());
  // Not the gallery's name for this screen: the gallery's test may be writing that picture meanwhile.
  const auto picture = (pictures / "thread_status_list_calculating.png").string();
  bool saved = false;
  soon(
      [&] {
        saved = ui_session().backend().save_screenshot(Y_active_hwnd(), picture);
        const std::lock_guard hold(list.table().lock);
        // Comes after the picture, since this is what ends the list: all work counts as done,
        // although some rows are still calculating.
        list.table().done = list.table().total;
      },
      1500);
  run_table_screen_in_window(list, "Damage cases", 90, 10);
  EXPECT_TRUE(saved);
  // An image that cannot be read has width 0, so this also checks that the file exists and holds a
  // picture.
  EXPECT_GT(QImage(QString::fromStdString(picture)).width(), 300);
}

}  // namespace
}  // namespace sombrelk
