#include "base/files/file_set.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

/// A name as a record holds it: a blank, its length in bytes, a colon and the name.
std::string named(const std::string& name) { return " " + std::to_string(name.size()) + ":" + name; }

class FileSet : public testing::Test {
 protected:
  FileSet() {
    make_file(chart, "old chart");
    make_file(new_chart, "new chart");
    make_file(log, "old log");
  }

  /// The record of a set whose chart is replaced and whose log goes, as a commit that was killed leaves it.
  std::string record_text() const {
    return "file set 1\nreplace" + named(chart) + named(new_chart) + named(old_chart) + "\nremove" + named(log) +
           named(old_log) + "\nend\n";
  }

  temporary_folder folder;
  std::string chart = folder / "ship.chart";
  std::string new_chart = folder / ".ship.chart.ruv0000ABCD.tmp";
  std::string old_chart = folder / ".ship.chart.1234ABCD.old";
  std::string log = folder / "ship log";
  std::string old_log = folder / ".ship log.1234ABCD.old";
  std::string record = folder / ".ship.commit";
};

TEST_F(FileSet, ARecordThatStandsIsCompletedFromWhereverTheCommitWasKilled) {
  // Before the renames began; with the chart set aside; with the chart in place and the log set aside.
  const auto before = [] {};
  const auto chart_set_aside = [&] { fs::rename(chart, old_chart); };
  const auto log_set_aside = [&] {
    fs::rename(chart, old_chart);
    fs::rename(new_chart, chart);
    fs::rename(log, old_log);
  };
  for (const std::function<void()>& killed_after :
       {std::function<void()>(before), std::function<void()>(chart_set_aside), std::function<void()>(log_set_aside)}) {
    make_file(chart, "old chart");
    make_file(new_chart, "new chart");
    make_file(log, "old log");
    killed_after();
    make_file(record, record_text());
    EXPECT_TRUE(finish_file_set(record));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"ship.chart"});
    EXPECT_EQ(contents_of(chart), "new chart");
    EXPECT_FALSE(finish_file_set(record)) << "the record is gone";
    fs::remove(chart);
  }
}

TEST_F(FileSet, AnIncompleteRecordIsTakenBackAndTheOldFilesStay) {
  const std::string whole = record_text();
  for (const std::size_t cut : {whole.size() - 1, whole.size() - 4, whole.find("\nremove") + 3, std::size_t{3}}) {
    make_file(new_chart, "new chart");
    make_file(record, whole.substr(0, cut));
    EXPECT_TRUE(finish_file_set(record)) << cut;
    EXPECT_FALSE(fs::exists(record)) << cut;
    EXPECT_EQ(fs::exists(new_chart), cut < whole.find("\nremove")) << "once named, the new file goes: " << cut;
    EXPECT_EQ(contents_of(chart), "old chart") << cut;
    EXPECT_EQ(contents_of(log), "old log") << cut;
  }
}

TEST_F(FileSet, ACommitReplacesAndRemovesTogetherAndLeavesNoTrace) {
  fs::remove(new_chart);
  file_set_replacement set(record);
  set.replace(chart).write("new chart");
  set.remove(log);
  set.replace(folder / "ship.notes").write("notes");
  set.commit();
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"ship.chart", "ship.notes"}));
  EXPECT_EQ(contents_of(chart), "new chart");
  EXPECT_EQ(contents_of(folder / "ship.notes"), "notes");
}

}  // namespace
}  // namespace sombrelk
