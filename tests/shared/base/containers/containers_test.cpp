/*
 * Checks dynamic_array, dynamic_class_array and the real vectors and matrices by changing them and
 * comparing contents, index bounds and errors. A dynamic array is a window of indices from the
 * lowest to the highest in use; writing outside widens it and fills the gap with empty values.
 * Appending to an empty list starts at index 1. The matrix tests work over a plain buffer, so
 * element positions can be read back from memory.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "base/containers/detail/dynamic_class_array.hpp"
#include "base/containers/detail/real_arrays.hpp"
#include "base/containers/dynamic_array.hpp"
#include "compat/records/codec.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST(DynamicArray, KeepsEveryIndexWhileItsWindowWidensBothWays) {
  dynamic_array<int> list;
  EXPECT_TRUE(list.is_empty());
  EXPECT_THAT(std::vector(list.begin(), list.end()), IsEmpty());
  list.append(10);
  list.append(20);
  list.put(-1, -10);
  list.put(-3, -30);
  list.put(4, 40);
  EXPECT_EQ(list.lowest_index(), -3);
  EXPECT_EQ(list.get(1), 10);
  EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(-30, 0, -10, 0, 10, 20, 0, 40));
  EXPECT_EQ(program_error_of([&] { list.get(-4); }), "DA underflow.");
  EXPECT_EQ(program_error_of([&] { list.get(5); }), "DA overflow.");

  // Removal closes the gap, so the highest index drops from 4 to 3, and the put at 5 then fills
  // index 4 with zero.
  list.remove(1);
  list.put(5, 50);
  EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(-30, 0, -10, 0, 20, 0, 40, 0, 50));
  EXPECT_EQ(program_error_of([&] { list.remove(6); }), "Assertion failure");

  // Only indices from 1 up are sorted: 20, 0, 40, 0, 50 become 50, 40, 20, 0, 0, while the four
  // entries at -3 to 0 stay.
  list.heap_sort(std::greater());
  EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(-30, 0, -10, 0, 50, 40, 20, 0, 0));
}

TEST(DynamicArray, VisitsAndDisposesOnlyWhatIsThere) {
  dynamic_array<std::unique_ptr<char>> list;
  list.put(5, std::make_unique<char>('e'));
  list.put(-2, std::make_unique<char>('b'));
  std::vector<std::pair<int, char>> visited;
  list.for_each(visit_order::forwards, [&](const auto& letter, int index) { visited.emplace_back(index, *letter); });
  EXPECT_THAT(visited, ElementsAre(Pair(-2, 'b'), Pair(5, 'e')));

  std::string disposed;
  // Disposal runs from the highest index down and skips the holes, whose null pointers the
  // callback could not dereference.
  list.dispose_elements([&](std::unique_ptr<char> letter) { disposed += *letter; });
  EXPECT_EQ(disposed, "eb");
  EXPECT_EQ(list.lowest_index(), 1);
  EXPECT_EQ(list.highest_index(), 0);
}

TEST(DynamicArray, IsStoredAsItsWindowAlone) {
  dynamic_array<int> list;
  list.put(3, 30);
  // The bounds are the second and third little-endian words. The lowest is 1, not 3, and the value
  // 30 is not stored.
  const auto header = hex_bytes("00 00 00 00 01 00 00 00 03 00 00 00");
  EXPECT_EQ(encoded(list), header);

  auto file = file_stream::temporary();
  list.save(file);
  file.seek(0);
  list.load(file);
  EXPECT_EQ(list.highest_index(), 3);
  EXPECT_EQ(list.get(3), 0);
  // The first load used up the file, so this one finds nothing left to read.
  list.load(file);
  EXPECT_EQ(encoded(list), std::string(12, '\0'));
}

TEST(DynamicArray, AHostileWindowCostsNeitherMemoryNorTime) {
  const auto header = byte_image(12).put(4, INT32_MIN).put(8, INT32_MAX).bytes();
  ByteSlice bytes(header);
  auto list = decoded<dynamic_array<int*>>(bytes);
  EXPECT_EQ(list.get(INT32_MAX), nullptr);
  list.for_each(visit_order::backwards, [](int*, int) { FAIL(); });
  EXPECT_NE(recoverable_error_of([&] { list.append(nullptr); }), "no error");
  EXPECT_NE(recoverable_error_of([&] { list.put(INT32_MIN, nullptr); }), "no error");
  EXPECT_NE(recoverable_error_of([&] { list.heap_sort(std::less()); }), "no error");
}

TEST(DynamicClassArray, InsertsInTheMiddleAndForgivesWrongIndices) {
  int a = 0, b = 0, c = 0, d = 0;
  dynamic_class_array<int> list;
  EXPECT_EQ(list.get(1), nullptr);
  list.append(&a);
  list.insert(1, &b);
  list.insert_after(2, &c);
  // Indices 5 and 0 lie outside the three entries, so both inserts, like the removal at 7, change
  // nothing.
  list.insert(5, &d);
  list.insert(0, &d);
  list.remove(7);
  EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(&b, &a, &c));
  EXPECT_EQ(list.find(&d), std::nullopt);

  list.remove(2);
  list.put(-5, &d);
  EXPECT_EQ(list.find(&d), -5);
  EXPECT_EQ(list.find(&c), 2);
  EXPECT_EQ(list.get(3), nullptr);
}

TEST(RealArrays, StartUndefinedAndWorkInTheCallersMemory) {
  double memory[4] = {};
  auto matrix = square_matrix_over_buffer(memory, 2);
  matrix(2, 1) = 7;
  // Rows lie one after another and indices start at 1: (2, 1) is at (2 - 1) * 2 + (1 - 1) = 2.
  EXPECT_EQ(memory[2], 7);
  EXPECT_TRUE(std::isnan(memory[3]));
  EXPECT_TRUE(std::isnan(new_square_matrix(3)(3, 3)));
  EXPECT_NE(program_error_of([&] { vector_over_buffer(memory, 3)[4]; }), "no error");
  EXPECT_NE(program_error_of([&] { square_matrix_over_buffer(memory, 3); }), "no error");
}

}  // namespace
}  // namespace sombrelk
