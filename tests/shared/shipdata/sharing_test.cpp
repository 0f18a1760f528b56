/*
 * Checks how programs share a list through a block of shared memory. A child process plays the
 * other program: it reads or writes with its own shared_list_state and stays alive while the test
 * goes on, so that the block stays in use. Files get fixed dates, because the date decides whether
 * the file or the shared copy is taken. A state is bound to a ship by its first read and stays so
 * until release_vrmfile_data.
 */
#include <cstdio>

#include "shipdata/deck_lines/detail/deck_line_file.hpp"
#include "shipdata/openings/openings_file.hpp"
#include "shipdata/requirements/detail/requirement_file.hpp"
#include "shipdata/requirements/detail/requirement_trees.hpp"
#include "shipdata/wind/detail/contours_file.hpp"
#include "shipdata/wind/detail/wind_data_file.hpp"
#include "tests/shared/shipdata/sample_lists.hpp"
#include "tests/shared/shipdata/ship_files.hpp"
#include "tests/support/child_process.hpp"

namespace sombrelk {
namespace {

class SharedList : public ship_files {
 protected:
  SharedList() { ruvoipc_set_sharing(true); }
  ~SharedList() override { ruvoipc_set_sharing(false); }

  /// Another program, which does `action` with a state of its own and stays until it is waited for.
  void start_other(const std::function<void(shared_list_state&)>& action) {
    other.emplace([&] {
      // Lives until the process ends, so the other program still takes part in the block while it
      // waits at getchar.
      shared_list_state its_state;
      action(its_state);
      std::puts("ready");
      // The output goes to the test and not to a terminal, so without a flush the line could stay
      // in the buffer while both sides wait.
      std::fflush(stdout);
      std::getchar();
      return 0;
    });
    // From here on the action is known to be complete.
    ASSERT_EQ(other->read_line(), "ready");
  }

  template <class List>
  void expect_from_other_program(const List& sample, auto read, auto write, auto payload) {
    List list;
    start_other([&](shared_list_state& its_state) {
      // The read comes first because it binds the state; writing to the block with an unbound
      // state is a program error. What is read into list here stays in the other process, so the
      // test can get the sample only through the block.
      read(ship, 0, its_state, list);
      write(sample, its_state, list_destination::shared_block);
    });
    EXPECT_TRUE(read(ship, 0, state, list));
    EXPECT_TRUE(payload(list) == payload(sample));
    // With nothing new in the block a read returns false. The count below shows that all these
    // reads together took one entry, next to that of the other program.
    for (int again = 1; again < 25; ++again) EXPECT_FALSE(read(ship, 0, state, list));
    EXPECT_EQ(ruvoipc_count_live_processes(state.block), 2);
    EXPECT_THAT(folder.names(), IsEmpty());
    release_vrmfile_data(state);
    EXPECT_EQ(other->wait(), 0);
  }

  /// Gives a file `count` blank openings, written on the given day.
  static void make_openings(const std::string& project, int count, int day) {
    make_file(project + ".ope", std::string(46 * count, '\0'));
    set_file_time(project + ".ope", *date_to_time_stamp(2020, 1, day));
  }

  std::optional<child_process> other;
  vrmfile_openingen_type openings;
};

TEST_F(SharedList, ASecondProgramGetsEachListFromTheBlockAndTakesOneEntry) {
  expect_from_other_program(sample_openings(), read_openings_file, write_openings_file, openings_payload);
  expect_from_other_program(sample_lines(), read_deckline_file, write_deckline_file, auxiliary_lines_payload);
  expect_from_other_program(sample_contours(), read_wind_contours, write_wind_contours, wind_contours_payload);
  expect_from_other_program(sample_wind_data(), read_wind_data, write_wind_data, wind_data_payload);
  expect_from_other_program(sample_requirements(), read_requirement_sets, write_requirement_sets,
                            requirement_sets_payload);
}

TEST_F(SharedList, TheFileIsReadOnlyWhenItIsNewerThanTheSharedCopy) {
  make_openings(ship, 1, 10);
  start_other([&](shared_list_state& its_state) { read_openings_file(ship, 0, its_state, openings); });
  make_openings(ship, 2, 10);
  // The file now has two openings but the same date, so the one opening in the block is still
  // taken. A day later the file wins.
  EXPECT_TRUE(read_openings_file(ship, 0, state, openings));
  EXPECT_EQ(openings.aantal_openingen, 1);
  make_openings(ship, 3, 11);
  EXPECT_TRUE(read_openings_file(ship, 0, state, openings));
  EXPECT_EQ(openings.aantal_openingen, 3);
  other->wait();
}

TEST_F(SharedList, AFailedReadPublishesNothingAndHoldsNobodyUp) {
  make_file(ship + ".ope", "damaged");
  start_other([&](shared_list_state& its_state) {
    recoverable_error_of([&] { read_openings_file(ship, 0, its_state, openings); });
  });
  // This date is later than that of the file. It must not make the read pass over the damaged file
  // as old.
  openings.creatietijd = *date_to_time_stamp(2021, 1, 1);  // left over from another ship
  set_file_time(ship + ".ope", *date_to_time_stamp(2020, 1, 1));
  EXPECT_NE(recoverable_error_of([&] { read_openings_file(ship, 0, state, openings); }), "no error");
  make_openings(ship, 2, 10);
  // The other program is still running after its failure, so this read would not get through if
  // that had kept the block locked.
  EXPECT_TRUE(read_openings_file(ship, 0, state, openings));
  EXPECT_EQ(openings.aantal_openingen, 2);
  other->wait();
}

TEST_F(SharedList, StaysWithItsShipUntilItIsReleased) {
  make_openings(ship, 1, 10);
  make_openings(folder / "tug", 2, 5);
  read_openings_file("&barge", 0, state, openings);
  // The state is still bound to the first ship, so asking for another gives no new list.
  EXPECT_FALSE(read_openings_file("&tug", 0, state, openings));
  release_vrmfile_data(state);
  EXPECT_NE(program_error_of([&] { write_openings_file(openings, state, list_destination::shared_block); }),
            "no error");
  // The file of this ship is five days older than the list in openings, which must not keep it
  // from being read after the release.
  EXPECT_TRUE(read_openings_file("&tug", 0, state, openings));
  EXPECT_EQ(openings.aantal_openingen, 2);
}

}  // namespace
}  // namespace sombrelk
