#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/threads/processors.hpp"
#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/primitives.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

TEST_F(SubdivisionModel, WorkersFlagTheLostContourVerticesOfEveryPlaneOnce) {
  box_ship();
  for (int i = 1; i <= 12; ++i) insert_plane(vector_make(1, 0, 0, -7.5 * i));
  for (int round = 0; round < 20; ++round) {
    for (const auto& plane : FV_physical_plane_list) {
      for (const auto& v : plane->boundary_contour_vertices) v->vertex_state = 1;
      FV_boundary_contour_vertex_class& lost = FV_add_boundary_contour_vertex(*plane, 1);
      lost.plane_ID_1 = 1000 + plane->ID;
      lost.plane_ID_2 = 3;
      lost.vertex_state = 1;
    }
    FV_flag_lost_contour_vertices_all();
    for (const auto& plane : FV_physical_plane_list) {
      EXPECT_FALSE(plane->regeneration_claimed);
      for (const auto& v : plane->boundary_contour_vertices) {
        EXPECT_EQ(v->vertex_state, v->plane_ID_1 > 1000 ? 2 : 1) << plane->name;
      }
      FV_remove_boundary_contour_vertex(*plane, 1);
    }
  }
}

/// Runs `make` on the workers, then with one processor, then on the workers again: all three must give the same text.
template <typename Make>
void expect_the_same_on_one_thread(const Make& make) {
  const std::string on_workers = make();
  const int limit = maximum_processors_setting();
  set_maximum_processors_setting(1);
  const std::string alone = make();
  set_maximum_processors_setting(limit);
  EXPECT_EQ(on_workers, alone);
  EXPECT_EQ(make(), on_workers);
}

/// Splits left unread that their own thread has not come to when the planes are in go on the workers beside it: each
/// once, its node and both parts, whichever thread takes it.
TEST(UnreadSplitsGoing, ThoseTheirThreadHasNotComeToGoOnTheWorkersOnce) {
  const owned_solid before = make_unit_cube_solid();
  const std::int32_t place = position_in_solid_list(before.get());
  for (const std::size_t count : {std::size_t{1}, std::size_t{17}, std::size_t{20000}}) {
    std::vector<BSP_taken_split> splits(count);
    for (BSP_taken_split& split : splits) {
      split.node = std::make_unique<BSP_node_type>();
      split.node->space_solid.solid = make_unit_cube_solid();
      split.node->negative_child = std::make_unique<BSP_node_type>();
      split.node->negative_child->space_solid.solid = make_unit_cube_solid();
      split.positive.solid = make_unit_cube_solid();
    }
    ASSERT_EQ(position_in_solid_list(before.get()), place + static_cast<std::int32_t>(3 * count));
    BSP_unread_splits_going going(std::move(splits));
    going.finish();
    EXPECT_EQ(position_in_solid_list(before.get()), place) << count << " splits";
  }
}

TEST_F(SubdivisionModel, ARegenerationOnTheWorkersLeavesWhatOneThreadLeaves) {
  launch(wigley::polyline_frames());
  start_layout();
  for (const vector_type0& plane : layout_planes(16)) insert_layout_plane(plane);
  const auto regenerate = [] {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
    FV_flag_lost_contour_vertices_all();
    return subdivision_record() + contour_state();
  };
  expect_the_same_on_one_thread(regenerate);
  clear_layout();
}

TEST_F(SubdivisionModel, ARemovalOnTheWorkersRepairsTheShapesAsOneThreadDoes) {
  // The repair after it finds the spaces, which of them were made again as they were, and the classifications of the
  // others side by side, and writes what many shapes take again side by side.
  launch(wigley::polyline_frames());
  const auto removed = [] {
    layout_of_planes(16);
    const std::size_t by_make = CP_space_classifications_reused_by_make;
    FV_remove_physical_plane(8, true, true, false, [](std::string_view, int) {});
    EXPECT_GT(CP_space_classifications_reused_by_make, by_make);
    std::string made = subdivision_record();
    CP_for_each_subcompartment_of_all([&made](CP_subcompartment_class& s) {
      if (!s.shape) return;
      const CP_subcompartment_shape_type& shape = *s.shape;
      made += std::to_string(static_cast<int>(shape.frustum_kind)) + " " + std::to_string(shape.number_of_point_pairs);
      for (int pair = 1; pair <= shape.number_of_point_pairs; ++pair) {
        for (int axis = 0; axis < 3; ++axis) made += hex(shape.frustum_points[pair][aft_end][axis].value);
      }
      for (int axis = 0; axis < 3; ++axis) made += " " + hex(shape.identification_point[axis].value);
      made += "\n";
    });
    clear_layout();
    return made;
  };
  expect_the_same_on_one_thread(removed);
}

/// What the repair left of the compartments, in the order of the list: for each its ID, and for each subcompartment the
/// place in the tree of the leaf that it owns, and its shape's space, classification, identification point and memo,
/// bit for bit; and in the place of each stamp of the compartments, subcompartments, shapes and points, its rank among
/// them all.
std::vector<std::uint64_t> repaired_compartments() {
  std::vector<BSP_node_type*> all;
  BSP_for_each_node(BSP_tree_root.get(), [&all](BSP_node_type& node) {
    if (node.is_leaf()) all.push_back(&node);
  });
  std::unordered_map<const CP_subcompartment_class*, std::size_t> owned;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->owner) owned[all[i]->owner] = i;
  }
  std::vector<std::uint64_t> left;
  std::vector<std::pair<std::uint64_t, std::size_t>> stamps;
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  const auto stamp = [&](const FILETIME& time) {
    stamps.emplace_back(time.ticks(), left.size());
    left.push_back(0);
  };
  const auto point = [&](const RV_point& p) {
    for (int axis = 0; axis < 3; ++axis) {
      left.insert(left.end(), {bits(p[axis].value), bits(p[axis].resolved), static_cast<std::uint64_t>(p[axis].kind)});
      stamp(p[axis].resolved_at);
    }
  };
  for (std::int32_t c = 1; c <= CP_number_of_compartments(); ++c) {
    CP_compartment_class& compartment = *CP_compartment(c);
    left.push_back(static_cast<std::uint64_t>(compartment.ID));
    stamp(compartment.modification_time);
    for (std::int32_t i = 1; i <= CP_number_of_subcompartments(&compartment); ++i) {
      const CP_subcompartment_class& s = *CP_subcompartment(&compartment, i);
      const auto found = owned.find(&s);
      const BSP_node_type* leaf = found == owned.end() ? nullptr : all[found->second];
      left.push_back(leaf ? found->second : UINT64_MAX);
      stamp(s.modification_time);
      if (!s.shape) continue;
      const CP_subcompartment_shape_type& shape = *s.shape;
      stamp(shape.modification_time);
      left.insert(left.end(), {leaf && shape.current_solid == &leaf->space_solid, shape.classified,
                               static_cast<std::uint64_t>(shape.frustum_kind),
                               static_cast<std::uint64_t>(shape.number_of_point_pairs)});
      const CP_frustum_pairs& pairs = shape.frustum_points;
      for (int pair = 1; pair <= std::clamp(shape.number_of_point_pairs, 0, maximum_point_pairs); ++pair) {
        for (int end = aft_end; end <= forward_end; ++end) point(pairs[pair][end]);
      }
      point(shape.identification_point);
      const CP_space_classification_memo& memo = shape.space_memo;
      left.insert(left.end(),
                  {memo.held, leaf && memo.solid == leaf->space_solid.solid.get(), memo.solid_digest,
                   memo.points_digest, memo.centred, bits(memo.centre[0]), bits(memo.centre[1]), bits(memo.centre[2])});
    }
  }
  std::ranges::sort(stamps);
  std::uint64_t rank = 0;
  for (std::size_t k = 0; k < stamps.size(); ++k) {
    if (k > 0 && stamps[k].first != stamps[k - 1].first) ++rank;
    left[stamps[k].second] = rank;
  }
  return left;
}

TEST_F(SubdivisionModel, TheRepairBesideTheWorkersLeavesWhatItLeavesOnceTheyAreDone) {
  // The repair's turns go on while the workers read the spaces' solids ahead of them, and stop before the user is
  // asked: they leave what the turns taken once every solid is read leave, with the stamps drawn in the same order.
  // The classifications found ahead are written after the turns, side by side, or by the turns themselves: the same
  // again. The removal of the first plane after the box's six cuts nearly every space anew, and leaves compartments
  // without any.
  launch(wigley::polyline_frames());
  struct question {
    bool asked = false;
    bool answer = true;
  };
  for (const question q : {question{false, true}, question{true, true}, question{true, false}}) {
    SCOPED_TRACE(q.asked ? (q.answer ? "asked, yes" : "asked, no") : "not asked");
    std::vector<std::vector<std::uint64_t>> left;
    for (const auto& [beside, aside] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
      SCOPED_TRACE(std::string(beside ? "beside" : "after") + (aside ? ", placed aside" : ", placed in turn"));
      layout_of_planes(16);
      const std::int32_t compartments = CP_number_of_compartments();
      const std::size_t by_make = CP_space_classifications_reused_by_make;
      const std::size_t placed_aside = CP_spaces_placed_aside;
      scripted_user user;
      user.answers = {q.answer};
      CP_repair_turns_beside_reading = beside;
      CP_place_spaces_aside = aside;
      FV_remove_physical_plane(7, true, true, q.asked, [](std::string_view, int) {});
      CP_repair_turns_beside_reading = true;
      CP_place_spaces_aside = true;
      EXPECT_EQ(user.questions.size(), q.asked ? 1U : 0U);
      EXPECT_EQ(CP_number_of_compartments() < compartments, q.answer);
      EXPECT_GT(CP_space_classifications_reused_by_make, by_make);
      EXPECT_EQ(CP_spaces_placed_aside > placed_aside, aside);
      left.push_back(repaired_compartments());
      clear_layout();
      EXPECT_EQ(left.back(), left.front());
    }
  }
}

/// Every node's face and face contour, and every leaf's solid with the modeller's numbers of its solid and its faces
/// counted from where the counters stood at `first`, all in hexadecimal.
std::string cells_faces_and_numbers(const std::array<std::int32_t, 3>& first) {
  std::string text;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    text += node.is_leaf() ? "L" : "P";
    for (const auto& contour : BSP_face_polygon(node).contours) {
      for (const Tpoly_vertex& v : contour.vertices) text += hex(v.x) + hex(v.y);
    }
    text += " |";
    for (const grens_vertex_type& corner : node.face_vertices) text += hex(corner.ship_point);
    if (const solid_type* solid = node.space_solid.solid.get()) {
      text += " | " + std::to_string(solid->number - first[0]) + " " + std::to_string(solid->serial - first[1]);
      for (const face_type* face : faces_of(solid)) text += " " + std::to_string(face->number - first[2]);
      text += hex(solid_volume(solid));
    }
    text += "\n";
  });
  return text;
}

TEST_F(SubdivisionModel, ARemovalOnTheWorkersLeavesWhatOneThreadLeaves) {
  // A removal inserts the planes after the removed one again: the cuts of each, its faces and contours are made side
  // by side, and the modeller's numbers that the cuts drew are given while faces are made. The faces that must be
  // clipped are keyed and remembered side by side too: a few, or, the second time, every face.
  launch(wigley::polyline_frames());
  const std::vector<vector_type0> planes = layout_planes(16);
  const auto removed = [&planes] {
    start_layout();
    for (const vector_type0& plane : planes) insert_layout_plane(plane);
    const std::array<std::int32_t, 3> first{numbering.solids.load(), solid_serial_counter().load(),
                                            numbering.faces.load()};
    const std::size_t by_insertion = BSP_regenerations_by_insertion;
    FV_remove_physical_plane(3, true, true, false, [](std::string_view, int) {});
    EXPECT_GT(BSP_regenerations_by_insertion, by_insertion);
    // The compartments take new numbers in each layout, and are left out.
    std::string text = cells_faces_and_numbers(first) + contour_state();
    clear_layout();
    return text;
  };
  for (const bool every_face_clipped : {false, true}) {
    SCOPED_TRACE(every_face_clipped ? "every face clipped" : "the faces that must be clipped");
    BSP_face_polygons_made_with_their_cuts = every_face_clipped;
    expect_the_same_on_one_thread(removed);
  }
  BSP_face_polygons_made_with_their_cuts = false;
}

TEST_F(SubdivisionModel, RemovalsOnTheWorkersLeaveWhatOneThreadLeaves) {
  // The checks of the contours that ended on each removed plane go side by side; the last removal leaves contours with
  // dangling ends, which are traced again side by side before a second regeneration.
  launch(wigley::polyline_frames());
  const auto removed = [] {
    layout_of_planes(30);
    for (const std::int32_t index : {14, 10, 3}) {
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
    }
    return subdivision_record() + contour_state();
  };
  expect_the_same_on_one_thread(removed);
  clear_layout();
}

TEST_F(SubdivisionModel, CentresFoundOnTheWorkersAreThoseOfTheFrustumPoints) {
  launch(wigley::polyline_frames());
  start_layout();
  for (const vector_type0& plane : layout_planes(25)) insert_layout_plane(plane);
  ASSERT_GT(CP_number_of_compartments(), 200);
  for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
    CP_compartment_class& compartment = *CP_compartment(i);
    EXPECT_EQ(compartment.number, i);
    const vector_type0 found = compartment.centre;
    CP_compartment_extents(compartment, false);
    EXPECT_EQ(hex(found), hex(compartment.centre)) << compartment.name;
  }
  clear_layout();
}

TEST_F(SubdivisionModel, ANewPlaneTracedOnTheWorkersGetsTheContourThatOneThreadTraces) {
  // The search for a new plane's contour tries its paths side by side and keeps, of equally short ones, the first in
  // its order, as one thread does: the same corners from the same start, and the same weights left in the graph.
  launch(wigley::polyline_frames());
  start_layout();
  const std::vector<vector_type0> planes = layout_planes(100);
  for (std::size_t i = 0; i < 30; ++i) insert_layout_plane(planes[i]);
  const auto traced = [&] {
    std::string text;
    for (std::size_t i = 30; i < planes.size(); i += 5) {
      text += contour_state(*FV_new_plane_with_contour(RV_make_plane_equation(planes[i])));
    }
    return text;
  };
  expect_the_same_on_one_thread(traced);
  clear_layout();
}

}  // namespace
}  // namespace sombrelk
