/*
 * Builds small ships, cuts them with planes and checks that the tree of spaces stays whole after
 * each insertion, move, removal and regeneration. A plane (a, b, c, d) holds the points where ax +
 * by + cz + d = 0, so (1, 0, 0, -30) is a bulkhead at x = 30. Planes 1 to 6 are the faces of the
 * extent box, and inserted ones are numbered from 7 on. Tests start by making the ship and, where
 * they count compartments, giving the free space to a first one; later planes then split it.
 * Expected volumes and areas follow from the box of 100 × 20 × 10 m, or from the formula of the
 * curved hull.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "geom/plane.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/face_memory.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

TEST_F(SubdivisionModel, ANewLayoutIsTheExtentBoxCutByItsSixFaces) {
  box_ship();
  ASSERT_EQ(FV_number_of_physical_planes(), 6);
  // Each face is bounded by the earlier ones that it meets: the sides by the back and front
  // planes, the lower and upper planes by all four walls. The first two have nothing before them
  // that they meet.
  const struct {
    const char* name;
    std::size_t boundary_faces;
  } expected[] = {{"Extreme back plane", 0}, {"Extreme front plane", 0}, {"Extreme PS plane", 2},
                  {"Extreme SB plane", 2},   {"Extreme lower plane", 4}, {"Extreme upper plane", 4}};
  for (std::int32_t i = 1; i <= 6; ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    EXPECT_EQ(plane.ID, i);
    EXPECT_EQ(plane.name, expected[i - 1].name);
    EXPECT_EQ(plane.boundary_faces.size(), expected[i - 1].boundary_faces) << plane.name;
    EXPECT_TRUE(FV_is_extreme(plane));
    // The extent planes carry fixed GUIDs, a default one with the plane's number in its last byte,
    // so they are the same in each new layout.
    GUID_type fixed;
    fixed.data4[7] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(plane.GUID, fixed);
  }
  // The decks are bounded at their four corners by the walls.
  EXPECT_EQ(contour_names(*FV_physical_plane(5)), (std::set<std::pair<int, int>>{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
  // Six outside leaves and the free one, which holds the whole box.
  std::vector<BSP_node_type*> all = leaves();
  // Each of the six planes splits one leaf in two, which adds one leaf at a time to the single one
  // at the start: 1 + 6 = 7.
  ASSERT_EQ(all.size(), 7u);
  int free = 0;
  for (BSP_node_type* leaf : all) {
    if (leaf->soort == BSP_soort_node::free_leaf) {
      ++free;
      EXPECT_NEAR(solid_volume(leaf->space_solid.solid.get()), 20000, 1e-6);
    } else {
      EXPECT_EQ(leaf->soort, BSP_soort_node::outside_leaf);
      EXPECT_FALSE(leaf->space_solid.solid);
    }
  }
  EXPECT_EQ(free, 1);
  // A later start changes nothing; the regenerated tree holds the same space.
  LL_start_layout(true);
  EXPECT_EQ(FV_number_of_physical_planes(), 6);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
  expect_sound_subdivision("regenerated");
  EXPECT_EQ(leaves().size(), 7u);
}

TEST_F(SubdivisionModel, PlanesSplitTheSpacesAndEverySubcompartmentKeepsItsOwn) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  ASSERT_EQ(CP_number_of_compartments(), 1);
  expect_sound_subdivision("first compartment");

  FV_physical_plane_class& aft = insert_plane(vector_make(1, 0, 0, -30));
  expect_sound_subdivision("bulkhead at 30 m");
  EXPECT_EQ(CP_number_of_compartments(), 2);
  FV_physical_plane_class& fore = insert_plane(vector_make(-1, 0, 0, 60));
  expect_sound_subdivision("bulkhead at 60 m");
  EXPECT_EQ(CP_number_of_compartments(), 3);
  insert_plane(vector_make(0, 1, 1, -8));  // an angled plate through the fore body
  expect_sound_subdivision("angled plate");

  FV_physical_plane_class& sb = *FV_physical_plane(4);
  FV_physical_plane_class& ps = *FV_physical_plane(3);
  // The bounding planes are listed in the order in which they follow each other around the deck,
  // so that neighbours in the list meet in its corners. The loop below goes through the same four
  // pairs.
  FV_physical_plane_class& deck = insert_partial_plane(vector_make(0, 0, 1, -5), {&aft, &ps, &fore, &sb});
  expect_sound_subdivision("partial deck");
  const auto deck_contour = contour_names(deck);
  // Its four corners, and the corners where other planes meet its sides on the way.
  for (const auto& [a, b] : {std::pair{&aft, &ps}, {&ps, &fore}, {&fore, &sb}, {&sb, &aft}}) {
    // A corner is stored as a pair with the smaller ID first, so the pair is put in that order
    // before the look-up.
    EXPECT_TRUE(deck_contour.contains({std::min(a->ID, b->ID), std::max(a->ID, b->ID)})) << a->name << " " << b->name;
  }
  for (const auto& [a, b] : deck_contour) {
    const auto is_wall = [&](std::int32_t id) { return id == aft.ID || id == ps.ID || id == fore.ID || id == sb.ID; };
    EXPECT_TRUE(is_wall(a) || is_wall(b)) << a << " " << b;
  }
  // The deck lies only between its bulkheads.
  const auto deck_within_its_bulkheads = [&deck](double aft_x, double fore_x) {
    // Without this check a deck that had lost all its faces would pass, as the loops would have
    // nothing to compare. A failed ASSERT leaves only the lambda, and the test goes on.
    ASSERT_FALSE(deck.leaf_nodes.empty());
    for (const BSP_node_type* node : deck.leaf_nodes) {
      for (const grens_vertex_type& corner : node->face_vertices) {
        EXPECT_GE(corner.ship_point.x, aft_x - 1e-6);
        EXPECT_LE(corner.ship_point.x, fore_x + 1e-6);
      }
    }
  };
  deck_within_its_bulkheads(30, 60);
  // A partial bulkhead under the deck, from the bottom up to it.
  FV_physical_plane_class& bottom = *FV_physical_plane(5);
  FV_physical_plane_class& web = insert_partial_plane(vector_make(1, 0, 0, -45), {&bottom, &ps, &deck, &sb});
  expect_sound_subdivision("partial bulkhead");
  const auto web_contour = contour_names(web);
  const auto web_below_the_deck = [&web] {
    ASSERT_FALSE(web.leaf_nodes.empty());
    double area = 0;
    for (const BSP_node_type* node : web.leaf_nodes) {
      // The sign of a polygon's area follows its direction of travel, so each face counts by its
      // size. The sum must be the full breadth of 20 times the 5 m up to the deck, which also
      // shows up a missing piece.
      area += std::abs(poly_polygon_area(BSP_face_polygon(*node)));
      for (const grens_vertex_type& corner : node->face_vertices) EXPECT_LE(corner.ship_point.z, 5 + 1e-6);
    }
    EXPECT_NEAR(area, 20 * 5, 1e-3);
  };
  web_below_the_deck();

  // Regenerations keep the contour of the partial deck: it never becomes a deck through the ship.
  for (int round = 0; round < 2; ++round) {
    BSP_assign_leaf_signatures(true, true);
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
    BSP_assign_leaf_signatures(false, true);
    expect_sound_subdivision("regeneration");
    // The comparison is with the contour from before the first round, and the second round starts
    // from the result of the first, so a slow drift would show as well.
    EXPECT_EQ(contour_names(deck), deck_contour);
    deck_within_its_bulkheads(30, 60);
    EXPECT_EQ(contour_names(web), web_contour);
    web_below_the_deck();
  }
  const std::int32_t compartments = CP_number_of_compartments();

  // The fore bulkhead moves within its range, and then beyond the plate: the deck follows it.
  FV_set_plane_position(fore, 65, true);
  expect_sound_subdivision("moved within range");
  // The bulkhead was inserted with its normal pointing aft, (-1, 0, 0, 60), yet its position reads
  // as plus 65: the offset is measured along the axis, whichever way the plane was given.
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(fore)), 65, 1e-9);
  deck_within_its_bulkheads(30, 65);
  FV_set_plane_position(fore, 90, false);
  expect_sound_subdivision("moved beyond range");
  deck_within_its_bulkheads(30, 90);
  EXPECT_EQ(contour_names(deck), deck_contour);
  // A bulkhead that moves past the plate may cut spaces it did not reach before, so the count may
  // grow. Only a loss of compartments is a failure.
  EXPECT_GE(CP_number_of_compartments(), compartments);

  // Without the aft bulkhead the deck runs on to the aft face of the box.
  FV_remove_physical_plane(FV_index_of_physical_plane(&aft), true, true, false, [](std::string_view, int) {});
  expect_sound_subdivision("aft bulkhead removed");
  deck_within_its_bulkheads(0, 90);
  const auto after = contour_names(deck);
  EXPECT_TRUE(after.contains({1, 3}) || after.contains({3, 1})) << "the deck ends on the aft face";
  double deck_area = 0;
  for (const BSP_node_type* node : deck.leaf_nodes) deck_area += poly_polygon_area(BSP_face_polygon(*node));
  // The absolute value is taken of the sum and not of each face, so faces of one deck that ran in
  // opposite directions would cancel and fail here. The length is 90 because the deck now runs
  // from x = 0 to the fore bulkhead at 90.
  EXPECT_NEAR(std::abs(deck_area), 90 * 20, 1e-3);
}

TEST_F(SubdivisionModel, CompartmentsSplitOffTellWhereTheyLieInTheirSecondNames) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  const std::uint8_t on = 1;
  // The setting is a pointer to a local variable. `afterwards` is declared after `on` and so is
  // destroyed before it, which clears the pointer while it still points at something, also when an
  // assertion ends the test early.
  automatic_second_name_setting = &on;
  struct switched_off {
    ~switched_off() { automatic_second_name_setting = nullptr; }
  } afterwards;
  insert_plane(vector_make(1, 0, 0, -30));
  insert_plane(vector_make(1, 0, 0, -60));
  // A deck through all three splits each of them, and each half copies its second name from the whole first.
  insert_plane(vector_make(0, 0, 1, -5));
  // A multiset, because the halves above and below the deck have the same range in x and so the
  // same name; a plain set would hide a missing half.
  std::multiset<std::string> names;
  CP_for_each_compartment([&names](CP_compartment_class& c) { names.insert(c.second_name); });
  EXPECT_EQ(names, (std::multiset<std::string>{"0.000 m ~ 30.000 m / ", "0.000 m ~ 30.000 m / ",
                                               "30.000 m ~ 60.000 m / ", "30.000 m ~ 60.000 m / ",
                                               "60.000 m ~ 100.000 m / ", "60.000 m ~ 100.000 m / "}));
}

TEST_F(SubdivisionModel, ABulkheadBetweenTwoCompartmentsSeparatesItsWholeSection) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& between = insert_plane(vector_make(1, 0, 0, -40));
  ASSERT_EQ(CP_number_of_compartments(), 2);
  EXPECT_NEAR(FV_plane_separating_area(between), 200, 1e-6);
  EXPECT_NEAR(poly_polygon_area(FV_plane_contour_in_plane(between, plane_contour_mode::whole_extent)), 200, 1e-6);

  // A plane inside one compartment separates nothing, though it lies across the ship.
  FV_physical_plane_class& inside = insert_plane(vector_make(1, 0, 0, -70), lost_space_repair::remove);
  CP_compartment_class* fore_compartment = nullptr;
  for (BSP_node_type* leaf : leaves()) {
    if (leaf->soort == BSP_soort_node::owned_leaf && leaf->twin && leaf->twin->soort == BSP_soort_node::free_leaf) {
      fore_compartment = CP_compartment_of_subcompartment(leaf->owner);
      CP_subcompartment_class* made = nullptr;
      ASSERT_TRUE(BSP_assign_space(*leaf->twin, fore_compartment, made, nullptr));
    }
  }
  // Had the loop found no such pair, the plane would not lie inside one compartment and the zero
  // area below would test something else.
  ASSERT_TRUE(fore_compartment);
  expect_sound_subdivision("one compartment on both sides");
  EXPECT_NEAR(FV_plane_separating_area(inside), 0, 1e-9);
  EXPECT_NEAR(FV_plane_separating_area(between), 200, 1e-6);
}

TEST_F(SubdivisionModel, CoplanarPlanesEachSeparateOnlyTheirOwnFaces) {
  // A deck at 5 m over the aft 30 m and one at the same height over the whole ship, made in either order: the one
  // made first takes the aft part, and each separates the area of its own part.
  for (const bool aft_part_first : {true, false}) {
    // The planes of the first pass are still there at the start of the second, so both the
    // subdivision and the ship are made anew.
    clear_subdivision();
    clear();
    box_ship();
    BSP_assign_free_spaces(nullptr);
    FV_physical_plane_class& aft = *FV_physical_plane(1);
    FV_physical_plane_class& fore = *FV_physical_plane(2);
    FV_physical_plane_class& ps = *FV_physical_plane(3);
    FV_physical_plane_class& sb = *FV_physical_plane(4);
    const vector_type0 deck = vector_make(0, 0, 1, -5);
    FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30));
    FV_physical_plane_class* part = nullptr;
    FV_physical_plane_class* whole = nullptr;
    if (aft_part_first) {
      part = &insert_partial_plane(deck, {&aft, &ps, &bulkhead, &sb});
      whole = &insert_partial_plane(deck, {&aft, &ps, &fore, &sb});
    } else {
      whole = &insert_plane(deck);
      part = &insert_partial_plane(deck, {&aft, &ps, &bulkhead, &sb});
    }
    SCOPED_TRACE(aft_part_first ? "the aft part first" : "the whole deck first");
    expect_sound_subdivision("two coplanar decks");
    ASSERT_EQ(CP_number_of_compartments(), 4);
    // Made first, the aft part keeps its 30 × 20 = 600 and leaves 2000 - 600 = 1400 to the whole
    // deck. Made second, it finds the height already taken, so it separates nothing and the whole
    // deck has all 2000.
    const double part_area = aft_part_first ? 30 * 20 : 0;
    EXPECT_NEAR(FV_plane_separating_area(*part), part_area, 1e-6);
    EXPECT_NEAR(FV_plane_separating_area(*whole), 100 * 20 - part_area, 1e-6);
    EXPECT_NEAR(FV_plane_separating_area(bulkhead), 20 * 10, 1e-6);
  }
}

TEST_F(SubdivisionModel, TheCompartmentLibraryFindsAndConvertsSpaces) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  insert_plane(vector_make(-1, 0, 0, 25));
  CP_subcompartment_class* aft_space = nullptr;
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
    // The identification point is stored as three planes, and `p` holds a value to compare only
    // when they meet in a point, so the result is tested first.
    vector_type0 p;
    if (RV_point_of_3_planes(s.shape->identification_point, p) && p.x < 25) aft_space = &s;
  });
  ASSERT_TRUE(aft_space);
  RV_solid_en_tijd_opslag_type* space = BSP_functions().space_of_subcompartment(*aft_space);
  ASSERT_TRUE(space);
  EXPECT_NEAR(solid_volume(space->solid.get()), 25 * 200, 1e-6);
  // The net volume is 98 per cent of the moulded one: 0.98 × 5000 = 4900.
  EXPECT_NEAR(CP_net_tank_volume(*CP_compartment_of_subcompartment(aft_space)), 0.98 * 25 * 200, 0.01);

  // The box of a space is a frustum; the leaf is given up on request.
  ASSERT_TRUE(BSP_functions().convert_shape_to_coordinates(*aft_space, true));
  EXPECT_TRUE(aft_space->shape->is(CP_subcompartment_shape_types::shapetype_frustum));
  EXPECT_EQ(aft_space->shape->frustum_kind, CP_frustum_soorten::frustum_box);
  // No leaf belongs to the space any more, so the volume checked next has to come from the
  // frustum; it must be the same 4900 as before. `space` came from the tree and is not used after
  // the conversion.
  for (BSP_node_type* leaf : leaves()) EXPECT_NE(leaf->owner, aft_space);
  EXPECT_NEAR(CP_net_tank_volume(*CP_compartment_of_subcompartment(aft_space)), 0.98 * 25 * 200, 0.01);
  // A frustum converts to itself.
  EXPECT_TRUE(BSP_functions().convert_shape_to_coordinates(*aft_space, true));
}

TEST_F(SubdivisionModel, LeavesAreFoundByPointSignatureAndOwner) {
  box_ship();
  BSP_node_type& root = *BSP_tree_root;
  // A point on the aft face goes to the negative, outside, side.
  EXPECT_EQ(BSP_descend_to_leaf(&root, vector_make(0, 0, 5)), root.negative_child.get());
  // The descent has no tolerance: a billionth of a metre inside the aft face is already the
  // positive side.
  EXPECT_EQ(BSP_descend_to_leaf(&root, vector_make(1e-9, 0, 5))->soort, BSP_soort_node::free_leaf);
  EXPECT_EQ(BSP_node_level(&root), 0);
  EXPECT_EQ(BSP_node_level(root.positive_child.get()), 1);
  // The size of a level is the depth below the root and its sign the side of the parent on which
  // the node lies.
  EXPECT_EQ(BSP_node_level(root.negative_child.get()), -1);
  BSP_node_type* deep = BSP_descend_to_leaf(&root, vector_make(50, 0, 5));
  EXPECT_EQ(BSP_lowest_common_ancestor(deep, root.negative_child.get()), &root);
  EXPECT_EQ(BSP_lowest_common_ancestor(deep, deep->parent->negative_child.get()), deep->parent);
  EXPECT_EQ(BSP_lowest_common_ancestor(deep, nullptr), nullptr);

  BSP_assign_leaf_signatures(true, false);
  const BSP_leaf_signature& positive = root.positive_child->leaf_signature;
  const BSP_leaf_signature& negative = root.negative_child->leaf_signature;
  // Plane n has a pair of bits, 2n - 2 for its negative side and 2n - 1 for its positive one: 0
  // and 1 for the first plane, 2 and 3 for the second. Bit 95 is on in both children, so it does
  // not tell the sides apart.
  EXPECT_TRUE(BSP_signature_bit(positive, 1) && BSP_signature_bit(positive, 95) && !BSP_signature_bit(positive, 0));
  EXPECT_TRUE(BSP_signature_bit(negative, 0) && BSP_signature_bit(negative, 95) && !BSP_signature_bit(negative, 1));
  EXPECT_TRUE(BSP_signature_bit(root.positive_child->positive_child->leaf_signature, 3));
  EXPECT_TRUE(BSP_signature_bit(root.positive_child->negative_child->leaf_signature, 2));

  // The first is the same plane with its normal turned round, which counts as equal. A shift of
  // 0.00005 is within the tolerance of 0.0001 and one of 0.001 is not; the third is turned by
  // about one degree.
  const struct {
    vector_type0 p;
    bool equal;
  } comparisons[] = {{vector_make(-1, 0, 0, -5), true},
                     {vector_make(1, 0, 0, 5.00005), true},
                     {vector_make(std::cos(0.0175), std::sin(0.0175), 0, 5), false},
                     {vector_make(1, 0, 0, 5.001), false}};
  for (const auto& [p, equal] : comparisons) {
    EXPECT_EQ(BSP_planes_equal(vector_make(1, 0, 0, 5), p, 0.0001), equal) << vector_to_text(p, 8, 5);
  }
}

TEST_F(SubdivisionModel, ADeckMovesFreelyBetweenTheFacesItBorders) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  insert_plane(vector_make(0, 0, 1, -2));
  insert_plane(vector_make(0, 0, 1, -5));
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -3));
  const plane_movement_range range = FV_plane_movement_range(deck);
  // The range stops 1 mm short of the neighbouring decks at 2 and 5 m, so that a held deck never
  // falls onto another.
  EXPECT_NEAR(plane_signed_offset(range.lower), 2.001, 1e-9);
  EXPECT_NEAR(plane_signed_offset(range.upper), 4.999, 1e-9);
  FV_set_plane_position(deck, 6, true);
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(deck)), 4.999, 1e-9);
  expect_sound_subdivision("kept in range");
  FV_set_plane_position(deck, 6, false);
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(deck)), 6, 1e-9);
  expect_sound_subdivision("beyond range");
  // A change below the tolerance only stores the definition.
  RV_reference_plane_equation_type same = deck.plane_definition;
  same.distance.value += 0.5e-8;
  const FILETIME stamp = deck.plane_definition.stamp;
  // `false` says that the plane did not move. The stamp has to stay too, since a newer one would
  // mark the plane as changed.
  EXPECT_FALSE(FV_redefine_physical_plane(deck, same, false, false));
  EXPECT_EQ(deck.plane_definition.stamp, stamp);
}

TEST_F(SubdivisionModel, TheSpacesOfACurvedHullAddUpToIt) {
  const integ_model hull = launch(wigley::polyline_frames());
  LL_start_layout(true);
  BSP_assign_free_spaces(nullptr);
  for (double x : {20.0, 45.0, 70.0}) insert_plane(vector_make(1, 0, 0, -x));
  insert_plane(vector_make(0, 0, 1, -4));
  insert_plane(vector_make(0, 1, 0, 0));
  insert_plane(vector_make(0.2, 0, 1, -14));
  FV_physical_plane_class& midship = insert_plane(vector_make(1, 0, 0, -50));
  const auto expect_the_hull_filled = [&](const std::string& after) {
    expect_sound_subdivision(after);
    // The leaves are held to the volume of the hull model, to one part in a million, as both come
    // from the same frames. The comparison with the formula below allows 0.1 per cent, because
    // polylines only approach the curved shape.
    EXPECT_NEAR(leaves_in_hull(), volume_of(hull), 1e-6 * volume_of(hull)) << after;
  };
  expect_the_hull_filled("planes inserted");
  EXPECT_NEAR(leaves_in_hull(), wigley::volume, 0.001 * wigley::volume);
  // The numbers depend on the order of insertion above: 7 to 9 are the bulkheads at 20, 45 and 70
  // m, and 10 is the deck at 4 m. A plane inserted before them would shift the numbers used here
  // and in the removal.
  FV_physical_plane_class& deck = *FV_physical_plane(10);
  FV_set_plane_position(deck, 3, true);
  expect_the_hull_filled("deck moved within its range");
  FV_set_plane_position(deck, 8, false);
  expect_the_hull_filled("deck moved up");
  FV_remove_physical_plane(FV_index_of_physical_plane(FV_physical_plane(8)), true, true, false,
                           [](std::string_view, int) {});
  expect_the_hull_filled("bulkhead removed");
  // The midship bulkhead is the hull's section there, parabolic to the draught and upright above it, and every part of
  // it lies between two compartments.
  const double section = 2 * 5 * (wigley::draught * 2 / 3 + (wigley::depth - wigley::draught));
  EXPECT_NEAR(poly_polygon_area(FV_plane_contour_in_plane(midship, plane_contour_mode::whole_extent)), section, 0.02);
  EXPECT_NEAR(FV_plane_separating_area(midship), section, 0.02);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST_F(SubdivisionModel, CoplanarDecksOnBothSidesOfABulkheadStayTwoPlanes) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& aft = *FV_physical_plane(1);
  FV_physical_plane_class& fore = *FV_physical_plane(2);
  FV_physical_plane_class& ps = *FV_physical_plane(3);
  FV_physical_plane_class& sb = *FV_physical_plane(4);
  FV_physical_plane_class& aft_deck = insert_partial_plane(vector_make(0, 0, 1, -5), {&aft, &ps, &bulkhead, &sb});
  FV_physical_plane_class& fore_deck = insert_partial_plane(vector_make(0, 0, 1, -5), {&bulkhead, &ps, &fore, &sb});
  expect_sound_subdivision("two decks at one height");
  // The bulkhead and the two decks make two spaces on either side. The areas below tell which
  // plane holds which faces: if one deck had taken over the other, it would have 2000 and the
  // other none.
  EXPECT_EQ(CP_number_of_compartments(), 4);
  const auto area_of = [](const FV_physical_plane_class& plane) {
    double area = 0;
    for (const BSP_node_type* node : plane.leaf_nodes) area += std::abs(poly_polygon_area(BSP_face_polygon(*node)));
    return area;
  };
  EXPECT_NEAR(area_of(aft_deck), 30 * 20, 1e-3);
  EXPECT_NEAR(area_of(fore_deck), 70 * 20, 1e-3);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
  expect_sound_subdivision("regenerated");
  EXPECT_EQ(CP_number_of_compartments(), 4);
  EXPECT_NEAR(area_of(aft_deck), 30 * 20, 1e-3);
  EXPECT_NEAR(area_of(fore_deck), 70 * 20, 1e-3);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST_F(SubdivisionModel, AnyMixOfPlanesKeepsTheSpacesWhole) {
  for (const std::uint32_t first_seed : {12345u, 2024u, 31337u}) {
    SCOPED_TRACE(first_seed);
    clear();
    clear_subdivision();
    box_ship();
    BSP_assign_free_spaces(nullptr);
    std::uint32_t seed = first_seed;
    // A linear congruential generator that wraps at 32 bits. Its upper 24 bits divided by 2^24
    // give a fraction from 0 up to but not including 1, so the result starts at `low` and stays
    // below `high`, apart from rounding.
    const auto next = [&seed](double low, double high) {
      seed = seed * 1664525u + 1013904223u;
      return low + (high - low) * (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 14; ++i) {
      vector_type0 plane;
      // The fourteen planes come out as four bulkheads, four longitudinal planes, three decks and
      // three oblique planes.
      switch (i % 4) {
        case 0:
          plane = vector_make(1, 0, 0, -next(5, 95));
          break;
        case 1:
          plane = vector_make(0, 1, 0, -next(-8, 8));
          break;
        case 2:
          plane = vector_make(0, 0, 1, -next(1, 9));
          break;
        default: {
          const vector_type0 n = vector_normalise(vector_make(next(-1, 1), next(-1, 1), next(-1, 1), 0));
          // The oblique plane is laid through a random point well inside the box, with the last
          // term minus the product of normal and point, so it is sure to cut the ship whatever its
          // direction.
          plane = vector_make(n.x, n.y, n.z, -(n.x * next(10, 90) + n.y * next(-5, 5) + n.z * next(2, 8)));
        }
      }
      insert_plane(plane);
      expect_sound_subdivision("plane " + std::to_string(i + 1) + ": " + vector_to_text(plane, 9, 4));
    }
    for (int i = 0; i < 4; ++i) {
      // Starting at 7 keeps the six extent planes out of reach, and the remainder follows the
      // shrinking list. With all fourteen planes in place the indices are 7, 12, 17 and 11.
      const auto index = static_cast<std::int32_t>(7 + (i * 5) % (FV_number_of_physical_planes() - 6));
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
      expect_sound_subdivision("removed plane " + std::to_string(index));
    }
  }
}

/// Every splitting node's face polygon and bounding lines, in the order of the tree, as text with the numbers' bits.
std::string faces_of_tree() {
  std::string text;
  char number[32];
  const auto add = [&](double value) {
    // The hexadecimal form is exact, so equal text means equal numbers to the last bit, and even 0
    // and -0 differ. The longest double takes 24 characters, which with the space and the closing
    // zero fits the buffer.
    std::snprintf(number, sizeof number, " %a", value);
    text += number;
  };
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (node.is_leaf()) return;
    text += "F";
    for (const auto& contour : BSP_face_polygon(node).contours) {
      for (const auto& corner : contour.vertices) {
        add(corner.x);
        add(corner.y);
      }
      text += ";";
    }
    for (const grens_lijn_type& line : BSP_face_lines(node)) {
      add(line.line.x);
      add(line.line.y);
      add(line.line.w);
      // An ancestor is written as its level and not as a pointer, so texts from before and after a
      // rebuild can be compared, while a line that passes to another ancestor still shows.
      text += line.side() > 0 ? "+" : "-";
      text += std::to_string(BSP_node_level(line.ancestor()));
    }
    text += "\n";
  });
  return text;
}

TEST_F(SubdivisionModel, RememberedFacesAreTheClippedOnesAndGoWithTheirAncestorsWhenUnused) {
  // Every face is clipped and remembered, as those that their clips come near to closing are.
  struct every_face_clipped {
    every_face_clipped() { BSP_face_polygons_made_with_their_cuts = true; }
    ~every_face_clipped() { BSP_face_polygons_made_with_their_cuts = false; }
  } const clipping;
  box_ship();
  // Each regeneration builds the whole tree again: the short way after added planes would keep the faces it has.
  const auto regenerate = [] {
    // The switch is a global, so it is set back right after the call; the insertions further on
    // run with the short way allowed.
    BSP_insertion_path_allowed = false;
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
    BSP_insertion_path_allowed = true;
  };
  // Twice, because an unused face survives one regeneration. After the second the memory holds the
  // paths of the box alone, which is the count to come back to at the end.
  regenerate();
  regenerate();
  const std::size_t box_paths = BSP_remembered_faces().paths;
  for (const vector_type0& plane :
       {vector_make(1, 0, 0, -30), vector_make(1, 0, 0, -60), vector_make(0, 0, 1, -4), vector_make(0.2, 1, 0.3, -1)}) {
    insert_plane(plane, lost_space_repair::keep);
  }
  regenerate();
  const std::string clipped = faces_of_tree();
  EXPECT_GT(BSP_remembered_faces().paths, box_paths);
  // Made again from the same planes, every face comes from the memory, and is the one that clipping gave.
  regenerate();
  EXPECT_EQ(faces_of_tree(), clipped);
  // Two regenerations without the planes forget their faces, and the ancestors that only those faces had.
  std::vector<std::unique_ptr<FV_physical_plane_class>> taken;
  while (FV_number_of_physical_planes() > 6) {
    taken.push_back(std::move(FV_physical_plane_list.back()));
    FV_physical_plane_list.pop_back();
  }
  regenerate();
  regenerate();
  EXPECT_EQ(BSP_remembered_faces().paths, box_paths);
}

TEST_F(SubdivisionModel, FacesThatARefreshLeavesAsTheyWereKeepTheirLinesWhenAnAncestorMoved) {
  box_ship();
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30), lost_space_repair::keep);
  insert_plane(vector_make(0, 0, 1, -4), lost_space_repair::keep);
  insert_plane(vector_make(0.2, 1, 0.3, -1), lost_space_repair::keep);
  const std::string made = faces_of_tree();
  // The bulkhead resolves 1 m further aft while its stamp says that nothing changed: the refresh moves its node, and
  // the faces below it are not made again, so their lines must not follow it.
  const double placed = plane_signed_offset(FV_absolute_plane_equation(bulkhead));
  RV_set_absolute_position(bulkhead.plane_definition.distance, -31, 1);
  // If the position had not changed, equal faces at the end would prove nothing.
  ASSERT_NE(plane_signed_offset(FV_absolute_plane_equation(bulkhead)), placed);
  BSP_split_recursive(BSP_tree_root.get(), true, false);
  EXPECT_EQ(faces_of_tree(), made);
}

}  // namespace
}  // namespace sombrelk
