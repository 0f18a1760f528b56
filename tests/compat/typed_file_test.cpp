/*
 * Checks files of fixed-size elements: lazy reading through a buffer, the changes between reading,
 * updating, appending and rewriting, locking between processes, and lone texts in a stream. Tests
 * mostly start from a file of the 32-bit numbers 10, 11 and 12, act through one Bindable and
 * compare the bytes on disk. Changing mode or reopening must neither lose written elements that
 * should stay nor carry over old state. Bad files and failed writes are recoverable errors or a
 * false result, while using a closed file is a program error.
 */
#include "compat/files/typed_file.hpp"

#include <gmock/gmock.h>

#include <cstdio>

#include "tests/support/child_process.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using namespace std::chrono_literals;

class TypedFile : public testing::Test {
 protected:
  TypedFile() { make_file(name, hex_bytes("0A 0 0 0  0B 0 0 0  0C 0 0 0")); }

  temporary_folder folder;
  std::string name = folder / "numbers";
  Bindable<std::int32_t> file;
};

// get() only notes the step; the end is reached after the third one, not when the last element
// becomes current.
TEST_F(TypedFile, AdvancesLazilyAndEndsOnlyPastTheLastElement) {
  ASSERT_TRUE(file.reset(name));
  file.get();
  file.get();
  EXPECT_EQ(file.buffer(), 12);
  EXPECT_FALSE(file.eof());
  file.get();
  EXPECT_TRUE(file.eof());
  EXPECT_THROW(file.buffer(), recoverable_error);

  file.seek(1);
  // Looking at the buffer does not use the element up: read() then gives the same 11. Positions
  // count from 0.
  std::int32_t first = file.buffer();
  std::int32_t second = 0;
  file.read(first);
  file.read(second);
  EXPECT_EQ(std::pair(first, second), std::pair(11, 12));

  file.close();
  EXPECT_EQ(program_error_of([&] { file.eof(); }), "Assertion failure");
}

TEST_F(TypedFile, ReopeningForgetsTheBufferAndPendingGets) {
  ASSERT_TRUE(file.reset(name));
  file.seek(2);
  file.buffer();
  // Two steps from the last element lie beyond the end. Were they still pending after the reset,
  // the buffer could not give 10.
  file.get();
  file.get();
  ASSERT_TRUE(file.reset(name));
  EXPECT_EQ(file.buffer(), 10);
}

TEST_F(TypedFile, RewritingAgainKeepsNothingThatWasStillToBeFlushed) {
  ASSERT_TRUE(file.rewrite(name));
  for (const int number : {1, 2}) file.write(number);
  // Elements 1 and 2 may still wait in memory here. Flushed after the truncation, they would turn
  // up in the new file.
  ASSERT_TRUE(file.rewrite(name));
  file.write(3);
  file.close();
  EXPECT_EQ(contents_of(name), hex_bytes("3 0 0 0"));
}

TEST_F(TypedFile, IsWrittenUpdatedAndAppendedTo) {
  ASSERT_TRUE(file.rewrite(name));
  file.write(1);
  file.buffer() = 2;
  file.put();
  // The file is still open, so both elements must have reached it without a close().
  EXPECT_EQ(contents_of(name), hex_bytes("1 0 0 0  2 0 0 0"));

  file.update({.name = name, .forReading = true});
  EXPECT_EQ(file.buffer(), 1);
  // Looking at the 1 has moved the place behind it, so the 5 replaces the 2.
  file.write(5);
  file.append();
  file.write(6);
  file.close();
  EXPECT_EQ(contents_of(name), hex_bytes("1 0 0 0  5 0 0 0  6 0 0 0"));

  file.update({.name = name, .forReading = true});
  file.buffer();
  // Without a name, the bound file itself is emptied and reopened for writing.
  file.rewrite();
  file.write(7);
  file.close();
  EXPECT_EQ(contents_of(name), hex_bytes("7 0 0 0"));
}

TEST_F(TypedFile, RefusesWhatItCannotOpen) {
  EXPECT_FALSE(file.reset(folder / "missing"));
  EXPECT_FALSE(file.reset(folder.path()));
  // A name with a NUL inside must be refused. Handed on as a C string it would end early and open
  // the existing file.
  EXPECT_FALSE(file.reset(name + '\0') || path_exists(name + '\0'));
  EXPECT_EQ(recoverable_error_of([&] { file.update({.name = folder / "missing", .mustExist = true}); }),
            "Enforcement failed");

  make_file(name, std::string(10, 'x'));
  EXPECT_EQ(recoverable_error_of([&] { file.reset(name); }),
            "Binding error: the size of " + name + " is not a multiple of 4 bytes.");
  // The size still does not fit, but this update reports the failure through its binding and does
  // not throw.
  file.update({.name = name, .forReading = true, .lockFile = true});
  EXPECT_FALSE(file.binding().opened);
  EXPECT_FALSE(file.isOpen());
}

TEST_F(TypedFile, SeeksBeyondFourGigabytes) {
  ASSERT_TRUE(file.reset(name));
  // 2^30 elements of 4 bytes are 2^32 bytes. An offset of 32 bits would wrap to 0 and find the
  // first element there.
  file.seek(1 << 30);
  EXPECT_TRUE(file.eof());
}

TEST_F(TypedFile, AWriteThatDoesNotArriveIsReported) {
  ASSERT_TRUE(file.reset(name));
  EXPECT_THAT(recoverable_error_of([&] { file.write(1); }),
              testing::StartsWith("Wrote 0 instead of 4 objects of type ubyte to file `" + name + "'"));
  // On Linux /dev/full accepts opening and fails writes for lack of space. write() itself stays
  // silent, so the error must come out at the close, or at the reset that closes the file on its
  // way to another.
  ASSERT_TRUE(file.rewrite("/dev/full"));
  file.write(1);
  EXPECT_THROW(file.close(), io_error);
  ASSERT_TRUE(file.rewrite("/dev/full"));
  file.write(1);
  EXPECT_THROW(file.reset(name), io_error);
}

TEST_F(TypedFile, ASecondProcessWaitsForTheLock) {
  child_process second([&] {
    // Waits for the newline that the parent sends once it holds the lock, so that the child cannot
    // come first.
    std::getchar();
    std::puts("asking");
    // Output to a pipe is buffered, so without the flush the parent would not see the line while
    // the child waits.
    std::fflush(stdout);
    file.update({.name = name, .forReading = true, .lockFile = true});
    std::printf("read %d\n", file.buffer());
    return 0;
  });
  file.update({.name = name, .lockFile = true});
  second.write("\n");
  EXPECT_EQ(second.read_line(), "asking");
  // Emptying the file must not give up the lock: the child stays silent until close(), and then
  // reads the 42 and no earlier state.
  file.rewrite();
  EXPECT_EQ(second.read_line(300ms), std::nullopt);
  file.write(42);
  file.close();
  EXPECT_EQ(second.read_line(), "read 42");
}

TEST_F(TypedFile, ACountIsCheckedAgainstTheFileBeforeItIsUsed) {
  file_stream stream(folder.path() + "\\numbers", open_mode::read);
  // A negative count, one element more than the file has, and a count whose size in bytes
  // overflows 64 bits. The refusals leave the place alone, as the same stream then reads from the
  // first element.
  for (const std::int64_t count : {std::int64_t{-1}, std::int64_t{4}, INT64_MAX})
    EXPECT_THROW(readElements<std::int32_t>(stream, count), recoverable_error) << count;
  EXPECT_THAT(readElements<std::int32_t>(stream, 3), testing::ElementsAre(10, 11, 12));
}

TEST_F(TypedFile, LoneTextsFollowEachOtherAtTheirFullSize) {
  file_stream stream(name, open_mode::create);
  // Cut to its capacity of 2, the first text takes 1 + 2 bytes. The second takes 2 characters and
  // a count of 1 unused in 2 bytes, and begins right behind.
  writeLongStringToFile("abc", 2, stream);
  writeShortStringToFile("d", 2, stream);
  stream.seek(0);
  EXPECT_EQ(contents_of(name), hex_bytes("02 61 62  64 00 01 00"));
  EXPECT_EQ(readLongStringFromFile(2, stream), "ab");
  EXPECT_EQ(readShortStringFromFile(2, stream), "d");
  EXPECT_EQ(recoverable_error_of([&] { readShortStringFromFile(2, stream); }), "Unexpected EOF");
}

}  // namespace
}  // namespace sombrelk
