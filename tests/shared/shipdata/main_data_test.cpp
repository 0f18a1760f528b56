/*
 * Checks the .contdata file, with its table of draughts and displacements and its superstructures,
 * and the checks on the main data. The fixture builds a byte image, writes it as the ship's file
 * and reads it into the global table; complaints() then runs the checks and returns their messages
 * as text. Table, particulars, auxiliary lines and program name are all global, so the destructor
 * resets them for the next test.
 */
#include "base/messages/message_registry.hpp"
#include "base/program/program_identification.hpp"
#include "settings/store.hpp"
#include "shipdata/deck_lines/detail/deck_line_file.hpp"
#include "shipdata/main_data/detail/contdata.hpp"
#include "shipdata/main_data/detail/input_checks.hpp"
#include "tests/shared/shipdata/ship_files.hpp"

namespace sombrelk {
namespace {

/// A table in use, with the displacements 100, 400 and 900 at the draughts 1, 2 and 3, and one superstructure.
byte_image contdata_image() {
  // A row is 16 bytes from offset 9, a draught and a displacement as doubles, so row 3 has its
  // displacement 900 at 17 + 32 = 49. The names start at 3849, which leaves room for (3849 - 9) /
  // 16 = 240 rows.
  byte_image image(65060);
  image.put(0, 0x6F1300A9).put(4, 1).put(8, true).put(59049, 3).put(59057, 1).put(65059, '\x55');
  for (int row = 1; row <= 3; ++row)
    image.put(9 + 16 * (row - 1), 1.0 * row).put(17 + 16 * (row - 1), 100.0 * row * row);
  // Item 200 starts at 3849 + 138 * 200 = 31449, the base of the two boundaries below, and is read
  // as superstructures[1].
  for (int item = 0; item < 400; ++item) image.put_short_string(3849 + 138 * item, 80, item == 200 ? "poop" : "");
  return image.put(31449 + 82, 2.f).put(31449 + 86, 12.f);
}

class MainData : public ship_files {
 protected:
  // Values that pass the checks, so that a complaint comes from what a test changes.
  MainData() {
    particulars.lengte_waterlijn = particulars.gemalde_breedte = particulars.gemalde_holte =
        particulars.maximum_snelheid_in_knoop = 5;
  }

  ~MainData() override {
    particulars = {};
    data = {};
    ship_auxiliary_lines() = {};
    program_name.clear();
  }

  void read(const byte_image& image, contdata_reading how = contdata_reading::checked) {
    make_file(ship + ".contdata", image.bytes());
    read_contdata_file(how);
  }

  /// Each as its description followed by its extra text.
  static std::vector<std::string> complaints(superstructure_check check = superstructure_check::included) {
    // The result must agree with the messages: sound exactly when there are none. Clearing them
    // keeps one call's complaints out of the next.
    const bool is_sound = check_main_data_input(check);
    std::vector<std::string> texts;
    for (const auto& found : CER_reported_messages()) texts.push_back(found.message->description + found.extra);
    CER_clear_messages();
    EXPECT_EQ(is_sound, texts.empty());
    return texts;
  }

  globale_Ruvoparameters_type& particulars = Ruvoinstellingen.globale_Ruvoparameters;
  contdata_type& data = ship_contdata();
};

TEST_F(MainData, TheFileGivesACurveAndIsWrittenBackWithoutAnAddress) {
  // The four bytes at 63061 are ignored in reading and come back as zeros in the written file.
  read(contdata_image().put(63061, 0x0BADF00D));
  EXPECT_EQ(std::tuple(data.superstructures[1].naam, data.superstructures[1].forward_boundary),
            std::tuple("poop", 12.f));
  // The displacements are 100 times the square of the draught, so 2.5 must give 100 * 6.25 = 625.
  EXPECT_NEAR(spline2D_splinewaarde(data.draught_displacement_spline.value(), 2.5).y, 625, 1e-9);
  write_contdata_file();
  EXPECT_TRUE(contents_of(ship + ".contdata") == contdata_image().bytes());
}

TEST_F(MainData, AnUncheckedTableStaysInUseOnlyWhereItIsEdited) {
  for (const auto& [name, in_use] : {std::pair{"KORBAST", true}, {"quornavelle", true}, {"Sombrelk", false}}) {
    program_name = name;
    read(contdata_image(), contdata_reading::unchecked);
    EXPECT_EQ(data.is_used, in_use) << name;
  }
}

TEST_F(MainData, AFileThatCannotBeUsedIsRefused) {
  // A missing file is no error, even in a checked reading.
  read_contdata_file(contdata_reading::checked);  // there is none
  // In turn: one row more than the 240 that fit, a negative number of superstructures, one byte
  // too many, and an empty file.
  for (const auto& image :
       {contdata_image().put(59049, 241), contdata_image().put(59057, -1), byte_image(65061), byte_image(0)})
    EXPECT_NE(recoverable_error_of([&] { read(image); }), "no error");
  EXPECT_FALSE(data.is_used);

  // Without a user port these faults end the program with code 1. EXPECT_EXIT runs this in a child
  // process, so the port of the test itself stays installed.
  const auto read_on_console = [&](const byte_image& image) {
    install_user_port(nullptr);
    read(image);
  };
  EXPECT_EXIT(read_on_console(contdata_image().put(4, 2)), testing::ExitedWithCode(1), "You need to update");
  EXPECT_EXIT(read_on_console(contdata_image().put(59049, 0)), testing::ExitedWithCode(1), "must first be resolved");
}

TEST_F(MainData, TheTableMustRiseAndASuperstructureHaveLength) {
  read(contdata_image());
  EXPECT_THAT(complaints(), IsEmpty());
  // The draughts become 1, 2, 2: equal is not increasing. Likewise a superstructure from 12 to 12
  // has no length.
  data.draught_displacement[3].draught = 2;
  data.superstructures[1].aft_boundary = 12;
  EXPECT_THAT(complaints(), ElementsAre(HasSubstr("must be increasing"), HasSubstr("aft boundary")));
  data.draught_displacement_count = 0;
  // The superstructure is still faulty, but with its check skipped only the empty table is
  // reported.
  EXPECT_THAT(complaints(superstructure_check::skipped), ElementsAre(HasSubstr("has not yet been defined")));
}

TEST_F(MainData, EveryDimensionMustBeGiven) {
  particulars.lengte_waterlijn = undefined_float;
  // An undefined waterline length is passed over, whereas one of 0.0009 is refused below.
  EXPECT_THAT(complaints(), IsEmpty());
  particulars.lengte_waterlijn = particulars.gemalde_breedte = particulars.gemalde_holte = 0.0009f;
  particulars.maximum_snelheid_in_knoop = particulars.aanhangsel_coefficient = 0;
  EXPECT_THAT(complaints(), ElementsAre(HasSubstr("length waterline"), HasSubstr("breadth"), HasSubstr("depth"),
                                        HasSubstr("speed"), HasSubstr("appendage")));
}

TEST_F(MainData, TheDepthMustAgreeWithTheLowestDeckPoint) {
  const auto deck_line_at = [&](float height) {
    // The heights of the two points are at 10 and 22. The first is 7, so `height` is the lowest
    // while it stays under that.
    make_file(ship + ".dkl", byte_image(6002).put<std::int16_t>(0, 2).put(10, 7.f).put(22, height).bytes());
  };
  // The depth is 5, so a deck point at 5.05 is near enough; 5.2 below differs by 0.200 and is
  // reported.
  deck_line_at(5.05f);
  EXPECT_THAT(complaints(), IsEmpty());
  make_file(ship + ".dkl", "damaged");
  EXPECT_NE(recoverable_error_of([] { complaints(); }), "no error");
  // After the failed reading no file name may stay behind in the state.
  EXPECT_EQ(deck_line_state().file_name, "") << "the next check may be of another ship";
  deck_line_at(5.2f);
  EXPECT_THAT(complaints(),
              ElementsAre(HasSubstr("by 0.200 meter much from the lowest specified deckline point of 5.200 meter.")));
}

}  // namespace
}  // namespace sombrelk
