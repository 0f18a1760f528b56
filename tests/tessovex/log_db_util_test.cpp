/*
 * Tests the log database at three levels: the bytes of one entry, the list of entries in memory,
 * and the file that stores entries as streams beside an index named Guids.dat. A LogDbUtil holds
 * its file exclusively while open, so tests close it or let a temporary end before anything else
 * opens the same block. Entries read back own their memory and are given to FreeLogEntry. Several
 * tests compare the whole file or folder to show that a failed or killed write leaves nothing half
 * done.
 */
#include "tessovex/log_db_util.hpp"

#include <filesystem>
#include <thread>

#include "platform/process.hpp"
#include "tessovex/log_entry.hpp"
#include "tessovex/storage/css_file.hpp"
#include "tests/support/child_process.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

using sombrelk::platform::run_process;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int block = 2147483390;  // needs no block list
const std::string sample_stream = "0938ljo3ff16ls1jka8o13nsras9";

// Brings these members of the base into public reach, so that the tests can call them directly.
struct open_database : LogDbUtil {
  using LogDbUtil::decodeFileName, LogDbUtil::GetEncodedFilename, LogDbUtil::LockFileName;
  using LogDbUtil::readEntryFromFile, LogDbUtil::readStringFromFile, LogDbUtil::writeStringToFile;
};

// The number fills the first 32 bits of the id and the rest stays zero. The title is only borrowed
// from the caller.
log_entry_t titled(uint32_t id, const char16_t* title) { return {.id = {id}, .title = text_field(title)}; }

std::vector<std::u16string> stored_titles(LogDbUtil& database) {
  EXPECT_TRUE(database.ReadLogEntriesFromDb());
  std::vector<std::u16string> titles;
  for (log_entry_t& entry : database.getLogEntries()) {
    // The title must be copied into a string before the next line releases the entry.
    titles.push_back(entry.title);
    LogDbUtil::FreeLogEntry(entry);
  }
  return titles;
}

/// The stream of the entry in `AnotherProgramReadsIt`.
std::string sample_bytes() {
  // Numbers are little-endian. A text is its length in UTF-8 bytes followed by those bytes without
  // a terminator, so one accented letter becomes 02 00 00 00 C3 A9, and the null organization is a
  // length of zero.
  return hex_bytes(
      "78 56 34 12 BC 9A F0 DE 01 23 45 67 89 AB CD EF "              // id
      "02 00 00 00 C3 A9 00 00 00 00 "                                // username, organization
      "07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "              // app_id
      "01 00 00 00 54 FE FF FF FF FF FF FF FF 02 00 00 00 48 69 "     // title, date, text
      "01 00 00 00 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // parts
      "01 00 00 00 05 00 00 00 02 00 00 00 01 00 00 00 6E 00 FF");    // attachments
}

ole_stream stream_of(std::string bytes) { return ole_stream(std::make_shared<stream_contents>(std::move(bytes))); }

class LogDatabase : public testing::Test {
 protected:
  LogDatabase() { std::filesystem::create_directory(folder / "a"); }

  // The database must be closed when this is called, as the file is opened again here. The change
  // is stored when the local storage closes at the end. A failed assertion leaves only this
  // helper, not the test.
  void overwrite_index(size_t offset, std::string_view bytes) {
    CSSFile storage;
    ole_stream index;
    ASSERT_TRUE(storage.Open(file, STGM_READWRITE) && storage.OpenStream(u"Guids.dat", index, STGM_READWRITE));
    index.skip(offset);
    index.write(bytes);
  }

  const temporary_folder folder;
  // The variable must be set before a test creates its first LogDbUtil, since the path of the
  // database is derived from it.
  const host_variable databases{"qztdb", folder.path()};
  const std::string file = folder / "a/db0x2147483390";
};

TEST_F(LogDatabase, AnotherProgramReadsIt) {
  tessovex_guid part{9};
  uint8_t bytes[] = {0x00, 0xFF};
  log_attachment_t attachment{5, 2, text_field(u"n"), bytes};
  // The temporary closes the database at the end of this statement, before the other program opens
  // the file.
  ASSERT_TRUE(LogDbUtil(block).WriteLogEntryToDb({sample_id,
                                                  text_field(u"\u00E9"),
                                                  nullptr,
                                                  text_field(u"T"),
                                                  {7},
                                                  -2,
                                                  text_field(u"Hi"),
                                                  1,
                                                  &part,
                                                  1,
                                                  &attachment}));

  EXPECT_THAT(run_process({"7z", "l", file}).output, testing::AllOf(HasSubstr(sample_stream), HasSubstr("2 files")));
  EXPECT_EQ(run_process({"7z", "e", "-so", file, sample_stream}).output, sample_bytes());
  // The index is a count followed by the names, each with a closing null: 4 + 28 + 1 = 33 bytes
  // for one entry.
  EXPECT_EQ(run_process({"7z", "e", "-so", file, "Guids.dat"}).output, hex_bytes("01 00 00 00") + sample_stream + '\0');
}

TEST(EntryStream, IsReadWholeOrNotAtAll) {
  const std::string bytes = sample_bytes();
  ole_stream stream = stream_of(bytes);
  log_entry_t entry;
  ASSERT_TRUE(open_database::readEntryFromFile(entry, stream));
  EXPECT_THAT((std::vector<std::u16string>{entry.username, entry.organization, entry.title, entry.text,
                                           entry.attachments->name}),
              ElementsAre(u"\u00E9", u"", u"T", u"Hi", u"n"));
  EXPECT_THAT((std::vector{entry.id, entry.app_id, *entry.parts}),
              ElementsAre(sample_id, tessovex_guid{7}, tessovex_guid{9}));
  EXPECT_EQ(std::pair(entry.date, entry.attachments->type), std::pair(int64_t{-2}, 5));
  EXPECT_EQ(bytes_of(*entry.attachments), hex_bytes("00 FF"));
  LogDbUtil::FreeLogEntry(entry);

  // The sample has 100 bytes, and each shorter piece of it must be refused, wherever the cut
  // falls.
  for (size_t length = 0; length < bytes.size(); ++length) {
    stream = stream_of(bytes.substr(0, length));
    EXPECT_FALSE(open_database::readEntryFromFile(entry, stream)) << length;
  }
  // These offsets hold the length of the username, the number of parts, the number of attachments,
  // the size of the attachment and the length of its name. Each in turn claims far more than the
  // stream has.
  for (const size_t count_at : {16, 61, 81, 89, 93}) {
    stream = stream_of(byte_image(bytes.size()).put_bytes(0, bytes).put(count_at, UINT32_MAX).bytes());
    EXPECT_FALSE(open_database::readEntryFromFile(entry, stream)) << count_at;
  }
}

TEST(EntryStream, ANullStringComesBackEmpty) {
  ole_stream stream;
  open_database::writeStringToFile(nullptr, stream);
  stream.rewind();
  EXPECT_EQ(stream.unread(), hex_bytes("00 00 00 00"));
  char16_t* text = nullptr;
  // The text comes back as an allocated empty string, not as null, and the caller releases it with
  // free.
  ASSERT_TRUE(open_database::readStringFromFile(text, stream));
  EXPECT_EQ(*text, 0);
  EXPECT_FALSE(open_database::readStringFromFile(text, stream));
  std::free(text);
}

TEST(EntryStream, IsNamedByTheIdInBase32) {
  // Each 32-bit word takes seven digits, highest first, so four words give 28 characters. In the
  // sample, 0938ljo is 0x12345678.
  EXPECT_EQ(open_database::GetEncodedFilename({1}), "0000001" + std::string(21, '0'));
  EXPECT_EQ(open_database::decodeFileName(sample_stream), sample_id);
  // Seven digits carry 35 bits and the upper three are dropped. The dash ends the second word at 1
  // though it still spans seven characters, so the A belongs to the third word and gives 10. What
  // is absent counts as zero.
  EXPECT_EQ(open_database::decodeFileName("VVVVVVV00001-9A"), (tessovex_guid{UINT32_MAX, 1, 0, {10}}));
}

TEST_F(LogDatabase, AWriteReplacesTheEntryWithItsIdAndKeepsTheOthers) {
  LogDbUtil database(block);
  EXPECT_EQ(printed_by([&] { EXPECT_THAT(stored_titles(database), ElementsAre()); }),
            "CSSFile::OpenStream: Guids.dat not available in " + file + " \n");
  for (const auto& entry : {titled(3, u"a long one"), titled(1, u"kept"), titled(3, u"short")}) {
    EXPECT_TRUE(database.WriteLogEntryToDb(entry));
  }
  std::vector<tessovex_guid> ids;
  database.getListofLogEntryGUIDsinDB(ids);
  // The two results differ: after three writes with two ids the list has three items, while the
  // count of entries is 2.
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(database.getNumberofLogEntriesinDB(), 2);
  // The second write of id 3 takes the place of the first, so it still comes before id 1.
  EXPECT_THAT(stored_titles(database), ElementsAre(u"short", u"kept"));
  database.CloseDb();

  // Entries can be collected without a database. Storing them fails until one is opened, and
  // opening keeps the list.
  LogDbUtil later(LogDbUtil::no_block);
  for (const auto& entry : {titled(2, u"draft"), titled(3, u"third"), titled(2, u"new")}) later.AddLogEntry(&entry);
  EXPECT_FALSE(later.WriteLogEntriesToDb());
  EXPECT_TRUE(later.OpenDb(block) && later.WriteLogEntriesToDb());
  // Ids 3 and 1 keep their places in the file and id 2 is appended. Of its two versions the later
  // one wins.
  EXPECT_THAT(stored_titles(later), ElementsAre(u"third", u"kept", u"new"));
  log_entry_t missing;
  EXPECT_FALSE(later.ReadLogEntryFromDb(&sample_id, missing) || later.ReadLogEntryFromDb(nullptr, missing));
}

TEST(LogList, FindsEntriesByTheirPartsAndPartsByTheirEntry) {
  using id = tessovex_guid;
  id parts[] = {{10}, {11}, {12}};
  LogDbUtil list(LogDbUtil::no_block);
  for (const log_entry_t& entry : {log_entry_t{.id = {1}, .part_count = 2, .parts = parts},
                                   log_entry_t{.id = {2}, .part_count = 2, .parts = parts + 1},
                                   log_entry_t{.id = {1}, .part_count = 1, .parts = parts + 2}}) {
    list.AddLogEntry(&entry);
  }
  std::vector<id> found;
  // The vector is returned by value because the next call refills it.
  const auto concerning = [&](const id* first, int count) {
    EXPECT_TRUE(list.getListofLogEntryGUIDsinDBForParts(first, count, found));
    return found;
  };
  EXPECT_THAT(concerning(parts + 1, 1), ElementsAre(id{1}, id{2}));
  // One entry must have all the parts asked for. The two entries with id 1 have parts 11 and 12
  // between them, but neither has both.
  EXPECT_THAT(concerning(parts + 1, 2), ElementsAre(id{2}));
  EXPECT_THAT(concerning(parts, 0), ElementsAre());

  const id first{1};
  EXPECT_TRUE(list.getpartsGUIDs(&first, found));
  // Here the entries that share an id are taken together: 10 and 11 from the first, 12 from the
  // third.
  EXPECT_THAT(found, testing::ElementsAreArray(parts));
  EXPECT_FALSE(list.getpartsGUIDs(nullptr, found));
}

TEST_F(LogDatabase, LivesInTheFolderThatTheEnvironmentNames) {
  std::string name;
  EXPECT_TRUE(open_database::LockFileName(block, name));
  EXPECT_EQ(name, file + ".sem");

  std::filesystem::remove(folder / "a");
  // The constructor opens the database itself, so the message appears without a further call.
  EXPECT_THAT(printed_by([] { LogDbUtil{block}; }),
              testing::EndsWith("LogDbUtil::OpenDb: Error creating '" + file + "'\n"));

  // An empty value must count as no value. This message goes to the error stream, hence the other
  // capture.
  const host_variable none("qztdb", "");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(open_database::LockFileName(block, name));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogDbUtil::DbName: %qztdb% does not exist\n");
}

TEST_F(LogDatabase, ASecondOpenerFailsAlsoAfterACommit) {
  LogDbUtil first(block), second(LogDbUtil::no_block);
  // The second round runs after a write, so the hold on the file must survive a commit. The other
  // process must be kept out as well.
  for (uint32_t id = 1; id <= 2; ++id) {
    EXPECT_THAT(printed_by([&] { EXPECT_FALSE(second.OpenDb(block)); }),
                testing::EndsWith("STG_E_SHAREVIOLATION\nLogDbUtil::OpenDb: Error opening '" + file + "'\n"));
    EXPECT_EQ(run_process({LOG_DB_WRITER_PATH, std::to_string(block)}).status, 1);
    EXPECT_TRUE(first.OpenDb(block) && first.WriteLogEntryToDb(titled(id, u"")));
  }
  // Opening no block fails but still gives up the database held so far, so reading fails and the
  // second object can open it.
  EXPECT_FALSE(first.OpenDb(LogDbUtil::no_block));
  EXPECT_FALSE(first.ReadLogEntriesFromDb());
  EXPECT_TRUE(second.OpenDb(block));
  EXPECT_EQ(second.getNumberofLogEntriesinDB(), 2);
}

TEST_F(LogDatabase, AWriteThatFailsChangesNothing) {
  LogDbUtil database(block);
  database.WriteLogEntryToDb(titled(1, u"old"));
  const std::string before = contents_of(file);
  EXPECT_THAT(printed_by([&] {
                // Even the smallest compound file is larger than 1000 bytes, so the write cannot
                // succeed.
                const file_size_limit full_disk(1000);
                EXPECT_FALSE(database.WriteLogEntryToDb(titled(1, u"new")));
              }),
              HasSubstr("CSSFile::printCommitResult: STG_E_MEDIUMFULL\n"));
  EXPECT_THAT(stored_titles(database), ElementsAre(u"old"));
  // Closing commits, so the file is compared only afterwards: the failed change must not be stored
  // late.
  database.CloseDb();
  EXPECT_TRUE(contents_of(file) == before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "a"), {}), 1);
}

TEST_F(LogDatabase, ADamagedIndexLosesNoNames) {
  LogDbUtil(block).WriteLogEntryToDb(titled(1, u"one"));
  // The count becomes -1, and a piece of a name follows right behind the 33 bytes of a sound index
  // with one entry.
  overwrite_index(0, hex_bytes("FF FF FF FF"));
  overwrite_index(33, "torn");
  LogDbUtil database(block);
  EXPECT_TRUE(database.WriteLogEntryToDb(titled(2, u"two")));
  EXPECT_THAT(stored_titles(database), ElementsAre(u"one", u"two"));
  database.CloseDb();

  // The count now says one where two names are stored. A write that trusted it would lose the
  // second name, so it must be refused.
  overwrite_index(0, hex_bytes("01 00 00 00"));
  const std::string before = contents_of(file);
  EXPECT_FALSE(LogDbUtil(block).WriteLogEntryToDb(titled(3, u"three")));
  EXPECT_TRUE(contents_of(file) == before);
}

TEST_F(LogDatabase, AWriterThatIsKilledLeavesEveryWriteWholeOrUndone) {
  for (int round = 0; round < 8; ++round) {
    sombrelk::child_process writer({LOG_DB_WRITER_PATH, std::to_string(block)});
    std::string line;
    while (!line.starts_with("stored ")) line = writer.read_line().value();
    // The delay grows from 0 to 2800 microseconds, so that the signal falls on different moments
    // of the writer's work.
    std::this_thread::sleep_for(std::chrono::microseconds(400 * round));
    writer.send_signal(SIGKILL);
    // The database can be opened here only once the process is gone.
    writer.wait();

    LogDbUtil database(block);
    const int count = database.getNumberofLogEntriesinDB();
    // What the writer reported as stored must be there. More may be, as it went on until the
    // signal.
    EXPECT_GE(count, std::stoi(line.substr(7)));
    for (int number = 1; number <= count; ++number) {
      const tessovex_guid id{static_cast<uint32_t>(number)};
      log_entry_t entry;
      ASSERT_TRUE(database.ReadLogEntryFromDb(&id, entry));
      EXPECT_TRUE(bytes_of(*entry.attachments) == std::string(20'000, static_cast<char>(number)));
      LogDbUtil::FreeLogEntry(entry);
    }
  }
  // Whatever the killed writers left beside the database goes with the next write.
  make_file(folder / "a/.db0x2147483390.tessovex-0123456789abcdef", "as a writer leaves it that is killed early");
  // The name belongs to the next block, so the cleaning up must go by the full name of the
  // database and leave this file alone.
  make_file(folder / "a/.db0x2147483391.tessovex-0123456789abcdef", "another database's");
  EXPECT_TRUE(LogDbUtil(block).WriteLogEntryToDb(titled(1, u"")));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "a")) names.push_back(entry.path().filename());
  EXPECT_THAT(names, testing::UnorderedElementsAre(".db0x2147483391.tessovex-0123456789abcdef", "db0x2147483390"));
}

}  // namespace
}  // namespace tessovex
