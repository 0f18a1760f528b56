/*
 * Checks the byte form in which the five kinds of list are passed on, apart from any file. Each
 * kind is held as the payload of a small sample list together with a function that reads bytes and
 * writes the result again. A test therefore damages, cuts or extends the bytes and looks either at
 * the error or at what comes back. The offsets are written as sums of the parts that precede the
 * field.
 */
#include <functional>

#include "shipdata/requirements/detail/requirement_trees.hpp"
#include "tests/shared/shipdata/sample_lists.hpp"
#include "tests/shared/shipdata/ship_files.hpp"

namespace sombrelk {
namespace {

using testing::StartsWith;

struct payload_kind {
  std::string bytes;
  std::function<std::string(std::string_view)> read_and_write;

  std::string error_of(std::string_view payload) const {
    return recoverable_error_of([&] { read_and_write(payload); });
  }

  template <class Number>
  std::string patched(std::size_t offset, Number number) const {
    // The copy keeps its size; only the bytes under the number change.
    return byte_image(bytes.size()).put_bytes(0, bytes).put(offset, number).bytes();
  }
};

payload_kind kind_of(const auto& list, auto write, auto read) {
  // The lambda holds copies of read and write, so it can be called after this function has
  // returned.
  return {write(list), [=](std::string_view bytes) { return write(read(bytes)); }};
}

class Payload : public testing::Test {
 protected:
  payload_kind openings = kind_of(sample_openings(), openings_payload, openings_from_payload);
  payload_kind lines = kind_of(sample_lines(), auxiliary_lines_payload, auxiliary_lines_from_payload);
  payload_kind contours = kind_of(sample_contours(), wind_contours_payload, wind_contours_from_payload);
  payload_kind wind = kind_of(sample_wind_data(), wind_data_payload, wind_data_from_payload);
  payload_kind requirements = kind_of(sample_requirements(), requirement_sets_payload, requirement_sets_from_payload);
};

TEST_F(Payload, HasItsFieldsInOrderAndNoLinks) {
  // 12 bytes of head and 255 openings of 36 bytes make 9192, so unused openings are written too.
  // The other 4 are the letters of "vent".
  EXPECT_EQ(openings.bytes.size(), 9192 + 4);
  EXPECT_EQ(openings.bytes.substr(8, 9), hex_bytes("01 00 00 00 04") + "vent");
  // Only the one line in use is written, but with all of its 500 points: 18 + 500 * 32.
  EXPECT_EQ(lines.bytes.size(), 16018);
  EXPECT_EQ(number_at<double>(lines.bytes, 12 + 6 + 32), 12.3456789);
  // Here only the points in use are written: 36 + 33 + 53 + 4 * 32. The offset below is the z of
  // the third point.
  EXPECT_EQ(contours.bytes.size(), 250);
  EXPECT_EQ(number_at<double>(contours.bytes, 36 + 33 + 53 + 2 * 32 + 16), 10);
  // A flag byte closes each set of 347 bytes. The 32180 bytes are 20 lever tables of 8 + 200 * 8 +
  // 1 bytes, though the sample fills only one.
  EXPECT_EQ(wind.bytes.size(), 16 + 2 * (347 + 1) + 32180);
  EXPECT_EQ(number_at<float>(wind.bytes, 16 + 2 * 348 + 8 + 12), 0.25f);
}

TEST_F(Payload, PutsTheSubSetsOfARequirementBeforeItsTable) {
  const auto& bytes = requirements.bytes;
  ASSERT_EQ(bytes.size(), 12 + 4 * 1540 + 26 + 3 * 8);
  // Set 3 lies under set 2, so the order 1, 2, 3, 4 shows that a sub-set is followed by its own
  // sub-sets before the next one comes.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(number_at<std::int32_t>(bytes, 12 + i * 1540 + 8), i + 1);
  EXPECT_EQ(number_at<float>(bytes, 12 + 4 * 1540), -0.5f);
  EXPECT_EQ(number_at<float>(bytes, bytes.size() - 4), 7);
}

TEST_F(Payload, ComesBackWholeAndOnlySomeKindsMindASurplus) {
  for (const auto* kind : {&openings, &lines}) {
    EXPECT_TRUE(kind->read_and_write(kind->bytes) == kind->bytes);
    EXPECT_THAT(kind->error_of(kind->bytes + 'x'), StartsWith("input range not empty after full '(vrmfile_"));
  }
  for (const auto* kind : {&contours, &wind, &requirements})
    EXPECT_TRUE(kind->read_and_write(kind->bytes + 'x') == kind->bytes);
}

TEST_F(Payload, NamesTheFieldAtEveryTruncation) {
  for (const auto* kind : {&openings, &lines, &contours, &wind, &requirements}) {
    for (std::size_t size = 0; size < kind->bytes.size(); ++size) {
      const auto error = kind->error_of(std::string_view(kind->bytes).substr(0, size));
      ASSERT_TRUE(error.starts_with("empty input range") && error.find(")' element root.") != error.npos) << error;
    }
  }
}

TEST_F(Payload, TellsWhichRecordAndPathWereCut) {
  // The size is where the payload stops. For the openings that is after three whole records, the
  // empty name of the fourth and two bytes of its length; elem counts from 0, hence elem[3].
  const auto cut = [](const payload_kind& kind, std::size_t size) { return kind.error_of(kind.bytes.substr(0, size)); };
  EXPECT_THAT(cut(openings, 12 + 4 + 3 * 36 + 1 + 2),
              HasSubstr("'(vrmfile_openingen_type)' element root.openingen._payload.elem[3].lengte.byte[2]:float 2/4"));
  EXPECT_THAT(cut(wind, 16 + 347), HasSubstr("'(bool)'"));
  EXPECT_THAT(cut(wind, 5000), HasSubstr("'(StaticArray!(vrmfile_windarmen_per_contour_type, 1, 20))'"));
  EXPECT_THAT(cut(requirements, 12 + 4 * 1540 + 25),
              HasSubstr("'(extern_maxkg_per_trim_type)' element root.dumb2.byte[0]:bool 0/1"));
}

TEST_F(Payload, RefusesCountsAndMembersOutOfRange) {
  // Values such as 256, 501 and 36 are one above the highest count accepted. All four bytes of the
  // number are patched in, and where the field is a single byte, as the kind of opening at 29, it
  // gets the lowest of them. The count of contour points meets no limit of its own, so INT32_MAX
  // ends in a lack of input.
  const struct {
    const payload_kind& kind;
    std::size_t offset;
    std::int32_t value;
    const char* complaint;
  } cases[] = {
      {openings, 8, 256, "aantal_openingen is 256"},
      {openings, 12 + 5 + 12, 11, "11 is no member of soort_opening_type"},
      {lines, 8, 11, "aantal_auxlijnen is 11"},
      {lines, 13, 501, "aantal_punten is 501"},
      {contours, 14, 21, "aantal_contouren is 21"},
      {contours, 36 + 11, 21, "aantal_deelcontouren is 21"},
      {contours, 36 + 33 + 31, INT32_MAX, "empty input range"},
      {wind, 12, 13, "aantal_wind_gegevens is 13"},
      {wind, 16 + 6, 41, "aantal_windgebieden is 41"},
      {wind, 16 + 348 + 10, 21, "aantal_handmatig_opgegeven_windarmen is 21"},
      {wind, 16 + 2 * 348 + 4, 201, "aantal_windarm_punten is 201"},
      {requirements, 8, 101, "aantal_stabiliteitseisverzamelingen is 101"},
      {requirements, 12 + 18 + 109, 36, "aantal_subeisen is 36"},
      {requirements, 12 + 18 + 113, 29, "29 is no member of stabiliteitseis_type"},
      {requirements, 12 + 18 + 116, -1, "extern_maxkg_aantal_trimmen is -1"},
  };
  for (const auto& [kind, offset, value, complaint] : cases)
    EXPECT_THAT(kind.error_of(kind.patched(offset, value)), HasSubstr(complaint));
  // A negative count of contours is read as none. The contour behind it is then surplus, which
  // this kind ignores.
  EXPECT_EQ(wind_contours_from_payload(contours.patched(14, -3)).aantal_contouren, 0);
}

TEST_F(Payload, RefusesRequirementsThatNestWithoutEnd) {
  // This is set 2, which announces one sub-set. Each copy thus becomes the child of the one
  // before, 5000 deep, and the reader has to stop by itself before the recursion exhausts the
  // stack.
  const auto set_with_one_subset = requirements.bytes.substr(12 + 1540, 1540);
  EXPECT_THAT(requirements.error_of(requirements.bytes.substr(0, 12) + repeated(set_with_one_subset, 5000)),
              HasSubstr("depth"));
}

}  // namespace
}  // namespace sombrelk
