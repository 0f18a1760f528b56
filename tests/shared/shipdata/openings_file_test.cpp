/*
 * Checks how openings go to and from the file of a ship, with records built byte by byte. Records
 * of 46 bytes and older ones of 34 occur, and the reader has to tell them apart by the file size
 * alone. The fixture reads each file into the same list and saves from it, so a test can also see
 * whether a failed read disturbed what an earlier one left.
 */
#include "shipdata/openings/openings_file.hpp"

#include "tests/shared/shipdata/ship_files.hpp"

namespace sombrelk {
namespace {

// The fields that both layouts share: a length byte with 20 characters of name, three floats from
// 21 and the kind at 33. With size 34 the record ends there.
byte_image opening(std::size_t size) {
  return byte_image(size).put_long_string(0, "air pipe").put(21, 1.5f).put(25, -2.f).put(29, 7.f).put(33, '\x09');
}

std::string current_record() {
  return opening(46).put<std::uint16_t>(34, 65535).put(37, true).put<std::uint16_t>(38, 12).put(40, '\x02').bytes();
}

class OpeningsFile : public ship_files {
 protected:
  bool read(const std::string& bytes) {
    make_file(file, bytes);
    return read_openings_file(ship, 0, state, list);
  }
  bool save() { return write_openings_file(list, state, list_destination::block_and_file); }

  std::string file = ship + ".ope";
  vrmfile_openingen_type list;
  // Refers into list, so it has to be declared after it.
  vrmfile_opening_type& first = list.openingen[1];
};

TEST_F(OpeningsFile, ReadsAndWritesTheCurrentLayout) {
  first.afstand_WL = 3;
  ASSERT_TRUE(read(current_record()));
  EXPECT_EQ(list.aantal_openingen, 1);
  EXPECT_EQ(std::tuple(first.naam, first.lengte, first.breedte, first.hoogte), std::tuple("air pipe", 1.5f, -2.f, 7.f));
  EXPECT_EQ(opening_kind_text(first.soort), "Emergency exit");
  EXPECT_EQ(std::tuple(first.compartiment_id, first.compartiment_id_Vline_point), std::tuple(65535, 12));
  EXPECT_TRUE(first.elders_beheerd && !first.verbonden_met_compartiment);
  EXPECT_EQ(ord(first.eigenschap), 2);
  EXPECT_EQ(first.afstand_WL, 3) << "the file has no say in this";

  // Emptied first, so that the contents compared below can only come from the save.
  make_file(file, "");
  EXPECT_TRUE(save());
  EXPECT_EQ(contents_of(file), current_record());
  EXPECT_THAT(user.broadcasts, ElementsAre(20));
}

TEST_F(OpeningsFile, TellsTheLayoutsApartBySize) {
  read(repeated(current_record(), 17));  // 782 bytes, which 23 older records would fill too
  EXPECT_EQ(list.aantal_openingen, 17);
  // 340 bytes is no multiple of 46 but is ten times 34. This layout has no compartment, so the
  // 65535 of the read before must give way to 0.
  read(repeated(opening(34).bytes(), 10));
  EXPECT_EQ(std::tuple(list.aantal_openingen, first.hoogte, first.compartiment_id), std::tuple(10, 7.f, 0));
  EXPECT_TRUE(read(""));
  EXPECT_EQ(list.aantal_openingen, 0);
  // Saving an empty list removes the file instead of leaving one without records.
  EXPECT_TRUE(save());
  EXPECT_THAT(folder.names(), IsEmpty());
}

TEST_F(OpeningsFile, TellsOfEachOpeningThatDoesNotFit) {
  read(repeated(current_record(), 257));
  EXPECT_EQ(list.aantal_openingen, 255);
  EXPECT_EQ(user.messages.size(), 2);
  EXPECT_TRUE(user.was_told("maximum number of 255. A number of openings will not be read."));
}

TEST_F(OpeningsFile, DamageChangesNothing) {
  read(repeated(current_record(), 2));
  const auto error_of = [&](const std::string& bytes) { return recoverable_error_of([&] { read(bytes); }); };
  EXPECT_EQ(error_of(current_record() + 'x'), "Binding error: the size of " + file + " is not a multiple of 46 bytes.");
  EXPECT_EQ(error_of(opening(46).put(33, '\x0b').bytes()), "11 is no member of soort_opening_type");
  EXPECT_EQ(error_of(opening(46).put(0, '\x15').bytes()), "Length 21 is larger than capacity 20");
  EXPECT_EQ(std::tuple(list.aantal_openingen, first.compartiment_id), std::tuple(2, 65535));
}

TEST_F(OpeningsFile, ANumberThatDoesNotFitLeavesTheOldFile) {
  read(repeated(current_record(), 2));
  // The file has 16 bits for this number, so 65535 is the highest that can be written.
  list.openingen[2].compartiment_id = 65536;
  EXPECT_EQ(recoverable_error_of([&] { save(); }), "Conversion positive overflow");
  EXPECT_EQ(contents_of(file), repeated(current_record(), 2));
}

}  // namespace
}  // namespace sombrelk
