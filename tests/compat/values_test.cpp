/*
 * Checks the bounds, initial values and storage of the value types: arrays with a fixed or a
 * run-time shape, limited numbers, enumerations, sets and single bits. Each test works at the
 * edges of a range and just beyond. Exact messages are compared where the text tells which check
 * refused: an index or a set member outside its range is a program error, while a number that its
 * storage cannot hold is a recoverable one.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "compat/values/arrays.hpp"
#include "compat/values/detail/bits.hpp"
#include "compat/values/sets.hpp"
#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

enum class colour : std::uint8_t { red, green, blue };
// The end at which succ() stops: without it the steps could not know that blue is the last.
constexpr colour last_member(colour) { return colour::blue; }

TEST(StaticArray, ReportsTheOffsetOfAnIndexOutsideItsBounds) {
  StaticArray<int, -1, 20> row;
  row[-1] = 7;
  EXPECT_EQ(*row.begin(), 7);
  // The message gives the offset from the lower bound, 21 - (-1) = 22. For index -2 the offset is
  // -1, shown as an unsigned 32-bit number.
  EXPECT_EQ(program_error_of([&] { row[21]; }), "index [22] is out of bounds for array of length 22");
  EXPECT_EQ(program_error_of([&] { row[-2]; }), "index [4294967295] is out of bounds for array of length 22");
  EXPECT_EQ(row.first(22).size(), 22U);
  EXPECT_THROW(row.first(23), program_error);

  StaticArray<int, 1, 8, 1, 25> matrix;
  // The last index runs fastest: (8 - 1) * 25 + (25 - 1) = 199.
  EXPECT_EQ(&matrix(8, 25) - matrix.begin(), 199);
  // Both indices are wrong here, and the message is about the second one. The next line shows the
  // first index refused once the second is right.
  EXPECT_EQ(program_error_of([&] { matrix(9, 0); }), "index [4294967295] is out of bounds for array of length 25");
  EXPECT_EQ(program_error_of([&] { matrix(9, 1); }), "index [8] is out of bounds for array of length 8");
}

TEST(StaticArray, StartsWithTheInitialValuesThatFilesHold) {
  static constexpr float unset = -1.23456e25F;
  // Elements start as NaN for floating point, FF for char and the lower bound for an Ordinal, also
  // inside nested arrays. Initial replaces this start by zero or by a given value.
  EXPECT_TRUE(std::isnan((StaticArray<float, 1, 2>()[2])));
  EXPECT_TRUE(std::isnan((StaticArray<StaticArray<double, 1, 2>, 1, 2>()[2][2])));
  EXPECT_EQ((StaticArray<char, 1, 2>()[2]), '\xFF');
  EXPECT_EQ((StaticArray<Ordinal<4, 5>, 1, 2>()[2]), 4);
  EXPECT_EQ((StaticArray<Initial<float>, 1, 2>()[2]), 0.0F);
  EXPECT_EQ((StaticArray<Initial<float, unset>, 1, 2>()[2]), unset);
}

TEST(Array, ChecksEachDimensionAndCopiesItsElements) {
  double storage[9] = {};
  Array<double> matrix(storage, {1, 3}, {1, 3});
  // The array works on the caller's storage and has overwritten its zeros with the initial value.
  EXPECT_TRUE(std::isnan(storage[0]));
  matrix(3, 3) = 5;
  EXPECT_EQ(storage[8], 5);
  // Row 1, column 4 would be offset 3, well inside the storage, so a check of the offset alone
  // would let it pass.
  EXPECT_EQ(program_error_of([&] { matrix(1, 4); }), "Assertion failure");

  // The copy has elements of its own, unlike the array it comes from, so its 6 reaches the storage
  // only through assign().
  auto copy = matrix;
  copy(3, 3) = 6;
  EXPECT_EQ(storage[8], 5);
  matrix.assign(copy);
  EXPECT_EQ(storage[8], 6);

  // Both have three elements, but their bounds differ, and that is enough to refuse.
  EXPECT_THROW(Array<int>({0, 2}).assign(Array<int>({1, 3})), program_error);
  EXPECT_THROW(Array<int>({0, -1})[0], program_error);
}

TEST(Ordinal, IsLimitedByItsStorageAndNotByItsBounds) {
  OrdinalPacked<-120, 120> packed;
  EXPECT_EQ(packed, -120);
  // -125 lies below the bound but fits a signed byte, so it is taken. 128 and -129 do not fit, and
  // refusing them leaves the old value in place.
  packed = -125;
  EXPECT_EQ(recoverable_error_of([&] { packed = 128; }), "Conversion positive overflow");
  EXPECT_EQ(recoverable_error_of([&] { packed = -129; }), "Conversion negative overflow");
  EXPECT_EQ(packed, -125);

  Ordinal<0, 1> flag = 1;
  EXPECT_EQ(++flag, 2);
}

TEST(Enumeration, StepsStopAtEitherEnd) {
  EXPECT_EQ(succ(colour::red), colour::green);
  // Such a large step must stop at blue and not overflow the sum. Even a step of 0 brings a value
  // beyond the end back to blue.
  EXPECT_EQ(succ(colour::green, INT32_MAX), colour::blue);
  EXPECT_EQ(pred(colour::green, 5), colour::red);
  EXPECT_EQ(succ(colour{200}, 0), colour::blue);
}

TEST(Set, RefusesToChangeOutsideItsRangeButMayBeAsked) {
  using numbers = Set_ct<Ordinal<1, 400>>;
  // 400 members need 50 bytes as bits; the size is rounded up to a multiple of 4.
  static_assert(sizeof(numbers) == 52);
  // A range whose end lies before its start is empty, so 12 to 10 adds nothing.
  auto set = numbers{3, 400} + numbers::range(32, 34) + numbers::range(12, 10);
  set.exclude(33);
  EXPECT_THAT(set.members(), ElementsAre(3, 32, 34, 400));
  EXPECT_EQ(set.count(), 4U);
  EXPECT_FALSE(set.contains(0) || set.contains(401));
  EXPECT_EQ(program_error_of([&] { set.include(0); }), "Set underflow");
  EXPECT_EQ(program_error_of([&] { set.exclude(401); }), "Set overflow");

  // Members come in the order of their unsigned codes, so E9 follows a even where char is signed.
  EXPECT_THAT((Set_ct<char>{'\xE9', 'a'}.members()), ElementsAre('a', '\xE9'));
  EXPECT_THAT((Set_ct<colour>{colour::blue}.members()), ElementsAre(colour::blue));

  Set_rt chosen(-1, 31);
  chosen.include(31);
  EXPECT_THAT(chosen.members(), ElementsAre(31));
  EXPECT_THROW(Set_rt(0, 0), program_error);
}

TEST(Bits, ReturnWhatTheyWere) {
  std::uint32_t word = 0;
  // Each call answers the bit as it was before the change. Bit 31 is the highest of the word, and
  // 32 is refused.
  EXPECT_FALSE(testAndSet(word, 31));
  EXPECT_TRUE(testAndSet(word, 31));
  EXPECT_FALSE(testAndReset(word, 0));
  EXPECT_EQ(word, 0x80000000);
  EXPECT_TRUE(testAndReset(word, 31));
  EXPECT_EQ(word, 0U);
  EXPECT_THROW(testAndComplement(word, 32), program_error);
}

}  // namespace
}  // namespace sombrelk
