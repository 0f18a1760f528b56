/*
 * Examines the built library from outside, first by its list of exported symbols and then by
 * running a C program against it. Both tests start a child process and judge its output, so the
 * library and the program must be built before they run.
 */
#include <set>
#include <sstream>

#include "platform/process.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

using sombrelk::platform::run_process;

// The two sets must be equal, so a missing name fails as surely as an extra one. Adding or
// removing an exported function means changing the lists here.
TEST(SharedObject, ExportsItsElevenFunctionsAndTheDatabaseClassAndNothingElse) {
  std::set<std::string> expected;
  for (const char* function : {"init", "delete", "get_entry_count", "get_entry", "add_entry", "copy_entry",
                               "free_entry", "read_XML_file", "read_XML_data", "write_XML_data", "write_XML_file"}) {
    expected.insert(std::string("tessovex_") + function);
  }
  for (const char* member : {"LogDbUtil",
                             "~LogDbUtil",
                             "OpenDb",
                             "CloseDb",
                             "AddLogEntry",
                             "ReadLogEntriesFromDb",
                             "ReadLogEntryFromDb",
                             "WriteLogEntriesToDb",
                             "WriteLogEntryToDb",
                             "getListofLogEntryGUIDsinDB",
                             "getListofLogEntryGUIDsinDBForParts",
                             "getLogEntries",
                             "getNumberofLogEntriesinDB",
                             "getpartsGUIDs",
                             "FreeLogEntry",
                             "FreeLogEntryAttachment",
                             "DbName",
                             "LockFileName",
                             "GetEncodedFilename",
                             "decodeFileName",
                             "getListOfGuids",
                             "readEntryFromFile",
                             "readStringFromFile",
                             "writeEntryToFile",
                             "writeStringToFile"}) {
    expected.insert(std::string("tessovex::LogDbUtil::") + member);
  }

  // The options list the dynamic symbols that the library itself defines, with C++ names made
  // readable and without addresses.
  std::istringstream lines(run_process({"nm", "-DC", "--defined-only", "--just-symbols", LIBRARY_PATH}).output);
  std::set<std::string> exported;
  // Cutting at the first parenthesis or square bracket drops parameters and ABI tags, so overloads
  // and the several symbols of one constructor become a single name. C names have neither and stay
  // whole.
  for (std::string line; std::getline(lines, line);) exported.insert(line.substr(0, line.find_first_of("([")));
  EXPECT_EQ(exported, expected);
}

TEST(SharedObject, CarriesAnEntryThroughTextAndThroughAFileForAProgramInC) {
  const temporary_folder folder;
  // The program is silent when all goes well, so on a failure the comparison of the output shows
  // which condition broke. The accent in the file name checks that a path outside ASCII works too.
  const auto [status, output] = run_process({LOG_ROUND_TRIP_PATH, folder / "caf\u00E9.xml"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "");
  EXPECT_THAT(contents_of(folder / "caf\u00E9.xml"), testing::HasSubstr("\r\n    <username>Ren\u00E9</username>\r\n"));
}

}  // namespace
}  // namespace tessovex
