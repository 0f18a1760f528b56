/*
 * Checks the text forms that layout data takes in an XML export: side names, profile dimensions
 * and planes named by GUID. Plain tests call the conversions directly. The fixture test adds a
 * plane to the shared list, writes two groups through the XML writer, closes it, and only then
 * searches the file and feeds field texts to the reader.
 */
#include <gtest/gtest.h>

#include "comm/xml/writer.hpp"
#include "layout/exports/detail/structural_fields.hpp"
#include "layout/planes/reference_planes.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

TEST(StructuralFields, SidesByName) {
  EXPECT_EQ(side_name(2), "sb_and_ps");
  EXPECT_EQ(side_name(3), "no_specific_side");
  // The two directions treat unmatched input differently: number 7 gives empty text, but the text
  // "port" gives sb_only.
  EXPECT_EQ(side_name(7), "");
  EXPECT_EQ(side_from_text("SB_AND_PS"), zijde_type::sb_and_ps);
  EXPECT_EQ(side_from_text("Ps_Only"), zijde_type::ps_only);
  EXPECT_EQ(side_from_text("port"), zijde_type::sb_only);
}

// The type decides how many dimensions count and which carry one decimal: type 2 takes four, with
// decimals on the second and fourth, and type 0 takes two. A whole dimension loses its fraction
// without rounding up, as 250.7 gives 250.
TEST(StructuralFields, ProfileDimensionsAreRewrittenByTheirType) {
  struct row {
    std::uint8_t type;
    std::vector<std::string> given;
    std::string text;
  };
  for (const row& r : {row{2, {"200", "10.4", "80", "12", "keep"}, "200*10.4*80*12.0"},
                       row{5, {"300", "250", "12", "100", "15"}, "300*250*12.0*100*15.0"},
                       row{0, {"250.7", "11.25", "x", "y", "z"}, "250*11.2"}, row{9, {"1", "2", "3", "4", "5"}, ""}}) {
    StaticArray<std::string, 1, 5> dimensions;
    for (int i = 1; i <= 5; ++i) dimensions[i] = r.given[i - 1];
    EXPECT_EQ(profile_dimensions_text(dimensions, r.type), r.text) << int(r.type);
    // The call also writes its results back into the array: 12 becomes 12.0 in place, while an
    // entry beyond the type's count stays as given.
    if (r.type == 2) {
      EXPECT_EQ(dimensions[4], "12.0");
      EXPECT_EQ(dimensions[5], "keep");
    }
    if (r.type == 9) {
      EXPECT_EQ(dimensions[1], "1");
    }
  }
}

class StructuralFieldGroups : public LayoutModel {
 protected:
  RV_reference_plane_class& plane_7() {
    auto plane = std::make_unique<RV_reference_plane_class>();
    plane->ID = 7;
    plane->GUID = text_to_GUID("0A1B2C3D-0001-0002-0003-00000000000A");
    // Bound before the std::move below, since the local pointer can't be relied on to reach the
    // plane after it.
    RV_reference_plane_class& added = *plane;
    RV_insert_reference_plane(std::move(plane), RV_highest_reference_plane_position() + 1);
    return added;
  }
};

TEST_F(StructuralFieldGroups, AReferencePlaneIsWrittenAndReadBackByItsGUID) {
  plane_7();
  temporary_folder folder;
  xmlvelden_schema fields = xml_field_dictionary_10();
  // The group that starts at 1 takes four numbers, so 5 is the next one free.
  EXPECT_EQ(define_extended_real_fields(fields, 1, "Web_height", 0), 5);
  ASSERT_TRUE(xml_open_output_file(folder / "fields", xml_form::utf8, fields));
  RV_extended_real_type height;
  height.kind = RV_oneindig_type::finite;
  height.value = 1.25;
  height.reference = 7;
  height.resolved = 6.5;
  xml_open_element(1);
  write_extended_real_fields(1, 3, height, nullptr);
  xml_close_element(1);
  height.kind = RV_oneindig_type::plus_infinite;
  height.reference = -1;  // a principal plane has no GUID to write
  xml_open_element(1);
  write_extended_real_fields(1, 2, height, nullptr);
  xml_close_element(1);
  ASSERT_TRUE(xml_close_output());
  const std::vector<std::string> names = folder.names();
  ASSERT_EQ(names.size(), 1U);
  const std::string text = contents_of(folder / names[0]);
  EXPECT_NE(text.find("<Distance>1.250</Distance>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Referenced_plane_GUID>0A1B2C3D-0001-0002-0003-00000000000A</Referenced_plane_GUID>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Derived_absolute_value>6.500</Derived_absolute_value>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Distance>INF</Distance>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<Referenced_plane_GUID>"), text.rfind("<Referenced_plane_GUID>")) << "written once";

  RV_extended_real_type read;
  // Set beforehand to show that "inf" changes the kind alone and leaves the number standing.
  read.value = 3;
  read_extended_real_field(2, "inf", read);
  EXPECT_EQ(read.kind, RV_oneindig_type::plus_infinite);
  EXPECT_EQ(read.value, 3);
  read_extended_real_field(2, "-1.5", read);
  EXPECT_EQ(read.kind, RV_oneindig_type::finite);
  EXPECT_EQ(read.value, -1.5);
  read_extended_real_field(3, "0A1B2C3D-0001-0002-0003-00000000000A", read);
  EXPECT_EQ(read.reference, 7);
  // A GUID that matches no plane in the list gives absolute_reference, whereas a plain number such
  // as 7 is taken as the ID itself.
  read_extended_real_field(3, "0A1B2C3D-0001-0002-0003-0000000000FF", read);
  EXPECT_EQ(read.reference, absolute_reference);
  read_extended_real_field(3, "7", read);
  EXPECT_EQ(read.reference, 7);
  read_extended_real_field(4, "99", read);
  EXPECT_EQ(read.resolved, 0);
}

TEST(StructuralFields, PlaneGUIDGroupsTakeTheirThreeChildren) {
  plane_GUID_triple triple;
  read_plane_GUID_field(3, "0A1B2C3D-0001-0002-0003-00000000000A", triple);
  // Child 3 landed in triple[2], one place below its number; 5 lies past the last child and
  // changes nothing.
  read_plane_GUID_field(5, "0A1B2C3D-0001-0002-0003-00000000000B", triple);
  EXPECT_EQ(GUID_to_text(triple[2]), "0A1B2C3D-0001-0002-0003-00000000000A");
  EXPECT_EQ(triple[1], GUID_type{});
  EXPECT_EQ(triple[3], GUID_type{});
  xmlvelden_schema fields = xml_field_dictionary_10();
  EXPECT_EQ(define_plane_GUID_fields(fields, 3, "Web", 0), 7);
}

}  // namespace
}  // namespace sombrelk
