#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {

/// Writes an ".xls" workbook with Python's xlwt, the way another program would make one: `sheets` is a Python
/// expression of a list of (sheet name, [(row, column, value), ...]) with rows and columns from 1.
inline platform::process_result make_workbook(const std::string& path, const std::string& sheets) {
  const std::string script =
      "import sys, xlwt\n"
      "book = xlwt.Workbook()\n"
      "for name, cells in " +
      sheets +
      ":\n"
      "    sheet = book.add_sheet(name)\n"
      "    for row, column, value in cells:\n"
      "        sheet.write(row - 1, column - 1, value)\n"
      "book.save(sys.argv[1])\n";
  return platform::run_process({"/usr/bin/python3", "-c", script, path});
}

inline bool have_xlwt() {
  return std::filesystem::exists("/usr/bin/python3") &&
         platform::run_process({"/usr/bin/python3", "-c", "import xlwt"}).status == 0;
}

/// A folder for the workbooks of a test, which skips when they cannot be made.
class WorkbookFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_xlwt()) GTEST_SKIP() << "python3-xlwt is not installed";
  }

  /// The workbook `name` in the folder, made from `sheets`.
  std::string workbook(const std::string& name, const std::string& sheets) {
    const std::string path = folder / name;
    const platform::process_result made = make_workbook(path, sheets);
    EXPECT_EQ(made.status, 0) << made.output;
    return path;
  }

  temporary_folder folder;
};

}  // namespace sombrelk
