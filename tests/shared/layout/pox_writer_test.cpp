/*
 * Checks the text that POX_writer puts into a pox file, and the free functions that turn numbers
 * and side codes into that text. Most tests of the writer hand a callback to the fixture, which
 * writes the file in a temporary folder and reads it back as sections with counts, names, types
 * and records. A callback begins a section, adds records field by field or with one call per line,
 * and names the section only when ending it. The frame positions depend on global settings, which
 * the fixture replaces for each test and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/files/safe_save.hpp"
#include "base/settings_view.hpp"
#include "layout/structure/pox_writer.hpp"
#include "settings/store.hpp"
#include "settings/view.hpp"
#include "tests/shared/layout/pox_file_reader.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

/// Settings with frames of 0.5 m from x = 0, seen by the frame conversions.
class POXWriter : public ::testing::Test {
 protected:
  POXWriter() {
    install_program_settings_view();
    instellingen_niet_gelezen = false;
    bouwspanten_type& frames = Ruvoinstellingen.bouwspanten;
    frames.bouwspantinformatie_aanwezig = frames.gebruik_van_bouwspanten = true;
    frames.bouwspant_afstand[1] = 0.5;
  }
  ~POXWriter() override {
    // The frames go back to their default value, not to a saved one; the flag and the view do
    // return to what they were.
    Ruvoinstellingen.bouwspanten = {};
    instellingen_niet_gelezen = settings_unread_before;
    install_settings_view(view_before);
  }

  /// The file that `write` makes, read back.
  pox_file written(const std::function<void(POX_writer&)>& write) const {
    // The file is read only after save_text_file has returned, so the writer is gone and the text
    // complete by then.
    save_text_file(folder / "pox.txt", [&](text_file& output) {
      POX_writer writer(output);
      writer.write_line("* one");
      writer.write_line("* two");
      write(writer);
    });
    return read_pox_file(folder / "pox.txt", pox_sections::any);
  }

  // Default member initialisers run before the constructor's body, so this flag and the view below
  // are captured before the body replaces them.
  const bool settings_unread_before = instellingen_niet_gelezen;
  settings_view* const view_before = &current_settings_view();
  temporary_folder folder;
};

TEST(POXTexts, RealsAndSides) {
  struct row {
    double x;
    std::string text;
  };
  for (const row& r : {row{2.63, "2.630"}, row{0, "0.000"}, row{-12.5, "-12.500"}, row{999.9996, "1000.000"},
                       row{1234.5678, "1234.57"}, row{123456.7, "123457"}, row{1e6, "1e+06"}, row{2.5e7, "2.5e+07"},
                       row{-1234.5678, "-1234.57"}, row{std::numeric_limits<double>::quiet_NaN(), "nan"}})
    EXPECT_EQ(POX_real_text(r.x), r.text) << r.x;
  EXPECT_EQ(POX_side_text(0), "S");
  EXPECT_EQ(POX_side_text(1), "P");
  EXPECT_EQ(POX_side_text(2), "P+S");
  EXPECT_EQ(POX_side_text(3), "P+S");
}

TEST(POXTexts, WholeNumbersAndPieceCountsOfAnyValue) {
  struct row {
    double x;
    std::string text;
  };
  // Halves go away from zero, -0.4 loses its minus sign, and 2e19, too large for a 64-bit integer,
  // is still written in full.
  for (const row& r : {row{2.5, "3"}, row{-2.5, "-3"}, row{-0.4, "0"}, row{2e19, "20000000000000000000"},
                       row{std::numeric_limits<double>::quiet_NaN(), "nan"}})
    EXPECT_EQ(POX_whole_text(r.x), r.text) << r.x;
  // As a number instead of text, a value that is too large stops at the 32-bit maximum and NaN
  // becomes 0.
  EXPECT_EQ(POX_whole_number(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(POX_whole_number(-562.5), -563);
  EXPECT_EQ(POX_whole_number(std::numeric_limits<double>::quiet_NaN()), 0);
  // Pieces are rounded up, so 31 over 10 is 3.1 and gives 4, and a zero length still counts as one
  // piece. A count of 1e9 is refused although it would fit in 32 bits.
  EXPECT_EQ(POX_piece_count(30, 10), 3);
  EXPECT_EQ(POX_piece_count(31, 10), 4);
  EXPECT_EQ(POX_piece_count(0, 10), 1);
  EXPECT_EQ(POX_piece_count(1, 1e-9), std::nullopt);
  EXPECT_EQ(POX_piece_count(std::numeric_limits<double>::quiet_NaN(), 1), std::nullopt);
}

TEST_F(POXWriter, SectionsCarryTheirCountsNamesTypesAndOneColumnPerValue) {
  const pox_file file = written([](POX_writer& w) {
    w.begin_section("a_");
    for (int i = 0; i < 3; ++i) {
      w.begin_record();
      // The bar separates the columns of a record, so one inside a text must be replaced; it comes
      // back as a dash.
      w.add_text_field("text", 7, i == 0 ? "x|y" : "");
      w.add_text_field("second", 3, "");
      w.add_real_pair_field("pair", 1.5, -2);
      w.add_integer_field("n", -i);
    }
    w.end_section("first");
    // The count is of fields per record, not the 12 added over three records, and it can still be
    // read after the section has ended.
    EXPECT_EQ(w.field_count(), 4);
    // Shorter records than the section before: the buffer holds only this section's.
    w.begin_section("b_");
    w.begin_record();
    w.add_integer_field("k", 7);
    w.end_section("second");
    w.begin_section("c_");
    w.end_section("empty");
  });
  ASSERT_EQ(file.section_names(), (std::vector<std::string>{"first", "second", "empty"}));
  const pox_section& first = file["first"];
  EXPECT_EQ(first.field_count, 4);
  EXPECT_EQ(first.record_count, 3);
  // A real pair is one field but fills two columns, so its name and type appear twice: four
  // fields, five names.
  EXPECT_EQ(first.names, (std::vector<std::string>{"a_text", "a_second", "a_pair", "a_pair", "a_n"}));
  EXPECT_EQ(first.types, (std::vector<std::string>{"C7", "C3", "2R8", "2R8", "I4"}));
  EXPECT_EQ(first.records[0], (std::vector<std::string>{"x-y", "", "1.500", "-2.000", "0"}));
  EXPECT_EQ(first.records[2], (std::vector<std::string>{"", "", "1.500", "-2.000", "-2"}));
  const std::string bytes = contents_of(folder / "pox.txt");
  // The raw bytes show what the parsed records can't: empty texts are not padded to their widths
  // of 7 and 3, no bar follows the last value, and lines end in CR LF.
  EXPECT_NE(bytes.find("\r\n||1.500|-2.000|-1\r\n"), std::string::npos);
  EXPECT_EQ(file["second"].records, (std::vector<std::vector<std::string>>{{"7"}}));
  // A section without records has no names and no fields of the one before it.
  EXPECT_EQ(file["empty"].field_count, 0);
  EXPECT_EQ(file["empty"].record_count, 0);
  EXPECT_TRUE(file["empty"].names.empty());
  // The header line holds the name, the field count and the record count, here followed by two
  // empty lines.
  EXPECT_NE(bytes.find("*empty|0|0\r\n\r\n\r\n"), std::string::npos);
}

TEST_F(POXWriter, FramesAreWholeOrOffsetInMillimetresWithinTheHullFrames) {
  save_text_file(folder / "pox.txt", [&](text_file& output) {
    POX_writer w(output);
    // Before the hull frames are known every position is clamped to 0.
    EXPECT_EQ(w.frame_text(30), " 0.00");
    w.lowest_frame_position = 2;
    w.highest_frame_position = 60;
    struct row {
      double x;
      std::string text;
    };
    // With 0.5 m frames, 5.85 m is 11.7 frames: the nearest is 12, at 6 m, which leaves -150 mm.
    // An offset of 0.4 mm is dropped. Positions outside 2 to 60 m are clamped first, so 1 gives
    // frame 4 and 75 gives frame 120.
    for (const row& r : {row{6, "12.00"}, row{2.5, " 5.00"}, row{6.15, "12+150"}, row{5.85, "12-150"},
                         row{6.0004, "12.00"}, row{1, " 4.00"}, row{75, "120.00"}, row{59.9, "120-100"}})
      EXPECT_EQ(w.frame_text(r.x), r.text) << r.x;
  });
}

TEST_F(POXWriter, ItemAndPlateRecords) {
  const pox_file file = written([](POX_writer& w) {
    w.lowest_frame_position = 0;
    w.highest_frame_position = 50;
    w.begin_section("hfo_");
    w.write_item_line("SHELL", "SH|1", 10, POX_aft, 0);
    w.write_item_line("", "", 10.1, POX_between, 1);
    // Side code 2 leaves the column blank in an item line, whereas the plate line below writes P+S
    // for the same code.
    w.write_item_line("G", "G", 10, POX_fore, 2);
    w.end_section("pmhfo_t");
    w.begin_section("qld_");
    // An open end is marked by the constant, negative at the start and positive at the end, and is
    // written as begin or end. Another value is a length in metres written in millimetres: 1.5
    // gives L=1500.0.
    w.write_plate_line("SHELL", 10, 20, -POX_open_plate_end, 1.5, 2, 'L');
    w.write_plate_line("", 10, 20, 1.5, POX_open_plate_end, 0, 'R');
    w.end_section("pmqld1_t");
  });
  const pox_section& items = file["pmhfo_t"];
  EXPECT_EQ(items.names,
            (std::vector<std::string>{"hfo_funcitem", "hfo_shortcut", "hfo_frameno", "hfo_fa", "hfo_sym"}));
  EXPECT_EQ(items.types, (std::vector<std::string>{"C40", "C6", "C12", "C2", "C2"}));
  EXPECT_EQ(items.records[0], (std::vector<std::string>{"SHELL", "SH-1", "20.00", "A", "S"}));
  EXPECT_EQ(items.records[1], (std::vector<std::string>{"", "", "20+100", "B", "P"}));
  EXPECT_EQ(items.records[2], (std::vector<std::string>{"G", "G", "20.00", "F", " "}));
  const pox_section& plates = file["pmqld1_t"];
  EXPECT_EQ(plates.field_count, 20);
  EXPECT_EQ(plates.value(0, "qld_pstart"), "begin");
  EXPECT_EQ(plates.value(0, "qld_pend"), "L=1500.0");
  EXPECT_EQ(plates.value(0, "qld_pstarte"), "begin");
  EXPECT_EQ(plates.value(0, "qld_psym"), "P+S");
  EXPECT_EQ(plates.value(0, "qld_pml"), "L");
  EXPECT_EQ(plates.value(0, "qld_pframeno"), "20.00");
  EXPECT_EQ(plates.value(0, "qld_pendframeno"), "40.00");
  EXPECT_EQ(plates.value(0, "qld_ptmin"), "10.000");
  EXPECT_EQ(plates.value(0, "qld_ptmat"), "1");
  EXPECT_EQ(plates.value(1, "qld_pstart"), "L=1500.0");
  EXPECT_EQ(plates.value(1, "qld_pend"), "end");
  EXPECT_EQ(plates.value(1, "qld_pende"), "end");
  EXPECT_EQ(plates.value(1, "qld_psym"), "S");
}

// Only the presence of an error is checked, not its wording: the text must differ from the one
// that stands for no error.
TEST_F(POXWriter, AnItemWithAnotherForeAndAftCodeIsAProgramError) {
  EXPECT_NE(program_error_of([&] {
              written([](POX_writer& w) {
                w.begin_section("hfo_");
                w.write_item_line("", "", 0, 2, 0);
              });
            }),
            "no error");
}

}  // namespace
}  // namespace sombrelk
