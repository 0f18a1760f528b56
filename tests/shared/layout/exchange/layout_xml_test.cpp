/*
 * Checks that a ship layout survives being written to XML and read back, and that a document that
 * cannot be taken leaves the model as it was. The tests build a box ship, write it with write(),
 * in many cases edit the text, and import the result. Volumes by compartment GUID and IDs by plane
 * GUID are compared before and after, and comparable() strips what differs between two writings of
 * the same model. Messages gather over the imports of a test, which is why some tests clear them
 * in between. The edits search for exact text, so they depend on the layout and the decimals that
 * the writer uses.
 */
#include "layout/exchange/layout_xml.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <regex>

#include "layout/compartments/detail/extents.hpp"
#include "platform/process.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;
using testing::Not;

// Holds the folder for the documents, the messages of the imports and helpers that take a document
// by its bare name.
class LayoutXml : public SubdivisionModel {
 protected:
  /// The box ship of 100 x 20 x 10 m with bulkheads at x 30 and 70 and a deck at z 4, each space a compartment.
  void ship_with_bulkheads_and_deck() {
    box_ship();
    BSP_assign_free_spaces(nullptr);
    // The six extreme planes come first, so these get places 7, 8 and 9. Two bulkheads and a deck
    // make three times two spaces, hence six compartments.
    insert_plane(vector_make(1, 0, 0, -30));
    insert_plane(vector_make(1, 0, 0, -70));
    insert_plane(vector_make(0, 0, 1, -4));
  }

  // Writes the model and returns the text for editing. The program xmllint must be installed; it
  // checks that the document is well formed, and --nonet keeps it off the network.
  std::string write(const std::string& name) {
    const std::string file = folder / (name + ".xml");
    EXPECT_TRUE(write_layout_XML_file(file));
    const auto verdict = platform::run_process({"xmllint", "--noout", "--nonet", file});
    EXPECT_EQ(verdict.status, 0) << verdict.output;
    return contents_of(file);
  }

  // The name goes without ".xml", while the files on disk have it. What the import has to say is
  // added to messages, so a test can look for the reason of a refusal.
  layout_import_result import(const std::string& name) {
    return import_XML_data(folder / name, nullptr, true,
                           {.message = [this](const std::string& m) { messages.push_back(m); }});
  }

  // Keyed by GUID, so the comparison does not depend on the order in which the compartments come
  // back.
  static std::map<std::string, double> volumes() {
    std::map<std::string, double> found;
    CP_for_each_compartment([&](CP_compartment_class& c) { found[GUID_to_text(c.GUID)] = CP_net_tank_volume(c); });
    return found;
  }

  // The map shows at once whether the import kept each plane's GUID and the ID that goes with it.
  static std::map<std::string, std::int32_t> plane_IDs() {
    std::map<std::string, std::int32_t> found;
    for (const auto& plane : FV_physical_plane_list) found[GUID_to_text(plane->GUID)] = plane->ID;
    return found;
  }

  temporary_folder folder;
  scripted_user user;
  std::vector<std::string> messages;
};

/// The text without its DOCTYPE line, which names the file, and without the modification times of the planes,
/// which the model renews when it puts the extreme planes on the extent box.
std::string comparable(std::string text) {
  static const std::regex volatile_lines(
      R"(<!DOCTYPE[^\n]*\n|\s*<Last_modification_time>[^<]*</Last_modification_time>)");
  return std::regex_replace(text, volatile_lines, "");
}

TEST_F(LayoutXml, WriteImportWriteKeepsPlanesGuidsAndCompartmentVolumes) {
  ship_with_bulkheads_and_deck();
  // A deck measured from a reference plane travels with that plane's GUID, and is made absolute on import.
  auto tank_top = std::make_unique<RV_reference_plane_class>();
  tank_top->ID = 4;
  tank_top->GUID = text_to_GUID("66660004-2233-4455-A0A1-A2A3A4A5A6A7");
  tank_top->name = "Tank top";
  tank_top->equation = RV_make_plane_equation(vector_make(0, 0, 1, -2));
  RV_insert_reference_plane(std::move(tank_top), 1);
  RV_refresh_reference_planes();
  FV_physical_plane_class& deck = *FV_physical_plane(9);
  deck.plane_definition.distance.reference = 4;
  // The tank top lies at z 2, and 2 m above it is z 4 again. The deck does not move; only the way
  // its place is written changes.
  RV_set_value(deck.plane_definition.distance, -2);
  ASSERT_NEAR(RV_plane_equation(deck.plane_definition).w, -4, 1e-12);
  const auto planes = plane_IDs();
  const auto before = volumes();
  // Three holds, each above and below the deck.
  ASSERT_EQ(before.size(), 6u);

  const std::string first = write("first");
  EXPECT_THAT(first, HasSubstr("<Rreference_plane_ID>4</Rreference_plane_ID>"));
  EXPECT_THAT(first, HasSubstr("<Referenced_plane_GUID>66660004-2233-4455-A0A1-A2A3A4A5A6A7</Referenced_plane_GUID>"));
  ASSERT_EQ(import("first"), layout_import_result::imported) << testing::PrintToString(messages);
  EXPECT_EQ(plane_IDs(), planes);
  EXPECT_NEAR(RV_plane_equation(FV_physical_plane(9)->plane_definition).w, -4, 1e-9);
  EXPECT_EQ(RV_number_of_user_reference_planes(), 1);
  const auto after = volumes();
  ASSERT_EQ(after.size(), before.size());
  // The lookup with at() throws for a GUID that the import did not keep. The volumes may differ a
  // little, as the document holds rounded numbers.
  for (const auto& [guid, volume] : before) EXPECT_NEAR(after.at(guid), volume, 1e-3) << guid;
  expect_sound_subdivision("imported");

  // What the import normalises (unit normals along the axes, absolute positions, trimmed names) is then stable.
  const std::string second = write("second");
  ASSERT_EQ(import("second"), layout_import_result::imported) << testing::PrintToString(messages);
  // The second document was written from an imported model, so taking it in and writing it again
  // must change nothing. The volumes below are therefore compared exactly.
  EXPECT_EQ(comparable(write("third")), comparable(second));
  EXPECT_EQ(volumes(), after);
}

TEST_F(LayoutXml, AnAngledPlaneHasFiveDecimalsAndItsBMirroredWhateverItsContourOrder) {
  box_ship();
  FV_physical_plane_class& angled = insert_plane(vector_make(0.6, 0.8, 0, -30));
  // Kept as a value, because the import may replace the plane that the reference points at.
  const std::int32_t ID = angled.ID;
  const std::string written = write("angled");
  // The B changes sign in the document, as its y axis is mirrored against the model's. An angled
  // plane has five decimals; a plane along an axis has three, as the next check shows.
  EXPECT_THAT(written, HasSubstr("<Acomponent>0.60000</Acomponent>\r\n        <Bcomponent>-0.80000</Bcomponent>"));
  EXPECT_THAT(written, HasSubstr("<Acomponent>1.000</Acomponent>"));
  auto& ring = angled.boundary_contour_vertices;
  ASSERT_GE(ring.size(), 3u);
  // Turns the corners of the contour around in the model. The plane is the same, so the text must
  // be too.
  std::reverse(ring.begin(), ring.end());
  EXPECT_EQ(comparable(write("reversed")), comparable(written));

  ASSERT_EQ(import("angled"), layout_import_result::imported) << testing::PrintToString(messages);
  const vector_type0 e = RV_plane_equation(FV_physical_plane_with_ID(ID)->plane_definition);
  // Such a narrow tolerance holds because 0.6 and 0.8 fit in five decimals and already form a unit
  // normal.
  EXPECT_NEAR(e.x, 0.6, 1e-12);
  EXPECT_NEAR(e.y, 0.8, 1e-12);
  EXPECT_NEAR(e.w, -30, 1e-9);
}

TEST_F(LayoutXml, ReadsInfinitiesAndFrustumSectionsAsTheyCome) {
  ship_with_bulkheads_and_deck();
  std::string text = write("plain");
  // A shape from a file whose shift has an L of "INF" and a B of " -inf ", and a point of section 12; a shape of that
  // kind is taken as it comes.
  const std::string shape_GUID = "77770001-2233-4455-A0A1-A2A3A4A5A6A7";
  const std::string compartment =
      "<Compartment><Compartment_ID>77</Compartment_ID><Name>Outside</Name><Subcompartments><Subcompartment>"
      "<Shape_GUID>" +
      shape_GUID + "</Shape_GUID><Sign>1</Sign></Subcompartment></Subcompartments></Compartment>";
  const std::string shape =
      "<Subcompartment_shape><Subcompartment_shape_GUID>" + shape_GUID +
      "</Subcompartment_shape_GUID><Name>F</Name><Side>SB_ONLY</Side>"
      "<Subcompartment_shape_type>shapetype_external_file</Subcompartment_shape_type><Frustum_points><Frustum_point>"
      "<AftFwd_and_number>Fwd12</AftFwd_and_number><Reference_vector>"
      "<H><Reference_value><Distance>3.5</Distance></Reference_value></H>"
      "</Reference_vector></Frustum_point></Frustum_points><external_filename>&amp;.stl</external_filename>"
      "<Shift_vector><L><Reference_value><Distance>INF</Distance></Reference_value></L>"
      "<B><Reference_value><Distance> -inf </Distance></Reference_value></B></Shift_vector></Subcompartment_shape>";
  // Put before the closing tags, so both come after what the ship itself has written.
  text.insert(text.find("</Compartments>"), compartment);
  text.insert(text.find("</Subcompartment_shapes>"), shape);
  make_file(folder / "outside.xml", text);
  ASSERT_EQ(import("outside"), layout_import_result::imported) << testing::PrintToString(messages);
  const CP_compartment_class* outside = CP_find_compartment_by_ID(77);
  ASSERT_NE(outside, nullptr);
  CP_subcompartment_shape_type& read = *CP_subcompartment(outside, 1)->shape;
  EXPECT_EQ(read.side, zijde_type::sb_only);
  EXPECT_EQ(read.external_file_name, "&.stl");
  // The one point in the document is numbered 12, and that alone makes the shape have twelve
  // pairs.
  EXPECT_EQ(read.number_of_point_pairs, 12);
  // H is the third coordinate, so it has index 2.
  EXPECT_EQ(RV_absolute_coordinate(read.point(12, forward_end)[2]), 3.5);
  // Infinity is read in capitals or small letters and with spaces around it. It is kept as a kind,
  // while held() gives a finite position instead: 1500 forward for L and -500 for B. The B keeps
  // its sign here, where that of a plane is mirrored.
  EXPECT_EQ(read.shift_vector[0].kind, RV_oneindig_type::plus_infinite);
  EXPECT_EQ(RV_absolute_coordinate(read.shift_vector.held()[0]), 1500);
  EXPECT_EQ(read.shift_vector[1].kind, RV_oneindig_type::minus_infinite);
  EXPECT_EQ(RV_absolute_coordinate(read.shift_vector.held()[1]), -500);
}

TEST_F(LayoutXml, PlanesOnTheExtentBoxMergeIntoItsExtremePlanes) {
  ship_with_bulkheads_and_deck();
  std::string text = write("good");
  // A seventh plane on the forward face of the box is merged into the extreme plane there.
  const std::string plane_8 = text.substr(text.find("<Physical_plane>\r\n      <Physical_plane_ID>8<"));
  // The 17 takes in the closing tag itself.
  std::string copy = plane_8.substr(0, plane_8.find("</Physical_plane>") + 17);
  copy.replace(copy.find("<Physical_plane_ID>8<"), 21, "<Physical_plane_ID>20<");
  // At x 99.995 the copy lies 5 mm from the front of the box at x 100.
  copy.replace(copy.find("<Distance>-70.000<"), 18, "<Distance>-99.995<");
  // Skips the opening tag and changes the first eight digits, so the copy does not share the GUID
  // of plane 8.
  copy.replace(copy.find("<Physical_plane_GUID>") + 21, 8, "20202020");
  text.insert(text.find("</Physical_planes>"), copy);
  make_file(folder / "merged.xml", text);
  ASSERT_EQ(import("merged"), layout_import_result::imported) << testing::PrintToString(messages);
  EXPECT_EQ(FV_physical_plane_with_ID(20), nullptr);
  // Six extreme planes and the three of the ship: the copy is not among them.
  EXPECT_EQ(FV_number_of_physical_planes(), 9);
  expect_sound_subdivision("merged");

  // Without its front plane the document has five extreme planes: the model makes its own six, at the front.
  text = write("good");
  const std::size_t front = text.find("<Physical_plane>\r\n      <Physical_plane_ID>2<");
  // Cuts from the front plane up to the start of the next plane, so the rest stays a well-formed
  // document.
  text.erase(front, text.find("<Physical_plane>", front + 1) - front);
  make_file(folder / "five.xml", text);
  ASSERT_EQ(import("five"), layout_import_result::imported) << testing::PrintToString(messages);
  // The model's own planes have the IDs -10 to -5. The first plane of the document keeps ID 1 and
  // follows them at place 7.
  for (std::int32_t i = 1; i <= 6; ++i) EXPECT_EQ(FV_physical_plane(i)->ID, i - 11);
  EXPECT_EQ(FV_physical_plane(7)->ID, 1);
}

TEST_F(LayoutXml, APlaneAtASlightAngleToADeckThatItMeetsIsRefusedAndASteeperOneCutExactly) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  insert_plane(vector_make(0, 0, 1, -4));
  // This is plane 8. It runs from z 8.5 aft to z 7.5 forward and so stays clear of the deck, which
  // gives a valid document to edit.
  insert_plane(vector_make(0.01, 0, 1, -8.5));  // above the deck, at 1e-2 rad
  const std::string apart = write("apart");
  // The document with plane 8 written anew: by another program, to as many decimals as it likes.
  const auto with_plane_8 = [&](const std::string& a, const std::string& c, const std::string& distance) {
    const std::size_t from = apart.find("<Physical_plane>\r\n      <Physical_plane_ID>8<");
    // Ends before the closing tag, which therefore stays in the text that follows.
    const std::size_t to = apart.find("</Physical_plane>", from);
    std::string plane = apart.substr(from, to - from);
    const auto set = [&plane](const std::string& tag, const std::string& value) {
      // Only the first match is replaced, so a later element with the same tag in this plane keeps
      // its value.
      plane = std::regex_replace(plane, std::regex("<" + tag + ">[^<]*<"), "<" + tag + ">" + value + "<",
                                 std::regex_constants::format_first_only);
    };
    set("Acomponent", a);
    set("Ccomponent", c);
    set("Distance", distance);
    return apart.substr(0, from) + plane + apart.substr(to);
  };
  const auto before = volumes();

  // 1e-6 rad off the deck, crossing it amidships: refused, and the model stays as it was.
  make_file(folder / "slight.xml", with_plane_8("0.000001", "1.00000", "-4.00005"));
  // With these numbers z is 4.00005 - 0.000001 x, which is exactly the deck's 4 at x = 50.
  EXPECT_EQ(import("slight"), layout_import_result::inconsistent);
  EXPECT_THAT(messages, testing::Contains(HasSubstr("cannot be cut exactly")));
  EXPECT_EQ(volumes(), before);
  EXPECT_EQ(comparable(write("after")), comparable(apart));

  // 1e-2 rad off it, crossing it amidships: taken, and each space holds what the box cut by the two planes holds.
  messages.clear();
  make_file(folder / "steeper.xml", with_plane_8("0.0099998333", "0.99995", "-4.49979"));
  ASSERT_EQ(import("steeper"), layout_import_result::imported) << testing::PrintToString(messages);
  const vector_type0 e = RV_plane_equation(FV_physical_plane_with_ID(8)->plane_definition);
  // The decimals in the document give a length slightly under 1, so the import must have scaled
  // the normal. The expected volumes are for that reason worked out from the imported equation and
  // not from the written one.
  ASSERT_NEAR(vector_length(e), 1, 1e-15);
  ASSERT_NEAR(std::asin(e.x), 1e-2, 1e-6);
  // The plane z = (-w - a x) / c meets the deck at x0; the wedges between them are 20 m wide.
  const double x0 = (-e.w - 4 * e.z) / e.x;
  const double slope = e.x / e.z;
  // The wedge is a triangle x0 long and x0 times the slope high, times the width of 20: about 10 x
  // 50 x 50 x 0.01 = 250 m³. Aft of x0 the sloping plane is above the deck, forward of it below.
  const double fore = 10 * x0 * x0 * slope;
  const double aft = 10 * (100 - x0) * (100 - x0) * slope;
  // Without the wedges the ship has 100 x 20 x 4 = 8000 m³ below the deck and 12000 m³ above it.
  // One wedge is taken from each.
  std::vector<double> expected{fore, aft, 8000 - aft, 12000 - fore};
  std::vector<double> found;
  for (BSP_node_type* leaf : leaves())
    if (leaf->space_solid.solid) found.push_back(solid_volume(leaf->space_solid.solid.get()));
  // Sorted on both sides, as the order of the leaves says nothing about which space is which.
  std::ranges::sort(expected);
  std::ranges::sort(found);
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1e-9 * expected[i]) << i;
}

TEST_F(LayoutXml, APlaneMeasuredFromAReferencePlaneIsTestedForNearnessWhereItWillLie) {
  // A tank top at z 2 in the document, and plane 8 measured from it: 1e-6 rad off the deck at z 4 of plane 7. Its
  // distance alone, as if absolute, puts it elsewhere.
  const struct {
    // The sum with the tank top's 2 m decides. In the first case 2 + 2.00005 = 4.00005 crosses the
    // deck, though 2.00005 alone lies far from it. In the second 2 + 4.00005 = 6.00005 is clear,
    // though 4.00005 alone would cross.
    const char* name;
    const char* distance;  // from the tank top
    bool refused;
  } cases[] = {
      {"2.00005 m below it, which crosses the deck amidships", "-2.00005", true},
      {"4.00005 m below it, which lies 2 m above the deck", "-4.00005", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases start from the same model, without the planes and the tank top of the case
    // before.
    clear_subdivision();
    RV_init_reference_planes();
    box_ship();
    auto tank_top = std::make_unique<RV_reference_plane_class>();
    tank_top->ID = 4;
    tank_top->GUID = text_to_GUID("66660004-2233-4455-A0A1-A2A3A4A5A6A7");
    tank_top->equation = RV_make_plane_equation(vector_make(0, 0, 1, -2));
    RV_insert_reference_plane(std::move(tank_top), 1);
    RV_refresh_reference_planes();
    // Without compartments, whose spaces the edited plane would take.
    insert_plane(vector_make(0, 0, 1, -4), lost_space_repair::keep);
    FV_physical_plane_class& plane = insert_plane(vector_make(0.01, 0, 1, -8.5), lost_space_repair::keep);
    plane.plane_definition.distance.reference = 4;
    // With the 2 m of the tank top this is again the 8.5 with which the plane was inserted.
    RV_set_value(plane.plane_definition.distance, -6.5);
    std::string text = write("relative");
    const std::size_t from = text.find("<Physical_plane>\r\n      <Physical_plane_ID>8<");
    // Without this check a changed layout of the document would show up only as an odd failure
    // further on.
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = text.find("</Physical_plane>", from);
    std::string written = text.substr(from, to - from);
    ASSERT_THAT(written, HasSubstr("<Referenced_plane_GUID>66660004-2233-4455-A0A1-A2A3A4A5A6A7<"));
    for (const auto& [tag, value] :
         {std::pair{"Acomponent", "0.000001"}, {"Ccomponent", "1.00000"}, {"Distance", c.distance}}) {
      written = std::regex_replace(written, std::regex(std::string("<") + tag + ">[^<]*<"),
                                   std::string("<") + tag + ">" + value + "<", std::regex_constants::format_first_only);
    }
    make_file(folder / "edited.xml", text.substr(0, from) + written + text.substr(to));
    messages.clear();
    // Taken before the import, so a refusal can be shown to have left the plane exactly in place.
    const vector_type0 before = FV_absolute_plane_equation(plane);
    if (c.refused) {
      EXPECT_EQ(import("edited"), layout_import_result::inconsistent);
      EXPECT_THAT(messages, testing::Contains(HasSubstr("cannot be cut exactly")));
      EXPECT_EQ(FV_absolute_plane_equation(*FV_physical_plane_with_ID(8)), before);
    } else {
      ASSERT_EQ(import("edited"), layout_import_result::imported) << testing::PrintToString(messages);
      const vector_type0 e = FV_absolute_plane_equation(*FV_physical_plane_with_ID(8));
      EXPECT_NEAR(plane_signed_offset(e), 6.00005, 1e-9);
      expect_sound_subdivision("imported");
    }
  }
  // The reference planes outlive the loop, so the tank top would still be there for a later test.
  RV_init_reference_planes();
}

/// Documents that the model cannot take, made from one that it can: each leaves the model as it was.
TEST_F(LayoutXml, ADocumentThatCannotBeTakenWholeLeavesTheModel) {
  ship_with_bulkheads_and_deck();
  const std::string good = write("good");
  std::string categories;
  // Forty-one categories are more than the model takes.
  for (int i = 1; i <= 41; ++i)
    categories += "<Content_category><Design_content_IDnumber>" + std::to_string(i) +
                  "</Design_content_IDnumber><Name>C</Name></Content_category>";
  // Changes the first occurrence only. If the text is not found, replace() throws, so a case
  // cannot pass by accident on the unchanged document.
  const auto replaced = [&](std::string_view from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The 12 skips the opening tag and 36 is the length of a GUID in text. Changing it in one place
  // parts a subcompartment from its shape.
  const std::string first_shape = good.substr(good.find("<Shape_GUID>") + 12, 36);
  // The first four are sound XML with contents that the model cannot hold or connect, and are
  // called inconsistent. An unknown tag and a document that breaks off are malformed.
  const struct {
    const char* name;
    std::string text;
    layout_import_result result;
  } cases[] = {
      {"categories", replaced("<Content_categories>", "<Content_categories>" + categories),
       layout_import_result::inconsistent},
      {"section",
       replaced("</Subcompartment_shapes>",
                "<Subcompartment_shape><Name>S</Name><Frustum_points><Frustum_point>"
                "<AftFwd_and_number>Aft13</AftFwd_and_number></Frustum_point></Frustum_points>"
                "</Subcompartment_shape></Subcompartment_shapes>"),
       layout_import_result::inconsistent},
      {"shape", replaced(first_shape, "12345678-0000-0000-0000-000000000000"), layout_import_result::inconsistent},
      {"reference",
       replaced("<Distance>-30.000</Distance>",
                "<Distance>-30.000</Distance><Referenced_plane_GUID>12345678-0000-0000-0000-00000000"
                "0000</Referenced_plane_GUID>"),
       layout_import_result::inconsistent},
      {"tag", replaced("<Compartments>", "<Compartments><Bulkhead>1</Bulkhead>"), layout_import_result::malformed},
      {"truncated", good.substr(0, good.size() / 2), layout_import_result::malformed},
  };
  const auto before = volumes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_file(folder / (std::string(c.name) + ".xml"), c.text);
    // Otherwise the message of an earlier case would satisfy the check that this one gives a
    // reason.
    messages.clear();
    EXPECT_EQ(import(c.name), c.result);
    EXPECT_THAT(messages, Not(testing::IsEmpty()));
    EXPECT_EQ(volumes(), before);
    // Writing the model again and comparing the text covers what the volumes do not show, such as
    // names and planes.
    EXPECT_EQ(comparable(write("after")), comparable(good));
  }
  // A file that is absent has a result of its own, apart from one with bad contents.
  EXPECT_EQ(import("missing"), layout_import_result::not_readable);
  EXPECT_THAT(messages.back(), HasSubstr("missing not found."));
  EXPECT_EQ(volumes(), before);
}

}  // namespace
}  // namespace sombrelk
