/*
 * Checks the requirement file: a tree of sets, each followed by its table of trims and then by its
 * sub-sets, without any index. Images of single records are put one behind the other to form such
 * trees, in the current layout of 2776 bytes and in that of version 2 with 2727. Reading a file of
 * version 2 first rewrites it in the current layout, with a backup beside it while that is going
 * on. Other tests cover repairs that are made to older values during reading, and damage, which
 * must leave both the list and an old file as they were.
 */
#include "shipdata/requirements/detail/requirement_file.hpp"

#include <sys/resource.h>

#include <csignal>

#include "compat/records/codec.hpp"
#include "shipdata/requirements/detail/version2_record.hpp"
#include "tests/shared/shipdata/ship_files.hpp"
#include "tests/support/child_process.hpp"

namespace sombrelk {
namespace {

// A valid current record: marker, version 4 and id in front, and cosine powers of 1, which reading
// leaves alone. The number of trims occurs twice, at 1298 as the count and at 1310 as the upper
// end of an index range that starts with the 1 at 1306.
byte_image set_image(std::int32_t id, std::int32_t subsets = 0, std::int32_t trims = 0) {
  byte_image image(2776);
  image.put(0, 0x6F1300A9).put(4, 4).put(8, id).put_short_string(14, 255, "IMO A.749");
  for (const auto text : {271, 528, 785}) image.put_short_string(text, 255, "");
  for (const auto power : {1125, 1129, 1133}) image.put(power, 1.f);
  return image.put(1151, subsets).put(1298, trims).put(1306, 1).put(1310, trims);
}

// A record of version 2, whose first byte is the version. The kind at 441 decides whether a table
// or a criterion follows.
byte_image old_image(std::uint8_t kind, std::uint16_t subsets = 0) {
  byte_image image(2727);
  return image.put(0, '\x02')
      .put_short_string(10, 80, "old")
      .put_short_string(92, 80, "")
      .put(299, subsets)
      .put(441, kind);
}

class RequirementFile : public ship_files {
 protected:
  // The reference is to the first set in list, so the next read changes what it shows.
  const stabiliteitseisverzameling_type& read(const std::string& bytes) {
    make_file(file, bytes);
    EXPECT_TRUE(read_requirement_sets(ship, 0, state, list));
    return list.sets().front();
  }
  const stabiliteitseisverzameling_type& read(const byte_image& image) { return read(image.bytes()); }
  std::string error_of(const std::string& bytes) {
    return recoverable_error_of([&] { read(bytes); });
  }
  bool save() { return write_requirement_sets(list, state, list_destination::block_and_file); }

  std::string file = ship + ".req";
  vrmfile_stabeis_type list;
};

TEST_F(RequirementFile, HoldsTheTableOfASetBeforeItsSubSets) {
  // The 15 parameters start at 1366 and take 91 bytes each, so they end at 2731, where the wind id
  // begins. The next statement fills the fifteenth, at 1366 + 14 * 91.
  auto top = set_image(1, 2, 1).put(13, '\x60').put(1144, '\x07').put(1295, '\x1c').put(1340, 60.f).put(2731, 9);
  top.put(1366 + 14 * 91 + 51, 0.5f).put(2772, '\x04');
  // 38 bytes of head, then draughts of 8 bytes. Offset 54 is 38 + 2 * 8, the third draught, with
  // its maximum KG at 58.
  const auto trim = byte_image(38 + 3 * 8).put(0, -0.5f).put(12, 3).put(30, 1).put(34, 3).put(54, 4.f).put(58, 7.f);
  // Set 1 announces two sub-sets, so it takes 2 and 3, and set 4 becomes the second set of the
  // list.
  const auto rest = trim.bytes() + set_image(2).bytes() + set_image(3).bytes() + set_image(4).bytes();
  // The two odd numbers go only into the copy that is read. They stand where stored links were,
  // must not be followed, and are zero again in the file that is saved.
  const auto& set = read(byte_image(top).put(1155, 0x0BADF00D).put(1366 + 83, 0x0BADF00D).bytes() + rest);

  EXPECT_EQ(std::tuple(set.naam, ord(set.moeder_voorschrift), ord(set.stabiliteitseis)),
            std::tuple("IMO A.749", 96, 28));
  EXPECT_EQ(std::tuple(set.verplichte_winddruk, set.wind_id, ord(set.sleepkracht_arm)), std::tuple(60.f, 9, 4));
  EXPECT_EQ(set.parameters[15].modifier4.vaste_waarde, 0.5f);
  EXPECT_EQ(set.trims().back().draughts().back().de_maxkg, 7);
  EXPECT_EQ(std::tuple(set.subsets().back().id_nummer, list.sets().back().id_nummer), std::tuple(3, 4));

  // The writer puts its own version in the record, so this 9 does not reach the file.
  list.stabiliteitseisverzamelingen[1].versienr = 9;
  EXPECT_TRUE(save());
  EXPECT_TRUE(contents_of(file) == top.bytes() + rest);
  EXPECT_THAT(user.broadcasts, ElementsAre(24));
}

// Kinds 4 and 5 turn into kind 3 with a power of 2 and 3. A kind 3 whose power is practically
// zero, here 1e-6, gets power 1.
TEST_F(RequirementFile, TurnsOlderCosinesIntoPowers) {
  const auto& set =
      read(set_image(1).put(1330, '\x04').put(1125, 0.f).put(1331, '\x03').put(1129, 1e-6f).put(2773, '\x05'));
  EXPECT_EQ(std::tuple(ord(set.hellende_windarm), set.macht_van_cosinus_windarm), std::tuple(3, 2.f));
  EXPECT_EQ(std::tuple(ord(set.met_extern_moment), set.macht_van_cosinus_extern_moment), std::tuple(3, 1.f));
  EXPECT_EQ(std::tuple(ord(set.met_draaicirkel_functie), set.macht_van_cosinus_draaicirkel), std::tuple(3, 3.f));
}

TEST_F(RequirementFile, GivesACraneLoadCriterionItsFunctionOnce) {
  constexpr std::size_t parameter = 1366 + 2 * 91;
  auto criterion = set_image(2).put(1295, '\x0c').put(parameter, 5.f);
  // The order matters: without is taken before put changes criterion. The function goes into a
  // modifier other than the first, which is why modifier1 reads as 0 for with.
  const auto without = criterion.bytes(), with = criterion.put(parameter + 35, '\x1b').bytes();
  const auto third_of = [&](std::int32_t valid_for, const std::string& subset) {
    const auto& set = read(set_image(1, 1).put(1150, true).put(1050, valid_for).bytes() + subset);
    const auto& third = set.subeisen[1].parameters[3];
    return std::pair(third.constante, ord(third.modifier1.functie));
  };
  // Only here is anything changed: the constant 5 becomes 1 and function 27 fills the first
  // modifier. It does not happen if the parameter already has that function, or if the set above
  // is valid for 3.
  EXPECT_EQ(third_of(1, without), std::pair(1.f, 27));
  EXPECT_EQ(third_of(1, with), std::pair(5.f, 0));
  EXPECT_EQ(third_of(3, without), std::pair(5.f, 0));
}

TEST_F(RequirementFile, DamageIsAnErrorAndGivesNoPartOfTheList) {
  const auto sound = set_image(1).bytes();
  read(set_image(77));
  EXPECT_THAT(error_of(sound + sound.substr(0, 100)), HasSubstr("Unexpected EOF"));
  EXPECT_THAT(error_of(repeated(sound, 101)), HasSubstr("is 101"));
  EXPECT_THAT(error_of(set_image(1, 36).bytes()), HasSubstr("aantal_subeisen is 36"));
  // Each record announces one sub-set, so the 300 records form one chain and not a list.
  EXPECT_THAT(error_of(repeated(set_image(1, 1).bytes(), 300)), HasSubstr("depth"));
  EXPECT_THAT(error_of(set_image(1).put(1366 + 5, '\x1f').bytes()), HasSubstr("31 is no member of real_functie_type"));
  EXPECT_NE(error_of(set_image(1, 0, INT32_MAX).bytes()), "no error");
  // Set 77 was read before the damage, and is still there after six failed reads.
  ASSERT_EQ(list.sets().size(), 1);
  EXPECT_EQ(list.sets().front().id_nummer, 77);
}

TEST_F(RequirementFile, TheStoredWindowOfAListGivesWayToTheCountOfWhatFollows) {
  constexpr std::size_t window_of_trims = 1302;
  const auto image = set_image(1).put(window_of_trims + 4, -(1 << 24)).put(window_of_trims + 8, 1 << 24);
  const std::string bytes = image.bytes();
  ByteSlice stored(bytes);
  // Plain decoding keeps the stored range as it is. If reading did so too, a trim added later
  // would join a list of more than 33 million positions.
  ASSERT_EQ(decoded<stabiliteitseisverzameling_type>(stored).extern_maxkg_per_trim.lowest_index(), -(1 << 24));
  read(image);
  auto& set = list.stabiliteitseisverzamelingen[1];
  EXPECT_TRUE(set.extern_maxkg_per_trim.is_empty());
  set.add_trim().add_draught(2, 3);
  EXPECT_EQ(set.extern_maxkg_per_trim.end() - set.extern_maxkg_per_trim.begin(), 1);
}

TEST_F(RequirementFile, ALaterVersionEndsTheProgram) {
  for (const auto& bytes : {set_image(1).put(4, 5).bytes(), std::string("\x07")}) {
    make_file(file, bytes);
    // EXPECT_EXIT looks at the error output of a child process. The user port is taken away within
    // that child, so the one of the fixture stays in place.
    EXPECT_EXIT((install_user_port(nullptr), check_requirement_file_version(file)), testing::ExitedWithCode(1),
                "You need to update your Ruvo software");
  }
}

TEST_F(RequirementFile, ConvertsATableOfVersion2) {
  // A trim takes 326 bytes: its value, a 16-bit count, 40 draughts and 40 maxima. For the third
  // draught that gives 445 + 6 + 8 and 445 + 166 + 8, and the second trim starts at 445 + 326.
  auto old = old_image(24).put(7, '\x16').put(198, 0xF5).put(442, true).put<std::int16_t>(443, 2);
  old.put<std::int16_t>(449, 3).put(445 + 6 + 8, 4.f).put(445 + 166 + 8, 7.f).put(445 + 326, 1.5f);
  const auto& set = read(old);
  EXPECT_EQ(std::tuple(set.naam, ord(set.stabiliteitseis), ord(set.moeder_voorschrift)), std::tuple("old", 26, 38));
  EXPECT_TRUE(set.buiten_grenzen_geldig && set.mg_interpoleren);
  // Only the low bits of 0xF5 are kept, which leaves 5.
  EXPECT_EQ(set.geldig_voor_berekeningssoort, 5);
  // The angle is zero in this image, and a zero becomes 6. The next test stores 15, which is kept.
  EXPECT_EQ(set.maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is, 6);
  const auto& last = set.trims().front().draughts().back();
  EXPECT_EQ(std::tuple(last.de_diepgang, last.de_maxkg, set.trims().back().de_trim), std::tuple(4.f, 7.f, 1.5f));
  EXPECT_EQ(contents_of(file).substr(0, 8), hex_bytes("A9 00 13 6F 04 00 00 00"));
  // The backup is gone once the conversion has succeeded.
  EXPECT_THAT(folder.names(), ElementsAre("barge.req"));
}

TEST_F(RequirementFile, ConvertsATreeOfVersion2Criteria) {
  // 60000 does not fit in a signed 16-bit number, so it shows that the field is read as unsigned.
  auto old = old_image(25, 2).put(285, 15.f).put<std::uint16_t>(444, 60000).put(452, true).put(465, 40.f).put(489, 8.f);
  // Parameters take 29 bytes in this version. The fifteenth starts at 494 + 14 * 29 = 900, and the
  // wind id follows it at 929.
  old.put(494 + 14 * 29, 0.2f).put(494 + 14 * 29 + 23, '\x1a').put(929, 11).put(970, '\x02');
  // The second record has a sub-set of its own, so the third belongs to it and the fourth to the
  // top.
  const auto& set = read(old.bytes() + old_image(1, 1).bytes() + old_image(2).bytes() + old_image(3).bytes());
  EXPECT_EQ(std::tuple(ord(set.stabiliteitseis), set.wind_id, ord(set.sleepkracht_arm)), std::tuple(27, 11, 2));
  EXPECT_EQ(std::tuple(set.verplichte_winddruk, set.extern_moment), std::tuple(40.f, 8.f));
  EXPECT_EQ(set.maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is, 15);
  EXPECT_EQ(set.maximum_aantal_lekke_compartimenten_voor_toepasbaarheid, 60000);
  EXPECT_EQ(std::tuple(set.parameters[15].constante, ord(set.parameters[15].modifier4.functie)), std::tuple(0.2f, 26));
  EXPECT_EQ(std::tuple(ord(set.met_draaicirkel_functie), ord(set.met_sleepkracht)), std::tuple(3, 1));
  EXPECT_EQ(ord(set.subeisen[1].met_draaicirkel_functie), 1);
  EXPECT_EQ(ord(set.subeisen[1].subeisen[1].stabiliteitseis), 2);
  EXPECT_EQ(ord(set.subeisen[2].stabiliteitseis), 3);
}

TEST_F(RequirementFile, RenumbersTheRegulationsOfVersion2) {
  // The numbers do not shift by a fixed amount: 10 becomes 11, but 44 becomes 60, and 4 moves
  // behind its neighbours to 29.
  for (const auto& [old, now] :
       {std::pair{3, 3}, {4, 29}, {5, 5}, {10, 11}, {21, 23}, {44, 60}, {54, 79}, {55, 82}, {58, 86}, {67, 96}})
    EXPECT_EQ(ord(read(old_image(0).put(7, static_cast<char>(old))).moeder_voorschrift), now);
}

TEST_F(RequirementFile, TakesTheDateOfVersion2InEitherOrder) {
  const auto time_of = [&](int first, int third) {
    return read(old_image(0).put(174, first).put(178, 1).put(182, third).put(194, 1)).laatste_modificatietijd.ticks();
  };
  // 31 January 1970, one second past midnight, in ticks of 100 ns: 30 whole days and a second
  // after the start of 1970.
  const auto expected = FILETIME::ticks_before_1970 + (30 * 86400 + 1) * 10'000'000ULL;
  EXPECT_EQ(time_of(1970, 31), expected);
  EXPECT_EQ(time_of(31, 1970), expected);
  EXPECT_EQ(time_of(0, 0), 0);
}

TEST_F(RequirementFile, LeavesADamagedFileOfVersion2Alone) {
  // In turn: an unknown kind, regulation 68, a sub-set that is not there, 36 sub-sets, 8 trims
  // where 7 fit and 41 draughts where 40 fit.
  for (const auto& old : {old_image(27), old_image(0).put(7, '\x44'), old_image(0, 1), old_image(0, 36),
                          old_image(24).put<std::int16_t>(443, 8), old_image(24).put(443, '\x01').put(449, '\x29')}) {
    EXPECT_NE(error_of(old.bytes()), "no error");
    EXPECT_TRUE(contents_of(file) == old.bytes());
  }
}

TEST_F(RequirementFile, ADiskThatFillsUpDuringTheConversionLosesNothing) {
  const auto old = old_image(1).bytes();
  make_file(file, old);
  child_process converter([&] {
    // Enough for the 2727 bytes of the backup but not for the 2776 of the new record. Limit and
    // signal setting hold for a whole process, hence the child. Without SIG_IGN the signal would
    // end it before the write could report a failure.
    const rlimit room_for_the_old_record_only{2750, 2750};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &room_for_the_old_record_only);
    return recoverable_error_of([&] { read_requirement_sets(ship, 0, state, list); }) == "no error" ? 1 : 0;
  });
  EXPECT_EQ(converter.wait(), 0);
  EXPECT_TRUE(contents_of(file) == old && contents_of(file + ".V2") == old);

  EXPECT_TRUE(read_requirement_sets(ship, 0, state, list));
  EXPECT_THAT(folder.names(), ElementsAre("barge.req"));
}

TEST_F(RequirementFile, KeepsABackupThatIsAllThereIs) {
  make_file(file, "");
  make_file(file + ".V2", old_image(1).bytes());
  // The file itself is empty, so the backup must not be cleared away as a leftover.
  check_requirement_file_version(file);
  EXPECT_THAT(folder.names(), ElementsAre("barge.req", "barge.req.V2"));
}

TEST(RequirementOfVersion2, HoldsOnlyThePartThatItsKindSelects) {
  // Offset 2723 holds the last float of the record, the fortieth maximum of the seventh trim.
  const auto table = old_image(24).put(2723, 7.f).bytes();
  const auto criterion = old_image(3).put(973, '\x01').bytes();
  // The criterion ends at 974, so the 1753 bytes of filler complete a record of 2727. They are
  // skipped in reading and come out as zeros in writing.
  const auto both = table + criterion.substr(0, 974) + std::string(1753, 'x');
  ByteSlice bytes(both);
  auto record = decoded<stabiliteitseis_v2_type>(bytes);
  EXPECT_TRUE(encoded(record) == table);
  decodeValue(record, bytes);
  EXPECT_TRUE(encoded(record) == criterion && bytes.empty());
  // Decoding the criterion into the same record leaves the table of the first one in place, but it
  // is not written.
  EXPECT_EQ(record.table.extern_maxkg_trimmen[7].de_maxkg[40], 7);
}

}  // namespace
}  // namespace sombrelk
