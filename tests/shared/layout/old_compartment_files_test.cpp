/*
 * Checks that compartment, subcompartment and reference plane files of earlier forms are
 * recognised by size and first byte, converted, and read back with their values in place. Records
 * are built at fixed byte offsets, written as a ship's file in a temporary folder, and passed to
 * an upgrade or a reader. The results are compared at the offsets of the newer form, so the tests
 * pin the layout on disk and not just a round trip through the codec. Upgrades rewrite .cmp and
 * .scp and keep the former bytes in .cm_ and .sc_, while reference planes are converted as they
 * are read. An input that cannot be converted must raise an error with both files unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "compat/records/codec.hpp"
#include "layout/older/detail/old_compartment_files.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

/// An oldest compartment record, laid out by offset.
byte_image oldest_compartment(std::uint16_t id, std::string_view name, std::int32_t points = 3) {
  // A record is 310 bytes. The leading 77 keeps its first byte clear of 1 and 2, which would mark
  // a versioned file.
  byte_image record(310);
  record.put<std::int32_t>(0, 77).put<std::uint16_t>(8, id).put<std::int32_t>(10, points).put<std::int32_t>(14, -5);
  record.put<std::int32_t>(18, 2009).put<std::int32_t>(38, 59);
  record.put_long_string(42, name).put_long_string(71, "second");
  record.put<float>(100, 1.025F).put<float>(104, 12.5F).put<float>(108, 0.25F).put<float>(112, 7.0F);
  // Fourteen slots of 12 bytes fill 116 up to 284, where the next field starts. All are written
  // whatever `points` says, so a record with a count of 0 still has values in its slots.
  for (int p = 0; p < 14; ++p) record.put<float>(116 + 12 * p, float(p + 1)).put<float>(124 + 12 * p, -1.0F);
  record.put<float>(284, 3.0F).put<float>(292, 4.0F).put<std::int32_t>(296, 0x12345678);
  record.put<std::uint8_t>(300, 1).put<std::uint8_t>(301, 1).put<std::int32_t>(306, -1);
  return record;
}

/// An older subcompartment element, laid out by offset.
byte_image older_subcompartment(std::string_view compartment, std::uint8_t kind) {
  byte_image element(179);
  // The values 0.85 at 33 and 0.97 at 100 differ because the conversion puts them side by side in
  // the other order, at 69 and 65, where a swap would otherwise go unnoticed.
  element.put_long_string(0, compartment).put<float>(33, 0.85F).put<std::uint16_t>(37, 9);
  element.put<std::int32_t>(39, 2005).put_long_string(63, "part").put<float>(100, 0.97F);
  element.put<std::int8_t>(104, -1).put<std::uint8_t>(105, 2).put<std::uint8_t>(106, kind);
  // The bytes from 107 on depend on the kind: 16 corner floats and two ends up to the last byte,
  // or a shape file's name and three floats. Corner floats count up by a half, so a value tells
  // its slot: the third is 1.0.
  if (kind == 0) {
    for (int i = 0; i < 16; ++i) element.put<float>(107 + 4 * i, float(i) / 2);
    element.put<float>(171, 10.0F).put<float>(175, 20.0F);
  } else {
    element.put_long_string(107, "pump room").put<float>(152, 1.0F).put<float>(156, 2.0F).put<float>(160, 3.0F);
  }
  return element;
}

// Gives each test its own empty folder. `base` is a path without extension, since the upgrades and
// readers add .cmp, .scp or .ref themselves.
class OldCompartmentFiles : public ::testing::Test {
 protected:
  temporary_folder folder;
  std::string base = folder / "ship";

  void write(std::string_view extension, std::string_view bytes) { make_file(base + std::string(extension), bytes); }
  std::string read(std::string_view extension) { return contents_of(base + std::string(extension)); }
};

TEST_F(OldCompartmentFiles, OldestCompartmentsBecomeVersion1AndTheBackupIsTheFormerFile) {
  const std::string former = oldest_compartment(4, "FO tank").bytes() + oldest_compartment(9, "WB 1", 0).bytes();
  write(".cmp", former);
  ASSERT_TRUE(upgrade_old_compartment_file(base));
  EXPECT_EQ(read(".cm_"), former);
  const std::string now = read(".cmp");
  ASSERT_EQ(now.size(), 2 * 431U);
  EXPECT_EQ(now[0], 1);
  EXPECT_EQ(number_at<std::uint16_t>(now, 19), 4);
  EXPECT_EQ(number_at<std::uint8_t>(now, 22), 3);
  // The fields from 14 to 112 of the oldest record keep their order and move up by 301 bytes: this
  // one from 14 to 315, the name from 42 to 343, the last float from 112 to 413.
  EXPECT_EQ(number_at<std::int32_t>(now, 315), -5);
  EXPECT_EQ(number_at<std::int32_t>(now, 319), 2009);
  EXPECT_EQ(number_at<std::int32_t>(now, 339), 59);
  // A string field starts with a length byte. The literal is split because a hexadecimal escape
  // takes in every hexadecimal digit that follows, and the F of the name is one.
  EXPECT_EQ(now.substr(343, 8), std::string("\x07"
                                            "FO tank"));
  EXPECT_EQ(now.substr(372, 7), std::string("\x06"
                                            "second"));
  EXPECT_EQ(number_at<float>(now, 401), 1.025F);
  EXPECT_EQ(number_at<float>(now, 405), 12.5F);
  EXPECT_EQ(number_at<float>(now, 409), 0.25F);
  EXPECT_EQ(number_at<float>(now, 413), 7.0F);
  // Points move from 116 to 24 with the same stride of 12. Index 13 is the last of the fourteen
  // that the oldest record has, so 14.0 shows that none was lost or shifted.
  EXPECT_EQ(number_at<float>(now, 24 + 12 * 13), 14.0F);
  EXPECT_EQ(number_at<float>(now, 24 + 12 * 13 + 8), -1.0F);
  EXPECT_TRUE(std::isnan(number_at<float>(now, 24 + 12 * 14)));  // point 15 was never there
  EXPECT_EQ(number_at<float>(now, 303), 3.0F);
  EXPECT_EQ(number_at<float>(now, 311), 4.0F);
  EXPECT_EQ(number_at<std::uint8_t>(now, 421), 1);
  EXPECT_EQ(number_at<std::uint8_t>(now, 422), 1);
  // The oldest record has 0x12345678 in the four bytes before its two flags. The four bytes before
  // the flags of version 1 come out as zero, so that number is not carried over.
  EXPECT_EQ(number_at<std::uint32_t>(now, 417), 0U);
  EXPECT_EQ(number_at<std::uint16_t>(now, 431 + 19), 9);
  EXPECT_EQ(number_at<std::uint8_t>(now, 431 + 22), 0);

  // Read back as version 1; a second upgrade finds nothing to do.
  const auto records = std::get<std::vector<old_compartment_IOtype_v1>>(read_old_compartment_file(base));
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[1].name, "WB 1");
  // The file is now 862 bytes of version 1. Converting it again would also replace the backup, and
  // the only copy of the oldest form would be lost.
  EXPECT_FALSE(upgrade_old_compartment_file(base));
  EXPECT_EQ(read(".cm_"), former);
}

TEST_F(OldCompartmentFiles, ACompartmentFileIsUpgradedOnlyInItsOldestForm) {
  struct row {
    std::string bytes;
    bool upgraded;
  };
  // This has the size of one oldest record, but its first byte says version 2, and that alone must
  // stop the upgrade.
  byte_image versioned = oldest_compartment(1, "A");
  versioned.put<std::uint8_t>(0, 2);
  std::string many;
  for (int i = 0; i < 431; ++i) many += oldest_compartment(1, "A").bytes();  // 133,610 bytes fit both sizes
  // An empty compartment file counts as not upgraded, unlike an empty subcompartment file, for
  // which the upgrade returns true. A file that is upgraded grows from 310 to 431 bytes.
  for (const row& r : {row{"", false}, row{versioned.bytes(), false}, row{many, false},
                       row{oldest_compartment(1, "A").bytes(), true}}) {
    write(".cmp", r.bytes);
    EXPECT_EQ(upgrade_old_compartment_file(base), r.upgraded) << r.bytes.size();
    EXPECT_EQ(read(".cmp").size(), r.upgraded ? 431 : r.bytes.size());
  }
}

TEST_F(OldCompartmentFiles, AFailedUpgradeLeavesTheFileAndItsBackupAsTheyWere) {
  // A point count that does not fit in a byte, in the second record; and a name longer than its capacity.
  byte_image long_name = oldest_compartment(2, "B");
  // The name field runs from 42 to 71: a length byte and room for 28 characters. A length of 29
  // would reach into the next field.
  long_name.put<std::uint8_t>(42, 29);
  // The first record is good in both files, so an upgrade that wrote records as it converted them
  // would be caught with the file half changed.
  for (const std::string& former : {oldest_compartment(1, "A").bytes() + oldest_compartment(2, "B", 256).bytes(),
                                    oldest_compartment(1, "A").bytes() + long_name.bytes()}) {
    write(".cmp", former);
    write(".cm_", "the backup of an earlier upgrade");
    EXPECT_NE(recoverable_error_of([&] { upgrade_old_compartment_file(base); }), "no error");
    EXPECT_EQ(read(".cmp"), former);
    EXPECT_EQ(read(".cm_"), "the backup of an earlier upgrade");
  }
  // A negative count has its own message, so it is checked apart from the count of 256 that is too
  // large.
  write(".cmp", oldest_compartment(1, "A").bytes() + oldest_compartment(2, "B", -1).bytes());
  EXPECT_EQ(recoverable_error_of([&] { upgrade_old_compartment_file(base); }), "Conversion negative overflow");
  // The folder holds just the file and its backup, so a failed upgrade leaves no work file behind.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"ship.cm_", "ship.cmp"}));
}

TEST_F(OldCompartmentFiles, OlderSubcompartmentsBecomeCurrentElementsOfBothShapeKinds) {
  const std::string former = older_subcompartment("FO tank", 0).bytes() + older_subcompartment("WB 1", 1).bytes();
  write(".scp", former);
  ASSERT_TRUE(upgrade_old_subcompartment_file(base));
  EXPECT_EQ(read(".sc_"), former);
  const std::string now = read(".scp");
  ASSERT_EQ(now.size(), 2 * 297U);
  EXPECT_EQ(now[0], 1);
  EXPECT_EQ(number_at<std::int32_t>(now, 1), -1);
  EXPECT_EQ(number_at<std::uint16_t>(now, 10), 9);
  EXPECT_EQ(number_at<std::int32_t>(now, 12), 2005);
  EXPECT_EQ(now.substr(36, 5), std::string("\x04"
                                           "part"));
  EXPECT_EQ(number_at<float>(now, 65), 0.97F);
  EXPECT_EQ(number_at<float>(now, 69), 0.85F);
  EXPECT_EQ(number_at<std::int8_t>(now, 73), -1);
  EXPECT_EQ(number_at<std::uint8_t>(now, 74), 2);
  EXPECT_EQ(number_at<std::uint8_t>(now, 87), 0);
  // Corner 2, value 1 is the third float of the older corners: {0, 1.0, 1.0}.
  EXPECT_EQ(number_at<std::uint16_t>(now, 108), 0);
  // A position takes ten bytes: a plane number, then a float at 2 and another at 6. With plane 0
  // both floats hold the older value. Two positions make a corner of 20 bytes, so corner 2 starts
  // at 88 + 20 = 108.
  EXPECT_EQ(number_at<float>(now, 110), 1.0F);
  EXPECT_EQ(number_at<float>(now, 114), 1.0F);
  // The ends follow the eight corners at 88 + 8 * 20 = 248 and 258. The absolute value lies 6
  // bytes in, hence 254 and 264.
  EXPECT_EQ(number_at<float>(now, 254), 10.0F);  // first end, absolute
  EXPECT_EQ(number_at<float>(now, 264), 20.0F);  // second end, absolute
  EXPECT_EQ(now.substr(268, 8), std::string("\x07"
                                            "FO tank"));
  const std::string_view second = std::string_view(now).substr(297);
  EXPECT_EQ(number_at<std::uint8_t>(second, 87), 1);
  EXPECT_EQ(number_at<std::uint8_t>(second, 88), 0);  // the older file-name field stays empty
  // The three floats of a shape file become positions at 133, 143 and 153. The first is checked in
  // its float at 2 and the third in its float at 6, so both places are covered.
  EXPECT_EQ(number_at<float>(second, 133 + 2), 1.0F);
  EXPECT_EQ(number_at<float>(second, 153 + 6), 3.0F);
  EXPECT_EQ(second.substr(163, 10), std::string("\x09"
                                                "pump room"));
  // In the first element the ends lie in this stretch. It must be zero here, or bytes of one
  // element would leak into the next.
  EXPECT_EQ(second.substr(244, 24), std::string(24, '\0'));

  const std::vector<old_subcompartment_IOtype_v1> elements = read_old_subcompartment_file(base);
  ASSERT_EQ(elements.size(), 2U);
  EXPECT_EQ(elements[1].subcompartment.shape_file_name, "pump room");
  EXPECT_EQ(elements[1].compartment_name, "WB 1");
  // Encoding what was read must give the file's own bytes, which covers the fields not checked one
  // by one above.
  EXPECT_EQ(encoded(elements[0]) + encoded(elements[1]), now);
  EXPECT_FALSE(upgrade_old_subcompartment_file(base));
}

TEST_F(OldCompartmentFiles, AnEmptiedSubcompartmentFileLeavesTheBackupAlone) {
  write(".scp", "");
  EXPECT_TRUE(upgrade_old_subcompartment_file(base));
  EXPECT_EQ(read(".sc_"), "");
  // With no elements to save, the upgrade must not put an empty file over a backup that still
  // holds the older elements.
  write(".sc_", older_subcompartment("A", 0).bytes());
  EXPECT_TRUE(upgrade_old_subcompartment_file(base));
  EXPECT_EQ(read(".sc_"), older_subcompartment("A", 0).bytes());
  EXPECT_EQ(read(".scp"), "");
}

TEST_F(OldCompartmentFiles, BadSubcompartmentsChangeNothing) {
  byte_image bad_kind = older_subcompartment("Tank B", 0);
  // Kind 2 is neither corners nor a shape file, so the bytes from 107 on cannot be interpreted.
  bad_kind.put<std::uint8_t>(106, 2);
  const std::string whole = older_subcompartment("Tank A", 0).bytes() + older_subcompartment("Tank B", 1).bytes();
  // The bad kind comes after a good element. The other two files are cut to 300 and 178 bytes,
  // which are multiples of neither 179 nor 297.
  for (const std::string& former :
       {older_subcompartment("Tank A", 0).bytes() + bad_kind.bytes(), whole.substr(0, 300), whole.substr(0, 178)}) {
    write(".scp", former);
    write(".sc_", "kept");
    EXPECT_NE(recoverable_error_of([&] { upgrade_old_subcompartment_file(base); }), "no error");
    EXPECT_EQ(read(".scp"), former);
    EXPECT_EQ(read(".sc_"), "kept");
  }
}

TEST_F(OldCompartmentFiles, AFileThatFitsBothSizesIsReadInTheNewerForm) {
  // 53,163 bytes are 297 older and 179 current elements; with a first byte 1 they are current.
  std::string elements;
  old_subcompartment_IOtype_v1 element;
  element.compartment_name = "T";
  for (int i = 0; i < 179; ++i) elements += encoded(element);
  ASSERT_EQ(elements.size(), 53163U);
  // The first byte of an older element is the length of its compartment's name, so a one-letter
  // name also gives 1. Size and first byte together can therefore fit both forms, and the newer
  // one has to win.
  write(".scp", elements);
  EXPECT_FALSE(upgrade_old_subcompartment_file(base));
  EXPECT_EQ(read_old_subcompartment_file(base).size(), 179U);

  // 45,606 bytes are 691 older and 66 current reference planes.
  std::string planes;
  old_reference_plane_type plane;
  for (int i = 0; i < 66; ++i) planes += encoded(plane);
  write(".ref", planes);
  const old_reference_plane_table table = read_old_reference_planes(base);
  EXPECT_FALSE(table.converted);
  EXPECT_EQ(table.planes.size(), 66U);
}

TEST_F(OldCompartmentFiles, Version2CompartmentsAreReadByOffset) {
  byte_image record(881);
  record.put<std::uint8_t>(0, 2).put<std::int32_t>(5, 12).put<std::uint16_t>(41, 33).put<std::uint8_t>(44, 50);
  // Slots are counted from 1 in the record but from 0 in the file: point 50 starts at 46 + 12 * 49
  // = 634 and its z at 642. The three pipes of 33 bytes follow from 646 to 745, so pipe 2 starts
  // at 679.
  record.put<std::uint8_t>(45, 2).put<float>(46 + 12 * 49 + 8, 9.5F).put_long_string(646 + 33, "high level");
  record.put<float>(646 + 33 + 21, 1.5F).put<float>(745, 2.5F).put_long_string(785, "Cargo 3");
  record.put<float>(843, 0.86F).put<float>(859, 98.0F).put<float>(863, 1500.0F).put<std::uint8_t>(872, 1);
  write(".cmp", record.bytes() + record.bytes());
  EXPECT_FALSE(upgrade_old_compartment_file(base));
  // `std::get` throws if the reader chose another version, so this line also checks the version.
  // The second record is the one examined, which shows that the stride of 881 is right.
  const auto records = std::get<std::vector<old_compartment_IOtype_v2>>(read_old_compartment_file(base));
  ASSERT_EQ(records.size(), 2U);
  const old_compartment_IOtype_v2& r = records[1];
  EXPECT_EQ(r.design_content_IDnumber, 12);
  EXPECT_EQ(r.ID, 33);
  EXPECT_EQ(r.number_of_points, 50);
  EXPECT_EQ(r.number_of_pipes, 2);
  EXPECT_EQ(r.points[50].z, 9.5F);
  EXPECT_EQ(r.pipes[2].name, "high level");
  EXPECT_EQ(r.pipes[2].position.x, 1.5F);
  EXPECT_EQ(r.pressure_gauge.x, 2.5F);
  EXPECT_EQ(r.name, "Cargo 3");
  EXPECT_EQ(r.design_density, 0.86F);
  EXPECT_EQ(r.maximum_filling_percentage, 98.0F);
  EXPECT_EQ(r.maximum_filling_weight, 1500.0F);
  EXPECT_EQ(r.selected_for_output_and_calculations, 1);

  write(".cmp", record.bytes().substr(0, 880));
  EXPECT_EQ(recoverable_error_of([&] { read_old_compartment_file(base); }),
            "Binding error: the size of " + base + ".cmp is not a multiple of 881 bytes.");
  // The size is that of one version 1 record, but the first byte is 3. The reader then returns its
  // first alternative without records instead of raising an error.
  write(".cmp", std::string(431, '\3'));
  EXPECT_EQ(read_old_compartment_file(base).index(), 0U);
  EXPECT_TRUE(std::get<0>(read_old_compartment_file(base)).empty());
}

TEST_F(OldCompartmentFiles, ReferencePlanesOfBothFormsAndAnyNumber) {
  byte_image current(691);
  current.put<std::int32_t>(4, 7).put_short_string(8, 6, "FR10").put_short_string(16, 40, "frame ten");
  current.put<std::int32_t>(58, 1).put<std::uint16_t>(71, 3).put<float>(73, 6.5F).put<float>(89, 1.0F);
  current.put<std::int32_t>(681, 5).put<std::uint8_t>(689, 2).put<std::uint8_t>(690, 8);
  std::string many;
  for (int i = 0; i < 150; ++i) many += current.bytes();
  write(".ref", many);
  old_reference_plane_table table = read_old_reference_planes(base);
  ASSERT_EQ(table.planes.size(), 150U);
  // This refers into `table`, so it must not be used once `table` is assigned again for the older
  // form.
  const old_reference_plane_type& last = table.planes.back();
  EXPECT_EQ(last.number, 7);
  EXPECT_EQ(last.name, "FR10");
  EXPECT_EQ(last.description, "frame ten");
  EXPECT_EQ(last.position.plane, 3);
  EXPECT_EQ(last.position.distance, 6.5F);
  EXPECT_EQ(last.work_field, 5);
  EXPECT_EQ(encoded(last), current.bytes());

  byte_image older(66);
  older.put<std::uint16_t>(0, 12).put_long_string(2, "WL2").put<std::uint8_t>(9, 1);
  // The distance must come from 36, next to its plane number at 34. The 99.0 at 12 is there to
  // show up if the wrong position is read.
  older.put<std::uint16_t>(34, 4).put<float>(36, 2.25F).put<float>(10 + 2, 99.0F);
  write(".ref", older.bytes());
  table = read_old_reference_planes(base);
  EXPECT_TRUE(table.converted);
  ASSERT_EQ(table.planes.size(), 1U);
  const old_reference_plane_type& plane = table.planes[0];
  EXPECT_EQ(plane.number, 12);
  EXPECT_EQ(plane.name, "WL2");
  EXPECT_EQ(plane.orientation, old_along_y);
  // The older record's orientation byte is 1, and the conversion turns it into a unit normal along
  // y.
  EXPECT_EQ(plane.normal.y, 1.0F);
  EXPECT_EQ(plane.normal.x, 0.0F);
  EXPECT_EQ(plane.position.plane, 4);
  EXPECT_EQ(plane.position.distance, 2.25F);
  EXPECT_EQ(plane.carried_integer_1, -1);
  EXPECT_EQ(plane.carried_byte_2, 2);
  EXPECT_TRUE(plane.description.empty());

  // Orientation 3 must be refused, not turned into a plane without a direction.
  older.put<std::uint8_t>(9, 3);
  write(".ref", older.bytes());
  EXPECT_NE(recoverable_error_of([&] { read_old_reference_planes(base); }), "no error");
  // A missing file is no error: it reads as a table without planes.
  EXPECT_TRUE(read_old_reference_planes(folder / "none").planes.empty());
}

}  // namespace
}  // namespace sombrelk
