// What a save of the layout leaves when the process is killed at any call that changes a file, or when any one of
// those calls fails: the old files or the new ones, each set whole, and a failure told exactly when the old stay.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "layout/files/detail/layout_file_names.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/piping/detail/model.hpp"
#include "platform/files/io_faults.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

// The plan of the process that saves: which call of the save fails, or ends it.
std::atomic<int> calls_made = 0;
int call_at_fault = 0;
int second_call_at_fault = 0;  ///< which fails as well, 0 for none
bool killed_at_fault = false;

std::string failed_on;

int planned_fault(platform::io_call /*call*/, std::string_view name) {
  const int call = ++calls_made;
  if (call != call_at_fault && call != second_call_at_fault) return 0;
  if (killed_at_fault) std::raise(SIGKILL);
  failed_on = name;
  return EIO;
}

constexpr int saved = 0;
constexpr int not_saved_and_told = 1;
constexpr int killed = 128 + SIGKILL;

/// The layout project file, the piping file and the removed-plane file as they stand; none for a file that is not
/// there.
using file_set = std::map<std::string, std::optional<std::string>>;

FV_removed_physical_plane_type removed_plane(std::uint32_t number) {
  FV_removed_physical_plane_type removed;
  removed.GUID.data1 = number;
  return removed;
}

piping_data one_system(const char* name) {
  piping_data data;
  data.systems.emplace_back().name = name;
  return data;
}

class LayoutSaveFaults : public LayoutModel, public testing::WithParamInterface<const char*> {
 protected:
  ~LayoutSaveFaults() override {
    install_piping_data({});
    refused_layout_file.clear();
  }

  file_set on_disk() const {
    file_set files;
    for (const char* extension : {".lo1", ".lo9", ".lo4"}) {
      const std::string name = project + extension;
      files[extension] = fs::exists(name) ? std::optional(contents_of(name)) : std::nullopt;
    }
    return files;
  }

  void put_back(const file_set& files) const {
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
    for (const auto& [extension, bytes] : files)
      if (bytes) make_file(project + extension, *bytes);
  }

  /// What a save tells when call `at` of it goes wrong (0: none), in a process of its own: `saved`,
  /// `not_saved_and_told`, `killed`, or 2 for anything else.
  int save(int at, bool kill, int second_at = 0) {
    child_process child([&] {
      calls_made = 0;
      call_at_fault = at;
      second_call_at_fault = second_at;
      killed_at_fault = kill;
      platform::set_io_fault_hook(planned_fault);
      const layout_save_status status = write_layout_file(false);
      platform::set_io_fault_hook(nullptr);
      // The openings file is written on its own, before the set, and a failure there is told on its own.
      const bool told_of_the_openings = failed_on.find(".ope") != std::string::npos;
      if (status.written && status.failure.empty() && (user.messages.empty() || told_of_the_openings)) return saved;
      if (!status.written && !status.failure.empty() && !user.messages.empty()) return not_saved_and_told;
      return 2;
    });
    return child.wait();
  }

  /// Whether the next run of the program opens the layout without a word.
  bool opens_quietly() {
    child_process child([&] {
      clear_layout_model();
      const layout_read_status status = open_layout_project({});
      for (const auto& message : user.messages) std::printf("told: %s\n", message.text.c_str());
      return status == layout_read_status::read && user.messages.empty() ? 0 : 1;
    });
    while (const auto line = child.read_line()) ADD_FAILURE() << *line;
    return child.wait() == 0;
  }

  /// The record of the set and the old files, which no save leaves once it is done or undone.
  std::vector<std::string> traces_of_a_commit() const {
    const std::string record = fs::path(layout_commit_record_name()).filename();
    std::vector<std::string> traces;
    for (const std::string& name : folder.names())
      if (name == record || name.ends_with(".old")) traces.push_back(name);
    return traces;
  }

  /// Saves the old files, and in a process of its own the new ones, which it takes back.
  void make_old_and_new_files() {
    organisation.emplace("RUVO_ORGANISATION", GetParam());
    // A partner saves the removed planes as a developer does; whether the process is a developer's is decided once.
    const bool developer = std::string_view(GetParam()) == "partner";
    box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
    current_piping() = one_system("Bilge");
    FV_removed_physical_planes = {removed_plane(1)};
    ASSERT_TRUE(write_layout_file(false).written);
    user.messages.clear();  // that the piping file is experimental, told once
    if (!developer) make_file(project + ".lo4", "a file that only developers' saves touch");
    old_files = on_disk();

    // The new files: another compartment, and other piping, or for the developer none, so that the piping file goes.
    box_compartment(vector_make(10, 0, 0), vector_make(20, 5, 4));
    current_piping() = developer ? piping_data() : one_system("Ballast");
    FV_removed_physical_planes.push_back(removed_plane(2));
    ASSERT_EQ(save(0, false), saved);
    new_files = on_disk();
    ASSERT_FALSE(new_files.at(".lo1") == old_files.at(".lo1"));
    ASSERT_FALSE(new_files.at(".lo9") == old_files.at(".lo9"));
    ASSERT_EQ(new_files.at(".lo9").has_value(), !developer);
    ASSERT_EQ(new_files.at(".lo4") == old_files.at(".lo4"), !developer);
  }

  /// How many calls a save makes that the hook sees.
  int calls_made_by_a_save() {
    put_back(old_files);
    child_process child([&] {
      calls_made = 0;
      call_at_fault = 0;
      platform::set_io_fault_hook(planned_fault);
      write_layout_file(false);
      return calls_made.load();
    });
    return child.wait();
  }

  std::optional<scoped_variable> organisation;
  file_set old_files;
  file_set new_files;
  temporary_folder folder;
  std::string project = folder / "Tern";
  scoped_project current{project};
  scripted_user user;
};

TEST_P(LayoutSaveFaults, LeaveTheOldFilesOrTheNewOnesAndTellWhichCorrectly) {
  make_old_and_new_files();
  int calls = 0;
  int completed_by_the_opening = 0;
  int old_kept = 0;
  for (int at = 1;; ++at) {
    put_back(old_files);
    const int outcome = save(at, true);
    if (outcome != killed) {
      ASSERT_EQ(outcome, saved) << "a save of " << at - 1 << " calls";
      calls = at - 1;
      break;
    }
    completed_by_the_opening += traces_of_a_commit().empty() ? 0 : 1;
    EXPECT_TRUE(opens_quietly()) << "killed at call " << at;
    const file_set left = on_disk();
    EXPECT_TRUE(left == old_files || left == new_files) << "killed at call " << at;
    old_kept += left == old_files ? 1 : 0;
    EXPECT_EQ(traces_of_a_commit(), std::vector<std::string>{}) << "killed at call " << at;
  }
  EXPECT_GT(completed_by_the_opening, 0);
  EXPECT_GT(old_kept, 0);

  int failures_told = 0;
  for (int at = 1; at <= calls; ++at) {
    put_back(old_files);
    const int outcome = save(at, false);
    const file_set left = on_disk();
    if (outcome == saved) {
      EXPECT_TRUE(left == new_files) << "saved, with call " << at << " failing";
    } else {
      ASSERT_EQ(outcome, not_saved_and_told) << "call " << at << " failing";
      EXPECT_TRUE(left == old_files) << "not saved, with call " << at << " failing";
      EXPECT_EQ(traces_of_a_commit(), std::vector<std::string>{}) << "call " << at << " failing";
      ++failures_told;
    }
    EXPECT_TRUE(opens_quietly()) << "call " << at << " failing";
    EXPECT_TRUE(on_disk() == left) << "call " << at << " failing";
  }
  EXPECT_GT(failures_told, calls / 2);
  RecordProperty("calls", calls);
}

TEST_P(LayoutSaveFaults, LeaveTheOldFilesOrTheNewOnesForTheNextOpeningWhenTwoCallsFail) {
  make_old_and_new_files();
  const int calls = calls_made_by_a_save();
  ASSERT_GT(calls, 10);
  for (int first = 1; first <= calls; ++first) {
    for (int second = first + 1; second <= calls; ++second) {
      put_back(old_files);
      const int outcome = save(first, false, second);
      const file_set left = on_disk();
      EXPECT_TRUE(outcome == saved || outcome == not_saved_and_told) << "calls " << first << " and " << second;
      if (outcome == saved) {
        EXPECT_TRUE(left == new_files) << "calls " << first << " and " << second;
      }
      EXPECT_TRUE(opens_quietly()) << "calls " << first << " and " << second;
      EXPECT_TRUE(on_disk() == old_files || on_disk() == new_files) << "calls " << first << " and " << second;
    }
  }
}

int every_rename_fails(platform::io_call call, std::string_view /*name*/) {
  return call == platform::io_call::rename ? EACCES : 0;
}

TEST_P(LayoutSaveFaults, AnOpeningThatCannotCompleteAKilledSaveReadsNothingAndKeepsTheFiles) {
  make_old_and_new_files();
  int at = 1;
  for (; traces_of_a_commit().empty(); ++at) {
    put_back(old_files);
    ASSERT_EQ(save(at, true), killed) << "no call left the record";
  }
  const file_set killed_with_the_record = on_disk();
  ASSERT_FALSE(killed_with_the_record == new_files);

  platform::set_io_fault_hook(every_rename_fails);
  EXPECT_EQ(open_layout_project({}), layout_read_status::damaged);
  EXPECT_TRUE(user.was_told("was interrupted and could not be completed"));
  EXPECT_FALSE(write_layout_file(false).written) << "the user keeps the layout";
  platform::set_io_fault_hook(nullptr);
  EXPECT_TRUE(on_disk() == killed_with_the_record);
  EXPECT_FALSE(traces_of_a_commit().empty());

  user.messages.clear();
  EXPECT_TRUE(opens_quietly());
  EXPECT_TRUE(on_disk() == new_files);
}

INSTANTIATE_TEST_SUITE_P(ByAUserAndAPartner, LayoutSaveFaults, testing::Values("user", "partner"));

}  // namespace
}  // namespace sombrelk
