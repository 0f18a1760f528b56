/*
 * Checks the byte layout of the file header, the checksums, memory-mapped access and the in-memory
 * buffer. The file tests write small files into a working folder, run the function on them and
 * compare results or the bytes left on disk. A mapping goes through open, pointer requests and
 * close. A pointer is null when the requested range does not fit or the mapping is closed, so
 * callers must test it before use.
 */
#include <gmock/gmock.h>

#include "base/files/detail/checksums.hpp"
#include "base/files/detail/memory_buffer.hpp"
#include "base/files/file_header.hpp"
#include "base/files/mapped_file.hpp"
#include "compat/records/codec.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

struct FileContents : testing::Test {
  working_folder folder;
};

TEST(FileHeader, TakesSixtyBytesThatBeginWithTheSignature) {
  byte_image image(60);
  // The image is changed in place, so the second comparison below starts from these fields and
  // adds only those that make_file_header and the assignments set.
  image.put_bytes(0, hex_bytes("A9 00 13 6F")).put(8, 1).put(12, 1);
  EXPECT_EQ(encoded(file_header_type()), image.bytes());

  auto header = make_file_header(981399, "Ruvopiping");
  header.item_count = 3;
  header.table_position = 400;
  EXPECT_EQ(encoded(header), image.put(4, 981399).put_bytes(16, "Ruvopiping").put(52, 3).put(56, 400).bytes());
}

TEST_F(FileContents, TheVersionIsTheWordBehindTheSignatureInAFileOfAnySize) {
  // The version is reported even when the signature is wrong, as 7 shows. Five bytes are too few
  // for both words, so the last case gives -1 although its signature matches.
  const std::tuple<const char*, bool, int> cases[] = {
      {"A9 00 13 6F 04 00 00 00 FF", true, 4}, {"A9 00 13 6E 07 00 00 00", false, 7}, {"A9 00 13 6F 04", false, -1}};
  for (const auto& [bytes, is_ours, version] : cases) {
    make_file("file", hex_bytes(bytes));
    std::int32_t found = 0;
    EXPECT_EQ(has_file_signature("file", found), is_ours) << bytes;
    EXPECT_EQ(found, version) << bytes;
  }
  EXPECT_FALSE(has_file_signature("missing"));
}

TEST_F(FileContents, ChecksumsWrapAtTheirOwnLimits) {
  // The bytes add up to 2,105,377 * 255 = 536,871,135, which is 223 above 2^29; one byte fewer
  // would stay below it. The count is odd, so the exclusive or leaves 255.
  make_file("large", std::string(2'105'377, '\xFF'));
  make_file("one", "\1");
  EXPECT_EQ(text_xor_checksum("abc"), 0x60);
  EXPECT_EQ(file_xor_checksum("large"), 255);
  EXPECT_EQ(file_byte_sum("large"), 223);
  EXPECT_EQ(file_checksum("one", 2147483646), 2147483647);
  // Past the largest 32-bit value the sum goes on at 1, not at a negative number.
  EXPECT_EQ(file_checksum("one", 2147483647), 1);
  EXPECT_EQ(file_checksum("missing", 7), 7);
}

TEST_F(FileContents, AMappedFileGivesNoAddressOutsideItself) {
  make_file("empty", "");
  make_file("picture", "BM1234");
  MMfile_type file;
  EXPECT_FALSE(MMfile_open_for_reading(file, "missing"));
  EXPECT_FALSE(MMfile_open_for_reading(file, "empty"));
  // The file has six bytes, and a read-only mapping cannot grow it to seven.
  EXPECT_FALSE(MMfile_open(file, "picture", true, 7));
  ASSERT_TRUE(MMfile_open_for_reading(file, "picture"));
  EXPECT_EQ(std::string_view(MMfile_pointer(file, 2, 4), 4), "1234");
  EXPECT_EQ(MMfile_pointer(file, 6, 0), MMfile_pointer(file, 0, 0) + 6);
  // A length of zero is allowed at the very end, offset 6, but not at 7. The last pair would
  // overflow if offset and length were simply added.
  for (const auto& [offset, length] :
       {std::pair<std::int64_t, std::int64_t>{7, 0}, {3, 4}, {-1, 1}, {7, -1}, {1, INT64_MAX}})
    EXPECT_EQ(MMfile_pointer(file, offset, length), nullptr) << offset << ' ' << length;
  MMfile_close(file);
  EXPECT_EQ(MMfile_pointer(file, 0, 1), nullptr);
  EXPECT_EQ(program_error_of([&] { MMfile_open_for_reading(file, "picture", true, "a test"); }), "MMfile trap");
}

TEST_F(FileContents, WhatIsWrittenThroughAMappingOrAHeapBlockReachesTheFile) {
  MMfile_type file;
  make_file("mapped", "ab");
  // Asking for four bytes lengthens the two-byte file; the byte between the old end and the
  // written d reads as zero.
  ASSERT_TRUE(MMfile_open(file, "mapped", false, 4));
  *MMfile_pointer(file, 3, 1) = 'd';
  EXPECT_EQ(MMfile_pointer(file, 4, 1), nullptr);
  MMfile_close(file);
  EXPECT_EQ(contents_of("mapped"), std::string("ab\0d", 4));

  make_file("heap", std::string(500, 'x'));
  ASSERT_TRUE(MMfile_open(file, "heap", false, MMfile_heap_mode));
  // This address is written to only after the later request for bytes 100 to 103, so it must stay
  // valid while the used part grows. The file ends up 104 bytes long, and none of its old 500
  // bytes remain.
  char* start = MMfile_pointer(file, 0, 1);
  *MMfile_pointer(file, 100, 4) = 'z';
  *start = 'a';
  MMfile_close(file);
  EXPECT_EQ(contents_of("heap"), byte_image(104).put(0, 'a').put(100, 'z').bytes());
}

TEST_F(FileContents, ABufferLoadsTextAndStopsAtItsEnd) {
  // The pair \r\n becomes one \n, a lone \r stays, and the byte 1A ends the text.
  make_file("text", "a\r\nb\r\x1Ahidden");
  memory_buffer_type buffer;
  memory_buffer_load_file("text", buffer);
  std::string text;
  while (!memory_buffer_at_end(buffer)) text += memory_buffer_read(buffer);
  EXPECT_EQ(text, "a\nb\r");
  EXPECT_THROW(memory_buffer_read(buffer), recoverable_error);

  EXPECT_THROW(memory_buffer_load_file("missing", buffer), io_error);
  EXPECT_TRUE(memory_buffer_at_end(buffer));
}

TEST(MemoryBuffer, OverwritesRecordsAfterARewind) {
  memory_buffer_type buffer{.record_size = 2};
  for (const auto* record : {"aa", "bb"}) memory_buffer_write(record, buffer);
  // Reading and writing share one position: cc replaces aa, and the next read continues at bb.
  memory_buffer_rewind(buffer);
  memory_buffer_write("cc", buffer);
  EXPECT_EQ(memory_buffer_read(buffer), "bb");
  EXPECT_EQ(buffer.data, "ccbb");
}

}  // namespace
}  // namespace sombrelk
