/*
 * Tests set operations on small solids whose results can be worked out by hand. Most tests build
 * boxes, combine them, and compare validity, volume, shells and element counts with known values.
 * Others call the repair of loose ends and the finishing of boundary lines directly, or read the
 * trace that an operation writes. That trace goes to a file set for the whole process, so a test
 * that sets one must also unset it.
 */
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <sstream>

#include "brep/boolean/connect/detail/repair.hpp"
#include "brep/boolean/finish/detail/boundary_lines.hpp"
#include "brep/cuts/detail/joining.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/shapes/copy.hpp"
#include "tests/shared/brep/boolean/operations.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using SetOperation = brep_test;
using testing::HasSubstr;

owned_solid cube(double low, double high) { return box(vector_make(low, low, low), vector_make(high, high, high)); }

// Inverting the solid makes its volume negative, which the tests below use as an operand that a
// set operation must refuse.
owned_solid inside_out(owned_solid solid) {
  invert_solid(solid.get());
  return solid;
}

TEST_F(SetOperation, AnAbsentOperandIsAnEmptyOne) {
  struct expectation {
    boolean_operatie_type op;
    double without_b, without_a;
  };
  // Only a difference depends on which operand is absent: a box less nothing is the box, and
  // nothing less a box is nothing.
  for (const auto [op, without_b, without_a] :
       {expectation{unite, 1, 1}, {intersect, 0, 0}, {subtract, 1, 0}, {merge, 1, 1}}) {
    EXPECT_EQ(solid_volume(combined(unit_box(), op, nullptr).get()), without_b);
    EXPECT_EQ(solid_volume(combined(nullptr, op, unit_box()).get()), without_a);
    EXPECT_EQ(combined(nullptr, op, nullptr), nullptr);
  }
}

TEST_F(SetOperation, ADrilledBoxHasOneTunnelAndNoHolesInItsFaces) {
  const owned_solid drilled = combined(cube(0, 3), subtract, box({1, 1, -1}, {2, 2, 4}));
  EXPECT_TRUE(is_valid_with_volume(drilled, 24));
  EXPECT_EQ(count_shells(drilled.get()), 1);
  // The two boxes bring 16 vertices and 24 edges. Each of the two pierced faces is cut into four
  // by four more edges, which gives 32 edges and, with four outer sides and four tunnel walls, 16
  // faces. 16 - 32 + 16 = 0 is the count for one tunnel.
  EXPECT_EQ(euler_counts(drilled.get()), (element_counts{16, 32, 0, 16}));
  for (const face_type* face : faces_of(drilled.get())) EXPECT_FALSE(face->plane() || face->sphere());
}

TEST_F(SetOperation, HolesThatHideEachOtherAreAllOpenedWithoutCrossing) {
  owned_solid drills;
  // The first pass merges with an absent operand, which gives the box itself. The drills stand 0.5
  // apart, so the merged shells do not touch.
  for (double x = 1; x < 9; x += 2)
    for (double y = 1; y < 9; y += 2) drills = combined(drills, merge, box({x, y, -1}, {x + 1.5, y + 1.5, 2}));
  const owned_solid sieve = combined(box({0, 0, 0}, {10, 10, 1}), subtract, drills);
  // Sixteen holes of 1.5 by 1.5 take 36 from 100. In the area below, 2 * 64 is the top and bottom,
  // 40 the outer sides, and 6 the walls of one hole.
  EXPECT_TRUE(is_valid_with_volume(sieve, 64));
  EXPECT_EQ(euler_counts(sieve.get()).inner_loops, 0);
  EXPECT_EQ(euler_counts(sieve.get()).characteristic(), 2 - 2 * 16);
  EXPECT_NEAR(surface_area(sieve.get()), 2 * 64 + 40 + 16 * 6, 1e-9);
}

TEST_F(SetOperation, FaceContactThatGoesOnAsEdgeContactKeepsItsCorner) {
  const owned_solid two = combined(box({0, 0, 0}, {2, 2, 5}), unite, box({1, 1, 3}, {4, 2, 5}));
  // The new box meets the arm in a face at y = 2 for z from 3 to 4, and the tall box only along
  // the edge x = y = 2 below that. Nothing overlaps, so the volumes add: 20 + 6 - 2 + 16 = 40.
  EXPECT_TRUE(is_valid_with_volume(combined(two, unite, box({2, 2, 0}, {4, 4, 4})), 40));
}

TEST_F(SetOperation, EachUntouchedShellGoesByWhereItLies) {
  // One shell is cut by the tool, one lies within it, and one outside it.
  const auto shells = [] { return together(together(cube(-1, 1), cube(2, 3)), cube(10, 13)); };
  // The first shell has 8 in all and 1 in common with the tool, so it adds 7; the second is
  // swallowed and the third adds its 27.
  EXPECT_TRUE(is_valid_with_volume(combined(shells(), unite, cube(0, 5)), 125 + 7 + 27));
  EXPECT_TRUE(is_valid_with_volume(combined(shells(), intersect, cube(0, 5)), 1 + 1));
  EXPECT_TRUE(is_valid_with_volume(combined(shells(), subtract, cube(0, 5)), 7 + 27));
  EXPECT_TRUE(is_valid_with_volume(combined(cube(0, 5), subtract, shells()), 125 - 2));

  const auto hollow = [] { return combined(cube(0, 5), subtract, cube(1, 4)); };
  // The small cube lies wholly in the cavity, so nothing is common and the result is null rather
  // than an empty solid.
  EXPECT_EQ(combined(hollow(), intersect, cube(2, 3)), nullptr);
  const owned_solid nested = combined(hollow(), unite, cube(2, 3));
  EXPECT_EQ(count_shells(nested.get()), 3);
  // The three shells hold 125 - 27 + 1 = 99 and are symmetrical about z = 2.5, where the tool cuts
  // them.
  EXPECT_TRUE(is_valid_with_volume(combined(nested, subtract, box({-1, -1, 2.5}, {6, 6, 6})), 99.0 / 2));
}

TEST_F(SetOperation, AMergeKeepsItsShellsUntilItIsAnOperandItself) {
  const auto merged = [] {
    return combined(combined(cube(0, 2), merge, cube(1, 3)), merge, box({-1, 0, 0}, {0, 2, 2}));
  };
  // Three whole boxes of 8 vertices, 12 edges and 6 faces: the overlap of the first two is still
  // there.
  EXPECT_EQ(euler_counts(merged().get()), (element_counts{24, 36, 0, 18}));
  // As an operand the merge counts as a union: 8 + 8 - 1 = 15 for the cubes and 4 for the slab.
  // The last box has volume 2, half of it within the slab, so it adds 1.
  EXPECT_TRUE(is_valid_with_volume(combined(merged(), unite, box({-1, 0, -1}, {0, 1, 1})), 15 + 4 + 1));
}

TEST_F(SetOperation, TwistedCompartmentsUniteWithEachOtherAndWithTheirMirrorImage) {
  // Corners 3 and 7 are the upper ones on the far side in y, at the aft and forward end. Unequal
  // flares twist that side, so it is not flat.
  const auto compartment = [](double x, double aft_flare, double forward_flare) {
    hexahedron_corners corners = box_corners({x, 0, 0}, {x + 10, 3, 4});
    corners[3].y += aft_flare;
    corners[7].y += forward_flare;
    return make_hexahedron_solid(corners);
  };
  const owned_solid side = combined(compartment(0, 0, 0.4), unite, compartment(10, 0.4, 0.1));
  const double volume = solid_volume(side.get());
  // A flare f widens the section of height 4 by a triangle of area 2f. Over a length of 10 that
  // gives 20 times the mean flare, which is 0.2 for one compartment and 0.25 for the other.
  EXPECT_NEAR(volume, 2 * 120 + 20 * (0.2 + 0.25), 0.1);
  const owned_solid mirrored = copy_solid(side.get());
  mirror_solid(mirrored.get());
  const owned_solid whole = combined(side, unite, mirrored);
  EXPECT_TRUE(is_valid_with_volume(whole, 2 * volume));
  // Two halves left as separate shells would give 4.
  EXPECT_EQ(euler_counts(whole.get()).characteristic(), 2);
}

TEST_F(SetOperation, FacesKeepTheirClassAndOriginAndThoseOfAWinATie) {
  const owned_solid a = box({0, 0, 0}, {2, 1, 1});
  const owned_solid b = box({1, 0, 0}, {4, 1, 1});
  for (face_type* face : faces_of(a.get())) face->face_klasse = 7;
  const int32_t serial_of_a = a->serial;
  std::map<std::pair<intptr_t, bool>, double> areas;
  const owned_solid both = combined(a, unite, b);
  for (const face_type* face : faces_of(both.get()))
    areas[{face->face_klasse, face->solid_serial == serial_of_a}] += vector_length(face_area_vector(face));
  // The union measures 4 by 1 by 1 with an area of 18. The sides coincide from x = 1 to 2, and a
  // takes them: its 9 are one end and four sides of length 2. If b took them, the split would be 5
  // and 13.
  EXPECT_EQ(areas, (decltype(areas){{{7, true}, 9}, {{0, false}, 9}}));
}

TEST_F(SetOperation, OperandsThatNearlyMeetAreSnappedUnlessTheyAreFixed) {
  constexpr double gap = 5e-5;
  // With neither operand fixed the common wall ends up midway in the gap; with one fixed, the
  // other moves the whole way to it. The volume is the wall's x for the unit box plus twice what
  // remains up to x = 2.
  for (const auto& [fixed, wall] :
       {std::pair{fixed_operands{}, 1 + gap / 2}, {{.fix_A = true}, 1}, {{.fix_B = true}, 1 + gap}}) {
    const owned_solid both = combined(unit_box(), unite, box({1 + gap, 0, 0}, {2, 2, 1}), fixed);
    EXPECT_TRUE(is_valid_with_volume(both, wall + 2 * (2 - wall)));
    EXPECT_EQ(count_shells(both.get()), 1);
  }
  EXPECT_EQ(count_shells(combined(unit_box(), unite, box({1 + gap, 0, 0}, {2, 2, 1}), {true, true}).get()), 2);

  // Corner to corner, with no faces in one plane.
  const owned_solid tilted = box({0, 0, 0}, {1, 1, 1});
  rotate(tilted.get(), 0.2, 0.2, -0.1);
  const owned_solid pair = combined(cube(-1, -gap / 2), unite, tilted, {.fix_B = true});
  // The cube's corner must move exactly onto the origin, where the fixed solid has its own. The
  // solids touch only at that point, so each keeps a vertex there.
  EXPECT_EQ(std::ranges::count_if(vertices_of(pair.get()), [](auto* v) { return vector_length(v->point) == 0; }), 2);
}

TEST_F(SetOperation, APlateThatIsTooThinToBeCleanedUpIsKeptAsItIs) {
  // What remains is half the cube, of volume 4, and a plate of 1 by 2 by 5e-5 beside it.
  const owned_solid shaved = combined(cube(0, 2), subtract, box({1, -1, 5e-5}, {3, 3, 3}), {true, true});
  EXPECT_TRUE(is_valid_with_volume(shaved, 4 + 2 * 5e-5));
}

TEST_F(SetOperation, AnOperandThatAsksForItIsRoundedFirst) {
  const owned_solid rough = box({0, 0, 0}, {1, 1, 2.00003});
  rough->rounding_method = BREP_geometrische_afrondmethode_type::requested;
  EXPECT_TRUE(is_valid_with_volume(combined(rough, unite, cube(5, 6)), 3));
  // Rounding works on the operand itself and marks it as done; the result alone would not show
  // that.
  EXPECT_EQ(rough->rounding_method, BREP_geometrische_afrondmethode_type::rounded);
}

TEST_F(SetOperation, AnUnsoundOperandGivesAFailureAndNoSolid) {
  const auto with_corner_at = [](double height) {
    owned_solid solid = cube(0, 2);
    solid->vertices->point.z = height;
    return solid;
  };
  // The operands are a solid with negative volume, one with a corner that is not a number, and one
  // whose sound shell comes with an inverted one apart from it.
  const std::array unsound{inside_out(cube(0, 2)), with_corner_at(std::nan("")),
                           together(cube(0, 2), inside_out(cube(7, 8)))};
  for (const owned_solid& operand : unsound) {
    const setop_result result = SETOP(operand.get(), cube(1, 3).get(), unite);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.solid, nullptr);
  }
}

TEST_F(SetOperation, TheUnionOfTwoSolidsFallsBackOnTheirMerge) {
  EXPECT_TRUE(is_valid_with_volume(boolean_of_solids(cube(0, 2), cube(1, 3)).solid, 15));

  const setop_result merged = boolean_of_solids(cube(0, 2), inside_out(cube(1, 2)));
  EXPECT_TRUE(merged.ok);
  // The counts are those of two whole boxes, so the solids were put together without being cut.
  // The inverted cube makes a proper union impossible.
  EXPECT_EQ(euler_counts(merged.solid.get()), (element_counts{16, 24, 0, 12}));

  owned_solid only = unit_box();
  const solid_type* address = only.get();
  // With one operand absent, the other is handed on as the same object, not as a copy.
  EXPECT_EQ(boolean_of_solids(nullptr, std::move(only)).solid.get(), address);
  EXPECT_TRUE(boolean_of_solids(nullptr, nullptr).ok);
}

TEST_F(SetOperation, TheCutThroughASolidWithLinesBecomesBoundaryLines) {
  scripted_user user;
  owned_solid solid = make_unit_cube_solid("", line_recording::on);
  solid = combined(solid, subtract, box({0.5, -1, -1}, {2, 2, 2}));
  solid = combined(solid, subtract, box({-1, -1, 0.5}, {2, 2, 2}));
  EXPECT_TRUE(is_valid_with_volume(solid, 0.25));
  std::multiset<std::string> groups;
  for (const line_type* line : lines_of(solid.get())) {
    if (line->name.starts_with("Boundary ")) groups.insert(line->name.substr(9, 2));
    EXPECT_TRUE(line->first_edge && !is_tag_line(line)) << line->name;
  }
  // Each cut leaves four edges around its new face. The second cut removes the top edge of the
  // first, so three lines of group 1 and four of group 2 remain.
  EXPECT_EQ(groups, (std::multiset<std::string>{"1.", "1.", "1.", "2.", "2.", "2.", "2."}));
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(SetOperation, BoundaryLinesFollowTheHighestGroupAndGetAPlane) {
  const std::vector<polygon_corner> corners{{{2, 0, 0}}, {{2, 1, 0}}, {{2, 1, 1}}};
  const lamina sheet = make_polygon_solid(corners, "", line_recording::on);
  line_type* line = sheet.solid->lines;
  line->name = tag_line_name;
  // Only a name with a space, a group, a dot and a number counts, so 12 is the highest group here
  // and the next is 13; neither 40 nor 50 is taken.
  for (const std::string_view name : {"Boundary 12.3", "Boundary 3.1", "Boundary40.1", "Boundary 50"})
    new_line(sheet.solid.get(), name);
  new_line(sheet.solid.get(), tag_line_name);

  finish_boundary_lines(sheet.solid.get());
  EXPECT_EQ(line->name, "Boundary 13.1");
  EXPECT_EQ(line->plane_kind, vlak_type::frame);
  // All corners lie at x = 2, and the quotient gives that distance whichever way the normal
  // points.
  EXPECT_EQ(-line->plane.w / line->plane.x, 2);
  EXPECT_EQ(lines_of(sheet.solid.get()).count(), 5);
}

TEST_F(SetOperation, LooseEndsOnTheTwoSidesOfAnEdgeAreBroughtIntoOneFace) {
  // Splits off a new vertex at the very point where the halfedge starts, which makes an edge of no
  // length there.
  const auto null_edge_before = [](halfedge_type* h) { return LMEV(h, h, start_point(h))->halfedge->edge; };
  const owned_solid a = unit_box(), b = unit_box();
  halfedge_type *along_a = a->edges->he1, *along_b = b->edges->he1;
  std::vector<cut_end> ends{{{null_edge_before(along_a)->he1, null_edge_before(along_b)->he2}}};
  EXPECT_TRUE(repair_loose_ends(ends).empty());

  // The mate starts where along_b ends but belongs to the face on the other side. On b the two
  // ends thus lie in different faces, and cannot be joined until the repair brings them together.
  ends.push_back({{null_edge_before(along_a->next)->he2, null_edge_before(mate_halfedge(along_b))->he1}});
  const std::vector<stretch> repaired = repair_loose_ends(ends);
  ASSERT_EQ(repaired.size(), 1);
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(halfedges_are_neighbours(repaired[0].from.b, repaired[0].to.b));
  EXPECT_TRUE(is_valid_with_volume(b, 1));
}

/// A step made by uniting two boxes, and the trace that the union wrote.
struct traced_step {
  owned_solid solid;
  std::string trace;
};

traced_step traced_union_of_two_boxes() {
  const temporary_folder folder;
  text_file file;
  EXPECT_TRUE(file.rewrite(folder / "trace"));
  set_trace_file(&file);
  owned_solid step = combined(box({0, 0, 0}, {2, 2, 1}), unite, box({1, 0, 0}, {3, 1, 2}));
  // The trace must be unset before the local file goes out of scope, and the file closed before
  // its contents are read.
  set_trace_file(nullptr);
  file.close();
  return {std::move(step), contents_of(folder / "trace")};
}

TEST_F(SetOperation, ContactOfEveryKindCanBeTraced) {
  const traced_step step = traced_union_of_two_boxes();
  // The boxes hold 4 each and share 1.
  EXPECT_TRUE(is_valid_with_volume(step.solid, 7));
  for (const char* line : {"\nVEC ", "\neec1 ", "\nSONVV ", "\nnonopp ", "\nenkele edge",
                           "\nhoek=", "\nRESULT= false\r\n", "\nplussoneA "})
    EXPECT_NE(step.trace.find(line), std::string::npos) << line;
}

/// The words of the trace of uniting two boxes, each run of digits in them written as one "#".
std::string traced_step_without_numbers() {
  std::istringstream text(traced_union_of_two_boxes().trace);
  std::string words;
  // Reading word by word drops the column widths, so a longer number changes nothing unless it
  // runs into its neighbour: "12 345" gives "# #", but "12345" only "#".
  for (std::string word; text >> word;) words += std::regex_replace(word, std::regex("[0-9]+"), "#") + " ";
  return words;
}

TEST_F(SetOperation, TheTraceReadsTheSameHoweverManyRecordsTheProcessMadeBefore) {
  // Identity numbers run on through the process: a long run has numbers of seven places and more.
  const std::string early = traced_step_without_numbers();
  reset_numbering(123'456'789);
  EXPECT_EQ(traced_step_without_numbers(), early);
}

TEST(BooleanTrace, IsWrittenOnlyWhenTheCommandLineAsksForIt) {
  const temporary_folder folder;
  EXPECT_EQ(child_process({UNITE_BOXES_PATH, folder.path()}).wait(), 0);
  // Without the extra arguments the program must still succeed, yet leave no file behind.
  EXPECT_TRUE(folder.names().empty());

  child_process traced({UNITE_BOXES_PATH, folder.path(), "boolean", "Test"});
  EXPECT_THAT(traced.read_line().value_or(""), HasSubstr("Eind boolean operatie"));
  EXPECT_EQ(traced.wait(), 0);
  // The child has ended by now, so the trace is complete.
  const std::string trace = contents_of(folder / "F");
  EXPECT_TRUE(trace.starts_with("***************NIEUW************\r\nboolean_vereniging\r\n"));
  for (const char* line :
       {"POST SETOPCLASSIFY, aantal_sone =      6     6\r\n", "POST SETOPCONNECT   true\r\n", "SONVFA      3     1",
        "Nulledge inserted ", "nends    12     0     0\r\n", "POST SETOPFINISH\r\n", "hier 20-30-0+12=2"})
    EXPECT_THAT(trace, HasSubstr(line));
}

}  // namespace
}  // namespace sombrelk
