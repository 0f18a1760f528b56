#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "brep/cuts/split.hpp"
#include "brep/shapes/copy.hpp"
#include "layout/structure/pox_cells.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

/// The box ship with its bulkheads, decks, a web frame, girders, webs, stiffeners, loads, compartments and envelopes.
class POXWholeFile : public POXShip {
 protected:
  ~POXWholeFile() override { unsetenv("LOADING_STAND_IN"); }

  static std::set<long> numbers(const pox_section& section, std::string_view field) {
    std::set<long> found;
    for (std::size_t r = 0; r < section.records.size(); ++r) found.insert(section.integer(r, field));
    return found;
  }

  static std::set<long> one_to(long n) {
    std::set<long> all;
    for (long i = 1; i <= n; ++i) all.insert(i);
    return all;
  }

  /// The positions (m) of the frames that the file gives each cell, by its name, for frames of `spacing` (m).
  static std::map<std::string, std::vector<double>> cell_ends(const pox_file& file, double spacing) {
    std::map<std::string, std::vector<double>> ends;
    const pox_section& frames = file["hfphudo_t"];
    for (std::size_t r = 0; r < frames.records.size(); ++r) {
      ends[frames.value(r, "phudo_cellname")].push_back(
          position_of_frame_text(frames.value(r, "phudo_frameno"), spacing));
    }
    return ends;
  }

  /// That each cell has an aft and a forward end, and that the cells, in order, lie between these ends (m).
  static void expect_cells_between(const std::map<std::string, std::vector<double>>& ends,
                                   const std::vector<std::pair<double, double>>& spaces) {
    std::vector<std::pair<double, double>> cells;
    for (const auto& [name, positions] : ends) {
      ASSERT_EQ(positions.size(), 2U) << name;
      cells.emplace_back(positions[0], positions[1]);
    }
    std::sort(cells.begin(), cells.end());
    ASSERT_EQ(cells.size(), spaces.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      EXPECT_NEAR(cells[c].first, spaces[c].first, 0.0015) << c;
      EXPECT_NEAR(cells[c].second, spaces[c].second, 0.0015) << c;
    }
  }

  /// The volume (m³) within the hull of the part of `space` between x = `aft` and x = `fore`.
  static double hull_volume_between(const solid_type& space, double aft, double fore) {
    owned_solid solid = clone_solid(&space);
    split_parts forward = split_solid_by_plane(solid, vector_make(1, 0, 0, -aft));
    EXPECT_FALSE(forward.failed());
    if (!forward.positive) return 0;
    split_parts between = split_solid_by_plane(forward.positive, vector_make(1, 0, 0, -fore));
    EXPECT_FALSE(between.failed());
    if (!between.negative) return 0;
    return volume_of(integ_prepare_solid(layout_hull(), *between.negative));
  }

  /// That between its first and last position in the file each of the `cells` compartments holds all of its space
  /// within the hull, to 0.1 m³, and that none of these spaces is smaller than `least` (m³).
  static void expect_cells_hold_their_spaces(const std::map<std::string, std::vector<double>>& ends, std::int32_t cells,
                                             double least) {
    std::int32_t checked = 0;
    CP_for_each_compartment([&](CP_compartment_class& compartment) {
      const std::string name = POX_cell_name(compartment);
      SCOPED_TRACE(name);
      const auto found = ends.find(name);
      ASSERT_NE(found, ends.end());
      const std::vector<double>& positions = found->second;
      for (BSP_node_type* leaf : leaves()) {
        if (!leaf->space_solid.solid || !leaf->owner) continue;
        const bool owned = std::ranges::any_of(compartment.subcompartments,
                                               [&](const auto& part) { return part.get() == leaf->owner; });
        if (!owned) continue;
        const double space = volume_of(integ_prepare_solid(layout_hull(), *leaf->space_solid.solid));
        EXPECT_GT(space, least);
        EXPECT_NEAR(hull_volume_between(*leaf->space_solid.solid, positions.front(), positions.back()), space, 0.1);
        ++checked;
      }
    });
    EXPECT_EQ(checked, cells);
  }
};

TEST_F(POXWholeFile, EverySectionStandsInOrderAndEveryReferenceResolves) {
  box_ship();
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -50));
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -6));
  FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -3));
  FV_physical_plane_class& web =
      insert_partial_plane(vector_make(1, 0, 0, -25), {&wing, FV_physical_plane(5), FV_physical_plane(4), &deck});
  CP_compartment_class& hold = box_compartment(vector_make(60, -10, 0), vector_make(80, 10, 6));
  setenv("LOADING_STAND_IN", "2;0,10,-10,1,-1;50,20,-20,2,-2;100,5,-5,0.5,-0.5", 1);
  const auto guid = [](const FV_physical_plane_class& plane) { return GUID_to_text(plane.GUID); };
  structural_data(
      "<Deckloads><Deckload><PoseidonID>1001</PoseidonID><Physical_plane_GUID>" + guid(deck) +
      "</Physical_plane_GUID><Compartment_GUID>" + GUID_to_text(hold.GUID) +
      "</Compartment_GUID><Subcompartment_GUID>" + GUID_to_text(CP_subcompartment(&hold, 1)->GUID) +
      "</Subcompartment_GUID><Static_load>15</Static_load></Deckload>"
      "</Deckloads>"
      "<Webs><Web><Name>Side "
      "webs</Name><Begin_of_group><Distance>60</Distance></Begin_of_group><End_of_group><Distance>80"
      "</Distance></End_of_group><Centre_to_centre_distance>2.5</Centre_to_centre_distance><Constant_web_height>1"
      "</Constant_web_height><Web_height>0.6</Web_height><Begin_plane_definition><Along_plane_GUID>"
      "000000000000000000000000000000FF</Along_plane_GUID><Intersecting_plane_GUID>" +
      guid(deck) +
      "</Intersecting_plane_GUID></Begin_plane_definition><End_plane_definition><Along_plane_GUID>"
      "000000000000000000000000000000FF</Along_plane_GUID><Intersecting_plane_GUID>" +
      guid(*FV_physical_plane(5)) +
      "</Intersecting_plane_GUID></End_plane_definition></Web></Webs>"
      "<Girders><Girder><Name>DG</Name><Begin_of_group><Distance>0</Distance></"
      "Begin_of_group><End_of_group><Distance>10"
      "</Distance></End_of_group><Centre_to_centre_distance>2.5</Centre_to_centre_distance><Group_orientation>1"
      "</Group_orientation><Constant_web_height>1</Constant_web_height><Web_height>1.2</Web_height><Flange_breadth>200"
      "</Flange_breadth><Flange_thickness>12</Flange_thickness><Begin_plane_definition><Along_plane_GUID>"
      "000000000000000000000000000000FE</Along_plane_GUID><Intersecting_plane_GUID>" +
      guid(bulkhead) +
      "</Intersecting_plane_GUID></Begin_plane_definition><End_plane_definition><Along_plane_GUID>"
      "000000000000000000000000000000FE</Along_plane_GUID><Intersecting_plane_GUID>" +
      guid(*FV_physical_plane(2)) +
      "</Intersecting_plane_GUID></End_plane_definition></Girder></Girders>"
      "<Web_plates_stiffeners><Web_plate_stiffeners><Name>WS</Name><Web_plate>" +
      guid(web) +
      "</Web_plate><Number_of_stiffeners>4</Number_of_stiffeners></Web_plate_stiffeners></Web_plates_stiffeners>"
      "<Longitudinal_stiffeners_on_longitudinal_members><Longitudinal_stiffener_on_longitudinal_members>"
      "<Stiffened_member>" +
      guid(wing) +
      "</Stiffened_member><Endpoint_length>50</Endpoint_length>"
      "</Longitudinal_stiffener_on_longitudinal_members></Longitudinal_stiffeners_on_longitudinal_members>"
      "<Transverse_stiffeners_on_longitudinal_members><Transverse_stiffener_on_longitudinal_members><Stiffened_member>"
      "000000000000000000000000000000FF</Stiffened_member></Transverse_stiffener_on_longitudinal_members>"
      "</Transverse_stiffeners_on_longitudinal_members>"
      "<Plates><Plate><Name>WF</Name><Plate_id>" +
      guid(web) +
      "</Plate_id><Standard_plate_dimensions_length>2"
      "</Standard_plate_dimensions_length><Standard_plate_dimensions_breadth>1.5</Standard_plate_dimensions_breadth>"
      "<Standard_plate_dimensions_height>10</Standard_plate_dimensions_height></Plate></Plates>");
  const pox_file file = written();

  // All sections, in the order of the file's table; the reader has checked every count and column.
  EXPECT_EQ(file.section_names(), pox_section_order);
  for (const pox_section& section : file.sections) EXPECT_GT(section.record_count, 0) << section.name;

  // Every point and line of the contour table belongs to an item, and every item has its points.
  EXPECT_EQ(numbers(file["pmfrko_t"], "hfo_index"), one_to(file["pmhfo_t"].record_count));
  // Every corner belongs to a plate of the plate section, and every plate has corners: those of the web frame's
  // grid, 7 m wide and 6 m high in four strips of four, of the bulkhead at 50 m and of the web group.
  EXPECT_EQ(file["hfwfr1_t"].record_count, 16 + 1 + 1);
  EXPECT_EQ(numbers(file["hfwfr1p_t"], "wfr_index"), one_to(file["hfwfr1_t"].record_count));
  // The stiffeners stand on the plates and members that the file names.
  std::set<std::string> plate_names;
  for (std::size_t r = 0; r < file["hfwfr1_t"].records.size(); ++r)
    plate_names.insert(file["hfwfr1_t"].value(r, "wfr_pname"));
  EXPECT_TRUE(plate_names.contains(file["hfwfr2a_t"].value(0, "wfr_sitem")));
  std::set<std::string> members;
  for (std::size_t r = 0; r < file["pmqld1_t"].records.size(); ++r)
    members.insert(file["pmqld1_t"].value(r, "qld_pfunele"));
  EXPECT_TRUE(members.contains(file["pmqld2_t"].value(0, "qld_sfunele")));
  EXPECT_TRUE(members.contains(file["pmtst_t"].value(0, "tst_funele")));
  // Every cell of the cell tables is a tank, and every tank a cell of a compartment.
  std::set<std::string> cells;
  for (std::size_t r = 0; r < file["hfphudo_t"].records.size(); ++r)
    cells.insert(file["hfphudo_t"].value(r, "phudo_cellname"));
  std::set<std::string> tanks;
  for (std::size_t r = 0; r < file["bvdtk_t"].records.size(); ++r)
    tanks.insert(file["bvdtk_t"].value(r, "dtk_cellname"));
  EXPECT_EQ(cells, tanks);
  EXPECT_EQ(static_cast<std::int32_t>(tanks.size()), CP_number_of_compartments());
  // The girders: 5 of them from 0 to 10 m, each a web and a flange: 20 items and 10 plate lines.
  std::int32_t girder_items = 0;
  for (std::size_t r = 0; r < file["pmhfo_t"].records.size(); ++r)
    girder_items += file["pmhfo_t"].value(r, "hfo_funcitem").starts_with("DG_");
  EXPECT_EQ(girder_items, 20);
  EXPECT_EQ(file["bvdsw_t"].record_count, 3);
  EXPECT_EQ(file["bvdcd_t"].value(0, "dcd_framenoa"), "120");
}

TEST_F(POXWholeFile, AMeshHullWithARakedCollisionBulkheadGivesEveryCellItsLengthAndTheShellItsGirth) {
  // The Wigley hull as a mesh whose stations fall on no frame of 0.6 m, a deck at 8 m, bulkheads at 20 and 50 m and
  // a collision bulkhead x - 0.15z = 90 raked forward: 90 m at the keel, 91.2 m at the deck, 91.5 m at the top.
  frame_spacing(0.6);
  launch(wigley::triangles(101, 49));
  LL_start_layout(true);
  insert_plane(vector_make(0, 0, 1, -8));
  insert_plane(vector_make(1, 0, 0, -20));
  insert_plane(vector_make(1, 0, 0, -50));
  insert_plane(vector_make(1, 0, -0.15, -90));
  const pox_file file = written();

  // The hull's aft end, a line on the centre plane, lies on frame 0, its forward end between frames 166 (99.6 m) and
  // 167: the frames run from frame 0 to frame 166, to which every frame of the file is held.
  expect_cells_between(cell_ends(file, 0.6),
                       {{0, 20}, {0, 20}, {20, 50}, {20, 50}, {50, 91.2}, {50, 91.5}, {90, 99.6}, {91.2, 99.6}});

  // The shell of frame 50 (30 m), the 51st frame, is the hull's from the keel to the deck edge.
  std::vector<std::pair<double, double>> shell;
  const pox_section& contours = file["pmfrko_t"];
  for (std::size_t r = 0; r < contours.records.size(); ++r)
    if (contours.integer(r, "hfo_index") == 101)
      shell.emplace_back(contours.real(r, "hfo_y") / 1000, contours.real(r, "hfo_z") / 1000);
  const std::vector<Tpoly_vertex> offsets = wigley::offsets(30, 49);
  double girth = 0;
  double hull_girth = 0;
  for (std::size_t k = 1; k < shell.size(); ++k)
    girth += std::hypot(shell[k].first - shell[k - 1].first, shell[k].second - shell[k - 1].second);
  for (std::size_t k = 1; k < offsets.size(); ++k)
    hull_girth += std::hypot(offsets[k].x - offsets[k - 1].x, offsets[k].y - offsets[k - 1].y);
  EXPECT_NEAR(girth, hull_girth, 0.01);
  // No frame of the file is the frame 167 that the hull does not reach.
  const pox_section& items = file["pmhfo_t"];
  for (std::size_t r = 0; r < items.records.size(); ++r) EXPECT_NE(items.value(r, "hfo_frameno"), "167.00") << r;
}

TEST_F(POXWholeFile, AMeshHullWhoseTransomsLieOnFramesGivesEveryCellTheVolumeOfItsSpace) {
  // The Wigley hull from its station at 20 m to that at 80 m, moved to run from 0 to 60 m and closed by flat transoms
  // a tenth of a micrometre inside frames 0 and 100 of 0.6 m; a deck at 8 m, bulkheads at 15 and 30 m and a collision
  // bulkhead x - 0.15z = 50 raked forward: 50 m at the keel, 51.2 m at the deck, 51.5 m at the top.
  frame_spacing(0.6);
  facet_mesh mesh = wigley_with_transoms(20, 80);
  for (vector_type0& point : mesh.points) {
    if (point.x == 0) point.x = 1e-7;
    if (point.x == 60) point.x = 60 - 1e-7;
  }
  launch(mesh);
  LL_start_layout(true);
  insert_plane(vector_make(0, 0, 1, -8)).name = "Deck";
  insert_plane(vector_make(1, 0, 0, -15));
  insert_plane(vector_make(1, 0, 0, -30));
  insert_plane(vector_make(1, 0, -0.15, -50));
  const pox_file file = written();

  std::map<std::string, std::vector<double>> ends = cell_ends(file, 0.6);
  expect_cells_between(ends, {{0, 15}, {0, 15}, {15, 30}, {15, 30}, {30, 51.2}, {30, 51.5}, {50, 60}, {51.2, 60}});

  // The deck's strips run from transom to transom.
  double deck_aft = 100;
  double deck_fore = 0;
  const pox_section& strips = file["pmqld1_t"];
  for (std::size_t r = 0; r < strips.records.size(); ++r) {
    if (strips.value(r, "qld_pitem") != "Deck") continue;
    deck_aft = std::min(deck_aft, position_of_frame_text(strips.value(r, "qld_pframeno"), 0.6));
    deck_fore = std::max(deck_fore, position_of_frame_text(strips.value(r, "qld_pendframeno"), 0.6));
  }
  EXPECT_NEAR(deck_aft, 0, 0.0015);
  EXPECT_NEAR(deck_fore, 60, 0.0015);

  expect_cells_hold_their_spaces(ends, 8, 100);
}

TEST_F(POXWholeFile, AMeshHullThatEndsWithoutBreadthOnFramesGivesTheCellsBesideItsEndsTheirWholeSpaces) {
  // On frames of 1.25 m, with a deck at 8 m, a centre-line bulkhead and transverse bulkheads: the whole Wigley hull,
  // whose ends are lines on the centre plane, moved forward onto frames 5 (6.25 m) and 85 (106.25 m); and the Wigley
  // hull from its station at 15 m to that at 85 m, drawn out over two frames beyond each to a point at the deck on the
  // centre line, moved onto frames 5 and 65 (81.25 m). Every cell beside an end starts or ends there.
  struct end_case {
    const char* hull;
    facet_mesh mesh;
    double shift;                   ///< how far (m) the mesh is moved forward
    double aft_end;                 ///< where (m) the moved hull ends, on a frame
    double fore_end;                ///< likewise
    std::vector<double> bulkheads;  ///< x (m) of the transverse bulkheads
  };
  const std::vector<end_case> cases{
      {"lines", wigley::triangles(60, 49), 6.25, 6.25, 106.25, {26, 56, 86}},
      {"points", wigley_with_ends(15, 85, 2.5, wigley::depth, 56), 8.75, 6.25, 81.25, {26, 56}}};
  frame_spacing(1.25);
  for (const end_case& c : cases) {
    SCOPED_TRACE(c.hull);
    facet_mesh mesh = c.mesh;
    for (vector_type0& point : mesh.points) point.x += c.shift;
    launch(mesh);
    LL_start_layout(true);
    insert_plane(vector_make(0, 0, 1, -8));
    insert_plane(vector_make(0, 1, 0, 0));
    for (const double x : c.bulkheads) insert_plane(vector_make(1, 0, 0, -x));
    const pox_file file = written();

    // The file's frames run from the aft end's frame to the forward end's, each end with its closing pair alone.
    const pox_section& items = file["pmhfo_t"];
    std::vector<double> frames;
    for (std::size_t r = 0; r < items.records.size(); ++r) {
      if (items.value(r, "hfo_funcitem") == "SHELL")
        frames.push_back(position_of_frame_text(items.value(r, "hfo_frameno"), 1.25));
    }
    const auto frame_count = static_cast<long>(std::lround((c.fore_end - c.aft_end) / 1.25) + 1);
    ASSERT_EQ(static_cast<long>(frames.size()), frame_count);
    EXPECT_DOUBLE_EQ(frames.front(), c.aft_end);
    EXPECT_DOUBLE_EQ(frames.back(), c.fore_end);
    std::map<long, std::vector<std::string>> contour_points;
    const pox_section& contours = file["pmfrko_t"];
    for (std::size_t r = 0; r < contours.records.size(); ++r)
      contour_points[contours.integer(r, "hfo_index")].push_back(contours.value(r, "hfo_y"));
    for (const long index : {1L, 2 * frame_count - 1}) {
      EXPECT_FALSE(contour_points.contains(index)) << index;
      EXPECT_EQ(contour_points[index + 1], (std::vector<std::string>{"0", "SHELL"})) << index;
    }
    EXPECT_GE(contour_points[3].size(), 3U);

    const std::map<std::string, std::vector<double>> ends = cell_ends(file, 1.25);
    std::vector<double> bounds{c.aft_end};
    bounds.insert(bounds.end(), c.bulkheads.begin(), c.bulkheads.end());
    bounds.push_back(c.fore_end);
    std::vector<std::pair<double, double>> spaces;
    for (std::size_t b = 1; b < bounds.size(); ++b) spaces.insert(spaces.end(), 4, {bounds[b - 1], bounds[b]});
    expect_cells_between(ends, spaces);
    expect_cells_hold_their_spaces(ends, static_cast<std::int32_t>(spaces.size()), 50);
    clear_subdivision();
  }
}

}  // namespace
}  // namespace sombrelk
