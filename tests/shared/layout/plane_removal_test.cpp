// Removing planes from a finished layout, among moves and regenerations such as a user makes them, against the layout
// built afresh from the planes where they are after each change and against a clip of the hull by each leaf's own
// half-spaces; the spaces that a move which regenerates gives away and those it leaves free; and a removal whose
// contour search gives up, which must leave the layout as it was.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/hull_clip.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

/// Every node's face and face contour, bit for bit, with the nodes whose planes carry its sides.
std::string faces_of_tree() {
  std::string text;
  BSP_for_each_node(BSP_tree_root.get(), [&text](BSP_node_type& node) {
    for (const grens_vertex_type& corner : node.face_vertices) text += hex(corner.ship_point);
    for (const grens_edge_type& side : node.face_edges) {
      text += fmt::format(" {} {} {} {}", side.from, side.to, side.side(), fmt::ptr(side.ancestor()));
    }
    text += "\n";
  });
  return text;
}

void remove_plane(std::int32_t index) {
  FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
}

/// One leaf as a layout built in any order has it: its hull volume, and whether a compartment owns it.
struct leaf_value {
  double volume = 0;
  bool owned = false;
};

/// The layout after one change: the change, the interior planes where they stand, and the leaves.
struct layout_step {
  std::string after;
  std::vector<vector_type0> planes;
  std::vector<leaf_value> leaves;
};

class PlaneRemoval : public SubdivisionModel {
 protected:
  void TearDown() override {
    FV_contour_search_work_limit = default_work_limit;
    BSP_insertion_path_allowed = true;
    BSP_unread_cells_left_packed = true;
    BSP_cells_kept_between_regenerations = true;
    clear_layout();
    SubdivisionModel::TearDown();
  }

  /// The leaves by volume; what each leaf holds is checked against the clip, and the subdivision for soundness.
  static std::vector<leaf_value> checked_leaves(const hull_clip& clip, double hull_volume, const std::string& after) {
    SCOPED_TRACE(after);
    expect_sound_subdivision(after);
    // A removal reads the faces as the changes before it left them: as making them afresh gives them.
    const std::string faces = faces_of_tree();
    BSP_plane_intersection_graph(BSP_tree_root.get(), true);
    EXPECT_TRUE(faces == faces_of_tree()) << "a face differs from the one made afresh";
    std::vector<leaf_value> found;
    double sum = 0;
    for (BSP_node_type* leaf : leaves()) {
      const double exact = clip.volume_within(half_spaces_of(*leaf));
      const solid_type* solid = leaf->space_solid.solid.get();
      const double made = solid ? volume_of(integ_prepare_solid(layout_hull(), *solid)) : 0;
      EXPECT_NEAR(made, exact, std::max(1e-9, 1e-9 * exact));
      sum += made;
      if (made > 1e-9) found.push_back({made, leaf->soort == BSP_soort_node::owned_leaf && leaf->owner});
    }
    EXPECT_NEAR(sum, hull_volume, 1e-9 * hull_volume);
    std::ranges::sort(found, {}, &leaf_value::volume);
    return found;
  }

  /// The 40 planes of the benchmark (46 in the list with the box's six), inserted one by one on the hull of `mesh`;
  /// the clip of that hull.
  hull_clip layout_of_40_planes(const facet_mesh& mesh) {
    launch(mesh);
    start_layout();
    for (const vector_type0& plane : layout_planes(40)) insert_layout_plane(plane);
    return hull_clip::of_mesh(mesh);
  }

  /// The same on a coarse ship-like mesh.
  hull_clip coarse_ship_with_40_planes() { return layout_of_40_planes(sheer_ship::triangles(8, 3)); }

  /// The leaves of the layout made afresh from the planes, one insertion after another, against those of the layout
  /// that changes made: the same volumes, each owned alike.
  static void expect_as_built_afresh(const std::vector<leaf_value>& changed, const hull_clip& clip, double volume) {
    expect_as_built_afresh({"the changes", interior_planes(), changed}, clip, volume);
  }
  static void expect_as_built_afresh(const layout_step& changed, const hull_clip& clip, double volume) {
    SCOPED_TRACE(changed.after);
    start_layout();
    for (const vector_type0& plane : changed.planes) insert_layout_plane(plane);
    const std::vector<leaf_value> afresh = checked_leaves(clip, volume, "the layout built afresh");
    ASSERT_EQ(changed.leaves.size(), afresh.size());
    for (std::size_t i = 0; i < afresh.size(); ++i) {
      EXPECT_NEAR(changed.leaves[i].volume, afresh[i].volume, 1e-9 * afresh[i].volume) << "leaf " << i;
      EXPECT_EQ(changed.leaves[i].owned, afresh[i].owned) << "leaf " << i << " of volume " << afresh[i].volume;
    }
  }

  /// The place in the list of the inner plane whose removal changes the most contours of other planes.
  static std::int32_t most_touched_plane() {
    std::int32_t found = 0;
    int most = -1;
    for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
      FV_physical_plane_class& plane = *FV_physical_plane(i);
      if (FV_plane_position_kind(plane) != plane_position::interior) continue;
      int touching = 0;
      for (const auto& other : FV_physical_plane_list) {
        touching += std::ranges::any_of(
                        other->boundary_contour_vertices,
                        [&plane](const auto& v) { return v->plane_ID_1 == plane.ID || v->plane_ID_2 == plane.ID; })
                        ? 1
                        : 0;
      }
      if (touching > most) {
        most = touching;
        found = i;
      }
    }
    return found;
  }

  /// Removes the plane at `index` with a contour search that gives up at once, which the user is told.
  static void remove_plane_with_a_search_that_gives_up(std::int32_t index) {
    scripted_user user;
    FV_contour_search_work_limit = 1;
    remove_plane(index);
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_NE(user.messages[0].text.find("was not removed"), std::string::npos) << user.messages[0].text;
  }

  /// What the removal of the plane at `index` draws of the modeller's numbers: how far each counter went, and the
  /// number, serial and place in the list of solids of each leaf's solid and the numbers of its faces and vertices, in
  /// the order of the tree, from where the counters stood before it; -1 for one drawn before.
  static std::vector<std::int64_t> numbers_drawn_by_removal(std::int32_t index) {
    const std::vector<number_counter*> counters{&numbering.solids, &numbering.faces,  &numbering.vertices,
                                                &numbering.lines,  &numbering.chains, &solid_serial_counter()};
    std::vector<std::int64_t> start;
    for (const number_counter* counter : counters) start.push_back(counter->load());
    remove_plane(index);
    std::vector<std::int64_t> drawn;
    for (std::size_t k = 0; k < counters.size(); ++k) drawn.push_back(counters[k]->load() - start[k]);
    const auto since = [&start](std::size_t kind, std::int32_t number) {
      return number >= start[kind] ? number - start[kind] : -1;
    };
    for (BSP_node_type* leaf : leaves()) {
      const solid_type* solid = leaf->space_solid.solid.get();
      if (!solid) continue;
      drawn.push_back(since(0, solid->number));
      drawn.push_back(since(5, solid->serial));
      drawn.push_back(position_in_solid_list(solid));
      for (const face_type* face = solid->faces; face; face = face->next) drawn.push_back(since(1, face->number));
      for (const vertex_type* vertex = solid->vertices; vertex; vertex = vertex->next) {
        drawn.push_back(since(2, vertex->number));
      }
    }
    return drawn;
  }

  /// The place in the list of the inner plane with this normal, of unit length, whose position lies nearest.
  static std::int32_t plane_near(const vector_type0& normal, double position) {
    std::int32_t found = 0;
    double nearest = 0;
    for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
      FV_physical_plane_class& plane = *FV_physical_plane(i);
      const vector_type0 e = FV_absolute_plane_equation(plane);
      const vector_type0 unit = vector_scale(normal, 1 / vector_length(normal));
      if (FV_plane_position_kind(plane) != plane_position::interior ||
          std::abs(e.x - unit.x) + std::abs(e.y - unit.y) + std::abs(e.z - unit.z) > 1e-12) {
        continue;
      }
      const double off = std::abs(plane_signed_offset(e) - position);
      if (found == 0 || off < nearest) {
        found = i;
        nearest = off;
      }
    }
    return found;
  }

  const std::uint64_t default_work_limit = FV_contour_search_work_limit;
};

/// A coarse hull of 100 m that the layout's changes run on.
struct coarse_hull {
  std::string name;
  facet_mesh mesh() const { return name == "Wigley" ? wigley::triangles(8, 3) : sheer_ship::triangles(8, 3); }
  friend void PrintTo(const coarse_hull& hull, std::ostream* out) { *out << hull.name; }
};

class PlaneRemovalOnHulls : public PlaneRemoval, public testing::WithParamInterface<coarse_hull> {};

/// Removals of 4 of the 40 planes on the coarse mesh, named by their place in the list after the removals before them:
/// the planes whose contours ended on a removed one run on past it, as the planes of a layout built afresh without it
/// do.
TEST_F(PlaneRemoval, RemovalsGiveTheLayoutBuiltAfresh) {
  const hull_clip clip = coarse_ship_with_40_planes();
  const double volume = clip.volume_within({});
  for (const std::int32_t index : {35, 24, 23, 14}) remove_plane(index);
  expect_as_built_afresh(checked_leaves(clip, volume, "the removals"), clip, volume);
}

/// A removal takes out the spaces of the planes that went in after the removed one, and those below the removed plane's
/// go out again with its own, unread: they are not unpacked, but draw the modeller's numbers that unpacking them would,
/// and every number drawn after them is the one that unpacking every space would give. The first plane inserted after
/// the box's six has most of the others below its spaces; below a late one, the spaces left unread lie between spaces
/// unpacked that stay in the tree, whose numbers come after theirs.
TEST_F(PlaneRemoval, SpacesLeftPackedDrawTheNumbersThatUnpackingThemWould) {
  for (const std::int32_t index : {7, 35}) {
    std::vector<std::vector<std::int64_t>> drawn;
    for (const bool left_packed : {false, true}) {
      coarse_ship_with_40_planes();
      BSP_unread_cells_left_packed = left_packed;
      const std::size_t before = BSP_cells_left_packed;
      drawn.push_back(numbers_drawn_by_removal(index));
      BSP_unread_cells_left_packed = true;
      EXPECT_EQ(BSP_cells_left_packed > before, left_packed) << index;
      clear_layout();
    }
    EXPECT_EQ(drawn[0], drawn[1]) << index;
  }
}

/// On 30 of the benchmark's planes, with a partial deck and a partial plate that end on the bulkhead near 30 m, the
/// removal of that bulkhead leaves the plate's contour to be traced again along its old edges, and regenerates twice:
/// the second takes out again most of the spaces that the first put back, whose cells the first kept rather than let
/// go. Given to the leaves, they draw the modeller's numbers that unpacking them would, and stand where those would in
/// the list of solids; the tree, its leaves' owners and volumes and the contours are those that unpacking them leaves.
TEST_F(PlaneRemoval, CellsKeptForTheSecondRegenerationDrawTheNumbersThatUnpackingThemWould) {
  std::vector<std::vector<std::int64_t>> drawn;
  std::vector<std::string> records;
  for (const bool kept : {false, true}) {
    launch(sheer_ship::triangles());
    layout_of_planes(30);
    const std::int32_t index = plane_near(vector_make(1, 0, 0, 0), 30);
    ASSERT_NE(index, 0);
    insert_planes_ending_on(*FV_physical_plane(index));
    BSP_cells_kept_between_regenerations = kept;
    const std::size_t before = BSP_kept_cells_taken;
    const std::size_t regenerations = BSP_regenerations_by_insertion;
    drawn.push_back(numbers_drawn_by_removal(index));
    EXPECT_EQ(BSP_regenerations_by_insertion - regenerations, 2U);
    BSP_cells_kept_between_regenerations = true;
    EXPECT_EQ(BSP_kept_cells_taken > before, kept);
    records.push_back(subdivision_record());
    clear_layout();
  }
  EXPECT_EQ(drawn[0], drawn[1]);
  EXPECT_EQ(records[0], records[1]);
}

/// A regeneration by insertion leaves no subcompartment's shape pointing at a space of the tree until the repair gives
/// the shapes their spaces again, as rebuilding leaves none: the spaces that go out are let go of, and a leaf that
/// stays may be cut anew. A removal that traces contours again regenerates twice before its repair, the second time
/// with no shape pointing at a space; so do two planes taken out of the list here, each followed by a regeneration.
TEST_F(PlaneRemoval, NoShapePointsIntoTheTreeFromTheRegenerationsToTheRepair) {
  coarse_ship_with_40_planes();
  const auto shapes_pointing_into_tree = [] {
    std::unordered_set<const RV_solid_en_tijd_opslag_type*> spaces;
    BSP_for_each_node(BSP_tree_root.get(), [&spaces](BSP_node_type& node) { spaces.insert(&node.space_solid); });
    int pointing = 0;
    for (std::int32_t c = 1; c <= CP_number_of_compartments(); ++c) {
      for (const auto& s : CP_compartment(c)->subcompartments) {
        if (s && s->shape && spaces.contains(s->shape->current_solid)) ++pointing;
      }
    }
    return pointing;
  };
  ASSERT_GT(shapes_pointing_into_tree(), 100);
  std::vector<std::unique_ptr<FV_physical_plane_class>> taken;
  for (const std::int32_t index : {35, 24}) {
    const std::size_t by_insertion = BSP_regenerations_by_insertion;
    taken.push_back(std::move(FV_physical_plane_list[static_cast<std::size_t>(index - 1)]));
    FV_physical_plane_list.erase(FV_physical_plane_list.begin() + (index - 1));
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
    EXPECT_EQ(BSP_regenerations_by_insertion, by_insertion + 1) << index;
    EXPECT_EQ(shapes_pointing_into_tree(), 0) << index;
  }
  clear_layout();
}

/// The changes of a layout that made a removal search for minutes on a layout of 100 planes, here on the 40 above: the
/// four removals; two bulkheads moved onto one position, a deck moved beyond the planes around it and one far above
/// the ship's box; an angled plate moved within the planes around it and beyond them, a bulkhead moved to 10 µm
/// beside the two on one position and one moved by a frame; a regeneration; and the removal of the angled plate, which
/// many contours end on. After each change every leaf holds what its half-spaces cut from the hull, and the leaves,
/// owners and volumes are those of the layout built afresh with the planes where they are then: the spaces that a
/// plane made where it followed one that moved are owned as those of the plane's own insertion are.
TEST_P(PlaneRemovalOnHulls, EveryLeafHoldsItsClipThroughRemovalsAmongMoves) {
  const hull_clip clip = layout_of_40_planes(GetParam().mesh());
  const double volume = clip.volume_within({});
  const auto position_of = [](std::int32_t index) {
    return plane_signed_offset(FV_absolute_plane_equation(*FV_physical_plane(index)));
  };
  const auto move = [](std::int32_t index, double position) {
    FV_set_plane_position(*FV_physical_plane(index), position, false);
  };
  const struct {
    std::string change;
    std::function<void()> made;
  } changes[] = {
      {"removing plane 35", [] { remove_plane(35); }},
      {"removing plane 24", [] { remove_plane(24); }},
      {"removing plane 23", [] { remove_plane(23); }},
      {"removing plane 14", [] { remove_plane(14); }},
      {"moving bulkhead 7 to x = 60", [&] { move(7, 60); }},
      {"moving bulkhead 8 onto bulkhead 7", [&] { move(8, 60); }},
      {"moving deck 10 to z = 6", [&] { move(10, 6); }},
      {"moving deck 22 to z = 100.00001, above the box", [&] { move(22, 100.00001); }},
      {"moving angled plate 11 by 0.1 m", [&] { move(11, position_of(11) + 0.1); }},
      {"moving angled plate 11 by 1 m", [&] { move(11, position_of(11) + 1); }},
      {"moving bulkhead 9 to 10 um beside bulkheads 7 and 8", [&] { move(9, 60.00001); }},
      {"moving bulkhead 12 by a frame", [&] { move(12, position_of(12) + 0.6); }},
      {"the regeneration",
       [] {
         BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
       }},
      {"removing angled plate 11", [] { remove_plane(11); }},
  };
  std::vector<layout_step> steps;
  for (const auto& [change, made] : changes) {
    const std::int32_t planes = FV_number_of_physical_planes();
    made();
    if (change.starts_with("removing")) {
      EXPECT_EQ(FV_number_of_physical_planes(), planes - 1) << change;
    }
    steps.push_back({change, interior_planes(), checked_leaves(clip, volume, change)});
  }
  for (const layout_step& s : steps) expect_as_built_afresh(s, clip, volume);
}

INSTANTIATE_TEST_SUITE_P(Hulls, PlaneRemovalOnHulls, testing::Values(coarse_hull{"ShipMesh"}, coarse_hull{"Wigley"}),
                         [](const auto& info) { return info.param.name; });

/// A deck moved within the planes around it and beyond them, and the subdivision then made again from nothing twice:
/// both times the same tree, and the layout built afresh with the deck where it went.
TEST_P(PlaneRemovalOnHulls, ADeckMovedAndRegeneratedFromNothingTwiceGivesOneTree) {
  for (const double by : {-0.2, 1.5}) {
    SCOPED_TRACE(fmt::format("the deck moved by {} m", by));
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    const hull_clip clip = layout_of_40_planes(GetParam().mesh());
    const double volume = clip.volume_within({});
    FV_physical_plane_class& deck = *FV_physical_plane(10);
    ASSERT_EQ(FV_absolute_plane_equation(deck).z, 1);
    const plane_movement_range range = FV_plane_movement_range(deck);
    const double to = plane_signed_offset(FV_absolute_plane_equation(deck)) + by;
    // Down it stays within the planes around it; up it passes them.
    const bool within = to > plane_signed_offset(range.lower) && to < plane_signed_offset(range.upper);
    EXPECT_EQ(within, by < 0);
    FV_set_plane_position(deck, to, false);
    BSP_insertion_path_allowed = false;
    std::string records[2];
    for (std::string& record : records) {
      BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
      record = subdivision_record();
    }
    BSP_insertion_path_allowed = true;
    EXPECT_EQ(records[0], records[1]);
    expect_as_built_afresh(checked_leaves(clip, volume, "the regenerations"), clip, volume);
  }
}

/// A removal reads the faces as they are only in the tree that the last regeneration left: a deck moved within the
/// planes around it changes the tree without one, and the removal after it makes the faces again before its checks.
TEST_P(PlaneRemovalOnHulls, FacesAreMadeAgainForARemovalAfterAChangeWithoutARegeneration) {
  const hull_clip clip = layout_of_40_planes(GetParam().mesh());
  const double volume = clip.volume_within({});
  EXPECT_TRUE(BSP_tree_as_last_regenerated(BSP_tree_root.get()));
  FV_physical_plane_class& deck = *FV_physical_plane(10);
  FV_set_plane_position(deck, plane_signed_offset(FV_absolute_plane_equation(deck)) - 0.2, false);
  EXPECT_FALSE(BSP_tree_as_last_regenerated(BSP_tree_root.get()));
  remove_plane(35);
  EXPECT_TRUE(BSP_tree_as_last_regenerated(BSP_tree_root.get()));
  expect_as_built_afresh(checked_leaves(clip, volume, "the removal after the deck's move"), clip, volume);
}

/// A small layout, on the box of 100 x 10 x 10 m or the coarse ship mesh, and the places among its planes of those
/// removed, in turn.
struct removal_case {
  std::string name;
  bool box = true;
  std::vector<vector_type0> planes;
  std::vector<std::size_t> removed;
};

/// Removals where a full plane's contour ran along the removed plane, met it on an edge or a corner of the box, or
/// shared a line with it in a sheaf. After each, every full plane divides every leaf it crosses, each leaf holds its
/// clip, and the layout is the one built afresh without the plane. The diagonal planes of the box hold two of its edges
/// each: their faces name one face of the box along each, and their graphs may name the other. A plane through a corner
/// of the box comes to it along one face and leaves it along another, and its records there may name a third.
TEST_F(PlaneRemoval, EveryFullPlaneStillDividesEverySpaceItCrossesAfterARemoval) {
  const std::vector<vector_type0> diagonal_and_two{
      vector_make(-0.099503719020998915, 0, -0.99503719020998915, 9.9503719020998922),
      vector_make(-0.068799134658143357, -0.19092214653574183, 0.076376862726163383, 1.1230507466764483),
      vector_make(-0.18442461695414175, 0.33181721651714791, 0.34130837021728527, 1.4542527146105471)};
  const removal_case cases[] = {
      {"beside a diagonal, which it met on both edges that the diagonal holds", true, diagonal_and_two, {1}},
      {"a diagonal, which two planes met on its edges of the box", true, diagonal_and_two, {0}},
      {"a side bulkhead beside a nearly parallel one, across a diagonal",
       true,
       {vector_make(0, 0.40793224878593282, 0, 0.26437157758261803),
        vector_make(-2.7622952029876771e-05, 0.4368582648952945, 1.0657006726114745e-05, 0.28444573082686553),
        vector_make(0.0077082139783134426, 0, -0.077082139783134426, 0),
        vector_make(-0.069939901635870078, 0, 0, 3.3754613936288531)},
       {0}},
      {"a deck at a slight angle to another, across a diagonal",
       true,
       {vector_make(0.012316281809514237, 0.042085580760178806, 0.041621447240364526, -1.4065497597581593),
        vector_make(0, 0, 0.66661113671044581, -3.6745666669557551),
        vector_make(1.0257548098158063e-06, -2.3951573140937164e-05, 0.58418181629923216, -3.220242057741455),
        vector_make(0, -0.046613197058972065, 0.046613197058972065, -0.23306598529486033),
        vector_make(-2.9104552641437578, 1.9769548355576403, -0.019923056316228049, 167.8795500250508)},
       {2}},
      {"a bulkhead nearly parallel to another, among planes beside one line",
       true,
       {vector_make(-16.131755049456551, 0, 0, 220.40791205977945),
        vector_make(0.77961685818284288, 1.8741416726359792e-05, -5.8586000793895582e-06, -10.765106596529646),
        vector_make(-0.041961901421360664, -2.380244725890742, -2.3075019351101389, 3.3015807257116387),
        vector_make(-1.1242554841976038, -2.9416627064487542, -3.0731373931226527, 13.268083157388624)},
       {0}},
      {"two of three planes beside one line, across a plane through three corners of the box",
       true,
       {vector_make(0.33866719208405688, 0, 0, -19.224455027829713),
        vector_make(0.038930962271548401, 0.038918099099902841, -0.041995568189841313, -2.7386569754908661),
        vector_make(0.043347205760357908, 0.70391637697682929, 0.27428756375812485, 0.5166194871799501),
        vector_make(1.4337654923766376, 7.0721364908316984, 3.1770563307213142, -21.543464452568546),
        vector_make(-0.11888849717890193, -0.020598035596111335, -0.05766961358209266, 3.1348527360312888),
        vector_make(-0.47466302735706112, -4.7466302735706103, 4.7466302735706103, -23.733151367853051)},
       {2, 3}},
      {"the middle one of a sheaf of three through one line near the aft end, across a deck",
       true,
       {vector_make(0.1, 1, 0.3, -0.85), vector_make(0, 1, 0.3, -0.8), vector_make(0.2, 1, 0.3, -0.9),
        vector_make(0, 0, 1, -6.5)},
       {1}},
      {"a plane that the contour of a full plane ran along, on the ship",
       false,
       {vector_make(0, 18.378969435284521, 0, -46.305994465143392),
        vector_make(-6.4643729601038729, -7.708351393098047, -6.8486705160800154, 225.58723872509398),
        vector_make(-0.010422772970193008, -0.075857171641578305, -0.085708410021432951, 1.1180278905445653)},
       {1}},
  };
  for (const removal_case& c : cases) {
    SCOPED_TRACE(c.name);
    const facet_mesh ship = sheer_ship::triangles(8, 3);
    if (c.box) {
      launch(box_frames(100, 5, 10));
    } else {
      launch(ship);
    }
    const hull_clip clip =
        c.box ? hull_clip::of_box(vector_make(0, -5, 0), vector_make(100, 5, 10)) : hull_clip::of_mesh(ship);
    const double volume = clip.volume_within({});
    start_layout();
    std::vector<std::int32_t> IDs;
    for (const vector_type0& plane : c.planes) IDs.push_back(insert_layout_plane(plane).ID);
    ASSERT_TRUE(leaves_not_divided(clip, leaves(), interior_planes()).empty());
    std::vector<leaf_value> removed;
    for (const std::size_t place : c.removed) {
      SCOPED_TRACE(fmt::format("the removal of plane {}", place + 1));
      remove_plane(FV_index_of_physical_plane(FV_physical_plane_with_ID(IDs[place])));
      ASSERT_EQ(FV_physical_plane_with_ID(IDs[place]), nullptr);
      EXPECT_TRUE(leaves_not_divided(clip, leaves(), interior_planes()).empty()) << "after the removal";
      removed = checked_leaves(clip, volume, "the removal");
      BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
      EXPECT_TRUE(leaves_not_divided(clip, leaves(), interior_planes()).empty()) << "after the regeneration";
    }
    expect_as_built_afresh(removed, clip, volume);
  }
}

/// A space that the user gave up, by describing its compartment by coordinates, stays free through a move that
/// regenerates the subdivision, also where a plane that followed the move now divides it; the spaces that the move made
/// elsewhere are owned, also those that have no face on the moved plane. On the box hull: bulkheads at 50, 60, 75 and
/// 85 m, a deck at 5 m from the aft end to the first, which then moves to 90 m; the space given up lies between 60 and
/// 75 m.
TEST_F(PlaneRemoval, AMoveThatRegeneratesLeavesASpaceGivenUpBeforeItFree) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  FV_physical_plane_class& moved = insert_plane(vector_make(1, 0, 0, -50));
  insert_plane(vector_make(1, 0, 0, -60));
  insert_plane(vector_make(1, 0, 0, -75));
  insert_plane(vector_make(1, 0, 0, -85));
  insert_partial_plane(vector_make(0, 0, 1, -5),
                       {FV_physical_plane(1), FV_physical_plane(3), &moved, FV_physical_plane(4)});
  BSP_node_type* leaf = BSP_descend_to_leaf(BSP_tree_root.get(), vector_make(70, 0, 5));
  ASSERT_TRUE(leaf && leaf->owner);
  CP_subcompartment_class& given_up = *leaf->owner;
  ASSERT_TRUE(BSP_functions().convert_shape_to_coordinates(given_up, true));
  ASSERT_GT(90, plane_signed_offset(FV_plane_movement_range(moved).upper));
  FV_set_plane_position(moved, 90, false);
  const hull_clip clip = hull_clip::of_box(vector_make(0, -10, 0), vector_make(100, 10, 10));
  const std::vector<leaf_value> leaves = checked_leaves(clip, clip.volume_within({}), "the move");
  EXPECT_EQ(leaves.size(), 9U);
  EXPECT_EQ(std::ranges::count(leaves, false, &leaf_value::owned), 2);
  for (const double z : {2.5, 7.5}) {
    EXPECT_EQ(BSP_descend_to_leaf(BSP_tree_root.get(), vector_make(70, 0, z))->soort, BSP_soort_node::free_leaf) << z;
  }
  EXPECT_TRUE(given_up.shape->is(CP_subcompartment_shape_types::shapetype_frustum));
}

TEST_F(PlaneRemoval, ARemovalWhoseContourSearchGivesUpLeavesTheLayoutAsItWas) {
  launch(wigley::polyline_frames());
  layout_of_planes(20);
  const std::int32_t index = most_touched_plane();
  const std::int32_t ID = FV_physical_plane(index)->ID;
  const std::string before = subdivision_record();
  remove_plane_with_a_search_that_gives_up(index);
  ASSERT_EQ(FV_physical_plane(index)->ID, ID);
  EXPECT_EQ(subdivision_record(), before);
  // Removed once the search may finish, the plane leaves what it leaves from a layout where it never failed.
  FV_contour_search_work_limit = default_work_limit;
  remove_plane(index);
  const std::string after_failure = subdivision_record();
  layout_of_planes(20);
  remove_plane(index);
  EXPECT_EQ(after_failure, subdivision_record());
  EXPECT_EQ(FV_find_physical_plane_by_ID(FV_physical_plane_list, ID, false), nullptr);
}

/// Two bulkheads that no other contour names: the removal regenerates the subdivision without one before it traces a
/// contour, so that the plane must go back into it.
TEST_F(PlaneRemoval, ARemovalThatGivesUpAfterItRegeneratedPutsThePlaneBack) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -44));
  insert_plane(vector_make(1, 0, 0, -70));
  const std::string before = subdivision_record();
  const std::int32_t index = FV_index_of_physical_plane(&bulkhead);
  const std::int32_t planes = FV_number_of_physical_planes();
  remove_plane_with_a_search_that_gives_up(index);
  EXPECT_EQ(FV_number_of_physical_planes(), planes);
  EXPECT_EQ(FV_physical_plane(index), &bulkhead);
  EXPECT_EQ(subdivision_record(), before);
  expect_sound_subdivision("the removal that gave up");
}

}  // namespace
}  // namespace sombrelk
