/*
 * Checks that wind contours and wind data survive the trip between their binary files and the
 * lists in memory, and that damaged files and failed saves are reported. Builders lay out a file
 * image byte by byte; a fixture writes it next to the ship, reads it into its list and can save
 * that list again. The tests then compare fields, messages and the bytes on disk. List and `state`
 * carry over between the reads and saves of one test.
 */
#include "shipdata/wind/detail/contours_file.hpp"
#include "shipdata/wind/detail/wind_data_file.hpp"
#include "tests/shared/shipdata/ship_files.hpp"

namespace sombrelk {
namespace {

// The offsets follow from the record sizes: 8 bytes before the head, 218 for the head, 244 for a
// contour and 204 for an outline. So the contour starts at 226, the outline at 470 and the points
// at 674.
constexpr std::size_t head_at = 8, contour_at = head_at + 218, outline_at = contour_at + 244,
                      point_at = outline_at + 204;

/// One contour of one outline of two points.
byte_image contours_image() {
  byte_image image(point_at + 2 * 40);
  image.put(0, 0x6F1300A9).put(4, 1).put<std::uint64_t>(head_at, 1234).put(head_at + 112, 14).put(head_at + 116, 1);
  image.put(head_at + 128, '\x07');
  for (const auto spare :
       {head_at + 8, head_at + 60, contour_at + 34, contour_at + 86, outline_at + 30, outline_at + 82})
    image.put_short_string(spare, 50, "");
  image.put(contour_at, 1).put_short_string(contour_at + 4, 28, "loaded").put(contour_at + 138, 14);
  image.put(contour_at + 142, 1).put_short_string(outline_at, 28, "hull").put(outline_at + 134, 1.2f);
  image.put(outline_at + 146, 255).put(outline_at + 162, 2).put(outline_at + 175, true);
  return image.put(outline_at + 188, 1).put(outline_at + 192, 2).put(point_at + 40, 30.0).put(point_at + 56, 9.0);
}

// Point 2 lies at 48 and takes 8 bytes for its two floats, so point 500 ends at 4040, where the
// flag byte sits. A count of 501 at offset 5 therefore cannot fit in a record.
byte_image older_contour(std::uint16_t id) {
  return byte_image(4043).put(3, id).put<std::uint16_t>(5, 2).put_long_string(11, "old").put(48, 30.f).put(52, 9.f);
}

class ContoursFile : public ship_files {
 protected:
  bool read(const std::string& suffix, const std::string& bytes) {
    make_file(ship + suffix, bytes);
    return read_wind_contours(ship, 0, state, list);
  }
  bool save() { return write_wind_contours(list, state, list_destination::block_and_file); }

  vrmfile_contouren_type list;
  // These references are bound before the first read and used after reads and after `list = {}`,
  // so both have to change the elements in place. `list` must stay declared above them, because
  // members are initialised in that order.
  vrmfile_contour_type& contour = list.contouren[1];
  vrmfile_deelcontour_type& outline = contour.deelcontouren[1];
};

TEST_F(ContoursFile, WritesBackAllButAddresses) {
  auto image = contours_image();
  // The read has to accept junk in these places, and the save must not carry it over: the file has
  // to equal the plain image, down to the 2 at `outline_at + 192`.
  for (const auto link : {head_at + 138, contour_at + 164, outline_at + 184, outline_at + 192, point_at + 32})
    image.put(link, 0x0BADF00D);
  ASSERT_TRUE(read(".wd3", image.bytes()));
  EXPECT_EQ(list.creatietijd.ticks(), 1234);
  EXPECT_EQ(std::tuple(contour.niet_geselecteerd, contour.naam, contour.contour_id), std::tuple(1, "loaded", 14));
  EXPECT_EQ(std::tuple(outline.weerstandscoefficient, outline.deelcontourkleur[2]), std::tuple(1.2f, 255));
  EXPECT_EQ(outline.points().back().punt, (vector_type0{30, 0, 9, 0}));

  EXPECT_TRUE(save());
  EXPECT_EQ(contents_of(ship + ".wd3"), contours_image().bytes());
  EXPECT_THAT(user.broadcasts, ElementsAre(22));
}

TEST_F(ContoursFile, DamageIsShownAndChangesNothing) {
  const auto whole = contours_image().bytes();
  read(".wd3", whole);
  // In order: a wrong leading number, a file that stops 10 bytes into the contour, one contour
  // more than the 20 that fit, a negative count, and a count whose points would take some 86 GB.
  const std::pair<std::string, std::string> cases[] = {
      {contours_image().put(0, 5).bytes(),
       "Not a valid Ruvo file: " + ship + ".wd3 (vrmfile.vrmfile_lees_windcontouren)"},
      {whole.substr(0, contour_at + 10), "Unexpected EOF"},
      {contours_image().put(head_at + 116, 21).bytes(), "aantal_contouren is 21"},
      {contours_image().put(outline_at + 162, -1).bytes(), "aantal_deelcontour_punten is -1"},
      {contours_image().put(outline_at + 162, INT32_MAX).bytes(), "(vrmfile."},
  };
  for (const auto& [bytes, complaint] : cases) {
    user.messages.clear();
    EXPECT_FALSE(read(".wd3", bytes));
    ASSERT_TRUE(user.was_told(complaint)) << complaint;
    EXPECT_EQ(user.messages[0].caption, "Error reading wind contours");
    // The list must still hold what the first read put there. Its packed form lacks the 8 bytes
    // before the head.
    EXPECT_EQ(packed_wind_contours(list), whole.substr(head_at));
  }
}

TEST_F(ContoursFile, AFailedSaveIsToldToUserAndCaller) {
  read(".wd3", contours_image().bytes());
  make_read_only(ship + ".wd3");
  EXPECT_FALSE(save());
  EXPECT_TRUE(user.was_told(ship + ".wd3"));
  EXPECT_EQ(contents_of(ship + ".wd3"), contours_image().bytes());
}

TEST_F(ContoursFile, ConvertsTheOlderFileOnce) {
  // That makes 21 records for a list of 20, so one is dropped. Each contour becomes one outline
  // with two points, which gives the 244 + 204 + 80 bytes apiece in the new file.
  const auto older = older_contour(3).put(4040, true).bytes() + repeated(older_contour(14).bytes(), 20);
  ASSERT_TRUE(read(".wd1", older));
  EXPECT_EQ(std::tuple(list.aantal_contouren, list.maximum_contour_id), std::tuple(20, 14));
  EXPECT_TRUE(contents_of(ship + ".wd1") == older && contents_of(ship + ".wd1.org") == older);
  EXPECT_EQ(contents_of(ship + ".wd3").size(), 226 + 20 * (244 + 204 + 2 * 40));

  // With the list emptied and the .wd1 file spoiled, the values below can come only from the .wd3
  // file of the first read.
  list = {};
  ASSERT_TRUE(read(".wd1", "no longer looked at"));
  EXPECT_EQ(std::tuple(contour.niet_geselecteerd, contour.contour_id, outline.naam), std::tuple(1, 3, "old"));
  EXPECT_EQ(outline.weerstandscoefficient, 1);
  EXPECT_EQ(outline.points().back().punt, (vector_type0{30, 0, 9, 0}));
}

TEST_F(ContoursFile, LeavesADamagedOlderFileAlone) {
  EXPECT_THAT(recoverable_error_of([&] { read(".wd1", older_contour(3).put<std::uint16_t>(5, 501).bytes()); }),
              HasSubstr("aantal_punten is 501"));
  EXPECT_THAT(folder.names(), ElementsAre("barge.wd1"));
}

// Entries count from 1. Twelve of them fill the bytes from 40 up to 432616, where the wind areas
// begin.
constexpr std::size_t entry_at(int number) { return 40 + (number - 1) * 36048; }

/// A set of two areas, with one table of two rows in the entry at `entry`, and something in all that is only kept.
byte_image wind_image(std::size_t entry = entry_at(1)) {
  byte_image image(432973);
  image.put(0, true).put<std::uint16_t>(3, 7).put<std::uint16_t>(5, 2).put_long_string(11, "storm");
  image.put(432616 + 16, 20.f).put(432616 + 20, 51.4f).put(432945, true).put(432960, 2.5f).put(432972, '\x02');
  // Row 2 lies at `entry + 45` with 8 bytes to a row, so row 200 ends exactly at the flag on
  // `entry + 1637`; row 201 would overwrite it.
  image.put<std::uint16_t>(entry, 14).put<std::uint16_t>(entry + 2, 2).put(entry + 45, 3.f).put(entry + 49, 0.25f);
  for (const auto kept : {1UL, 8UL, 432944UL, 432950UL, 432970UL, entry + 9, entry + 1640, entry_at(12) + 36047})
    image.put(kept, '\x55');
  return image.put(entry + 1637, true);
}

class WindDataFile : public ship_files {
 protected:
  bool read(const std::string& bytes) {
    make_file(file, bytes);
    return read_wind_data(ship, 0, state, list);
  }
  bool save() { return write_wind_data(list, state, list_destination::block_and_file); }

  std::string file = ship + ".wd2";
  vrmfile_alle_wind_gegevens_type list;
  vrmfile_wind_gegevens_type& set = list.wind_gegevens[1];
};

TEST_F(WindDataFile, ClosesUpTheTablesThatAreInUse) {
  // The table sits in entry 3 behind two empty ones and must become the first in the list. The 7
  // in the last byte has to read as 2.
  ASSERT_TRUE(read(wind_image(entry_at(3)).put(432972, '\x07').bytes()));
  EXPECT_EQ(std::tuple(list.aantal_wind_gegevens, list.maximum_wind_gegevens_id), std::tuple(1, 10));
  EXPECT_EQ(std::tuple(set.niet_geselecteerd, set.naam, set.wind_gegevens_id), std::tuple(true, "storm", 7));
  EXPECT_EQ(std::tuple(set.vast_punt_voor_windarm, ord(set.windarm_onderwater)), std::tuple(2.5f, 2));
  EXPECT_EQ(std::tuple(set.areas().back().top, set.areas().back().pressure), std::tuple(20.f, 51.4f));
  ASSERT_EQ(set.lever_tables().size(), 1);
  const auto& table = set.lever_tables().front();
  EXPECT_EQ(std::tuple(table.contour_id, table.momenten_handmatig_ingevoerd), std::tuple(14, true));
  EXPECT_EQ(std::tuple(table.rows().back().draught, table.rows().back().lever), std::tuple(3.f, 0.25f));

  save();
  EXPECT_EQ(number_at<std::uint16_t>(contents_of(file), entry_at(1)), 14);
  EXPECT_EQ(number_at<std::uint32_t>(contents_of(file), entry_at(3)), 0);
}

TEST_F(WindDataFile, WritesBackWhatTheListHasNoUseFor) {
  read(wind_image().bytes());
  set.wind_gegevens_id = 8;
  EXPECT_TRUE(save());
  EXPECT_TRUE(contents_of(file) == wind_image().put<std::uint16_t>(3, 8).bytes());
  EXPECT_THAT(user.messages, IsEmpty());
  EXPECT_THAT(user.broadcasts, ElementsAre(23));
}

TEST_F(WindDataFile, TellsOfTablesThatItHasNoRoomFor) {
  read(wind_image().bytes());
  // The loaded table, with id 14, comes first, so ids 2 to 12 take places 2 to 12 and the last
  // three are left out.
  for (int id = 2; id <= 15; ++id) set.add_lever_table() = {.contour_id = id, .aantal_windarm_punten = 1};
  EXPECT_TRUE(save());
  EXPECT_TRUE(user.was_told("storm have 15 wind lever tables, of which only the first 12"));
  read_wind_data(ship, 0, state, list);
  EXPECT_EQ(set.lever_tables().back().contour_id, 12);
}

TEST_F(WindDataFile, RefusesWhatDoesNotFitEitherWay) {
  const auto error_of = [&](const byte_image& image) { return recoverable_error_of([&] { read(image.bytes()); }); };
  EXPECT_THAT(error_of(wind_image().put<std::uint16_t>(5, 41)), HasSubstr("aantal_windgebieden is 41"));
  EXPECT_THAT(error_of(wind_image().put<std::uint16_t>(42, 201)), HasSubstr("aantal_windarm_punten is 201"));
  EXPECT_EQ(list.aantal_wind_gegevens, 0);

  read(wind_image().bytes());
  // The file keeps the id in 16 unsigned bits, so -1 cannot be stored and the file must stay as it
  // was.
  set.wind_gegevens_id = -1;
  EXPECT_EQ(recoverable_error_of([&] { save(); }), "Conversion negative overflow");
  EXPECT_TRUE(contents_of(file) == wind_image().bytes());
}

}  // namespace
}  // namespace sombrelk
