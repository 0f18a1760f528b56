/*
 * Checks how deck lines go to and from the .dkl file and how new points are put into a list. The
 * file holds records of 6002 bytes, one for a side, while a list may hold a single line for both
 * sides. The fixture writes raw bytes and reads them into `list`, or saves `list` and returns the
 * bytes.
 */
#include "shipdata/deck_lines/detail/deck_line_file.hpp"

#include "tests/shared/shipdata/sample_lists.hpp"
#include "tests/shared/shipdata/ship_files.hpp"

namespace sombrelk {
namespace {

/// Its second point lies at `height`.
std::string record(std::int16_t count, float height) {
  // The count takes 2 bytes and a point 12, so the second point starts at 2 + 12 = 14, with its
  // height at 22. A record has room for (6002 - 2) / 12 = 500 points.
  return byte_image(6002).put(0, count).put(14, 10.f).put(18, 4.f).put(22, height).bytes();
}

class DeckLineFile : public ship_files {
 protected:
  void read(const std::string& bytes) {
    make_file(file, bytes);
    read_deckline_file(ship, 0, state, list);
  }

  // There is no file yet, so the reading returns false before the list is written.
  std::string saved() {
    EXPECT_FALSE(read_deckline_file(ship, 0, state, list));
    EXPECT_TRUE(write_deckline_file(list, state, list_destination::block_and_file));
    return contents_of(file);
  }

  std::string file = ship + ".dkl";
  vrmfile_auxlijnen_type list = sample_lines();
};

TEST_F(DeckLineFile, GivesALineToEachSide) {
  // The third record gives no line: the first two fill starboard and port.
  read(record(2, 5) + record(3, 6) + record(4, 7));
  ASSERT_EQ(list.aantal_auxlijnen, 2);
  EXPECT_EQ(list.auxlijnen[1].zijde, zijde_type::sb_only);
  EXPECT_EQ(list.auxlijnen[1].points().back().punt, (vector_type0{10, 4, 5, 0}));
  EXPECT_EQ(list.auxlijnen[2].zijde, zijde_type::ps_only);
  EXPECT_EQ(list.auxlijnen[2].aantal_punten, 3);

  read(record(2, 8));
  EXPECT_EQ(list.auxlijnen[2].points().back().punt.z, 8);
}

TEST_F(DeckLineFile, StoresALoneLineForBothSides) {
  const auto bytes = saved();
  ASSERT_EQ(bytes.size(), 12004);
  EXPECT_TRUE(bytes.substr(0, 6002) == bytes.substr(6002));
  EXPECT_EQ(number_at<std::int16_t>(bytes, 0), 2);
  EXPECT_EQ(number_at<float>(bytes, 14), 12.3456789f);
  // The unused third point, at 2 + 2 * 12 = 26, is stored as a quiet NaN.
  EXPECT_EQ(number_at<std::uint32_t>(bytes, 26), 0x7FC00000);
  EXPECT_THAT(user.broadcasts, ElementsAre(21));
}

TEST_F(DeckLineFile, KeepsTheCountOfALineThatWasNeverGiven) {
  list.auxlijnen[1].lijnsoort = vrmfile_auxlijnsoort::other;
  const auto bytes = saved();
  EXPECT_EQ(number_at<std::int16_t>(bytes, 6002), -1);
  read(bytes);
  EXPECT_EQ(list.auxlijnen[1].aantal_punten, -1);
  EXPECT_THAT(list.auxlijnen[1].points(), IsEmpty());
}

TEST_F(DeckLineFile, DamageChangesNothing) {
  // The first record is sound, yet a count of 501 in the second leaves the whole list as it was.
  EXPECT_THAT(recoverable_error_of([&] { read(record(2, 5) + record(501, 5)); }), HasSubstr("aantal_punten is 501"));
  EXPECT_THAT(recoverable_error_of([&] { read(record(2, 5).substr(1)); }), HasSubstr("multiple of 6002 bytes."));
  EXPECT_TRUE(auxiliary_lines_payload(list) == auxiliary_lines_payload(sample_lines()));
}

TEST(DeckLines, TakeNewPointsInPlaceAndPassOverOtherLines) {
  auto list = sample_lines();
  list.auxlijnen[++list.aantal_auxlijnen] = {.aantal_punten = 7, .lijnsoort = vrmfile_auxlijnsoort::other};
  // The sample's only deck line takes the second entry, 4. The line of the other kind keeps its 7,
  // and the first entry, 3, is added at the end as a new line.
  points_to_deck_lines(list, {{.aantal_punten = 3}, {.aantal_punten = 4}});
  std::vector<int> counts;
  for (const auto& line : list.lines()) counts.push_back(line.aantal_punten);
  EXPECT_THAT(counts, ElementsAre(4, 7, 3));
}

}  // namespace
}  // namespace sombrelk
