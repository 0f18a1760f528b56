#include <gtest/gtest.h>

#include "geom/plane.hpp"
#include "layout/files/detail/plane_records.hpp"
#include "layout/planes/plane_names.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

class PhysicalPlanes : public SubdivisionModel {};

TEST_F(PhysicalPlanes, AreListedFoundAndNamed) {
  EXPECT_EQ(FV_number_of_physical_planes(), 0);
  EXPECT_EQ(FV_physical_plane_with_ID(1), nullptr);
  EXPECT_EQ(FV_index_of_physical_plane(nullptr), 0);
  for (int i = 0; i < 3; ++i) FV_insert_new_physical_plane(i + 1);
  FV_physical_plane_class& first = FV_insert_new_physical_plane(0);
  FV_physical_plane_class& last = FV_insert_new_physical_plane(1000);
  EXPECT_EQ(FV_physical_plane(1), &first);
  EXPECT_EQ(FV_physical_plane(5), &last);
  EXPECT_EQ(FV_physical_plane(6), nullptr);
  EXPECT_EQ(last.ID, first.ID + 1);
  FV_physical_plane_class probe;
  probe.ID = 40;
  FV_register_plane_ID(probe);
  EXPECT_EQ(FV_insert_new_physical_plane(1).ID, 41);

  last.abbreviation = "DB1";
  EXPECT_EQ(FV_find_physical_plane_by_name(FV_physical_plane_list, "db1"), &last);
  EXPECT_EQ(FV_find_physical_plane_by_name(FV_physical_plane_list, " \t"), nullptr);
  EXPECT_EQ(FV_find_physical_plane_by_GUID(FV_physical_plane_list, last.GUID, false), &last);

  const FILETIME renamed_at = (FV_rename_physical_plane(last, "  Tank top \n"), last.last_modification_time);
  EXPECT_EQ(last.name, "Tank top");
  FV_rename_physical_plane(last, "Tank top ");
  EXPECT_EQ(last.last_modification_time, renamed_at);

  FV_add_boundary_contour_vertex(last, 1);
  FV_remove_boundary_contour_vertex(last, 0);
  FV_remove_boundary_contour_vertex(last, 2);
  EXPECT_EQ(last.boundary_contour_vertices.size(), 1u);
}

TEST_F(PhysicalPlanes, KnowWhereTheyLieAgainstTheExtentBox) {
  box_ship();
  const struct {
    vector_type0 plane;
    plane_position expected;
    RV_oneindig_type stored;
    const char* name;
  } cases[] = {
      {vector_make(1, 0, 0, 0), plane_position::at_minimum, RV_oneindig_type::plus_infinite, "Extreme back plane"},
      {vector_make(-1, 0, 0, 0), plane_position::at_minimum, RV_oneindig_type::minus_infinite, "Extreme back plane"},
      {vector_make(0, 0, -1, 10), plane_position::at_maximum, RV_oneindig_type::plus_infinite, "Extreme upper plane"},
      {vector_make(0, 1, 0, -2.5), plane_position::interior, RV_oneindig_type::finite, " 2.500 m"},
      {vector_make(0, 1, 1, -2), plane_position::interior, RV_oneindig_type::finite, ""},
  };
  for (const auto& [plane, expected, stored, name] : cases) {
    std::unique_ptr<FV_physical_plane_class> p = FV_new_physical_plane(true);
    FV_set_plane_definition(*p, RV_make_plane_equation(plane));
    EXPECT_EQ(FV_plane_position_kind(*p), expected) << name;
    EXPECT_EQ(p->plane_definition.distance.kind, stored) << name;
    EXPECT_EQ(p->name, name);
  }
}

TEST_F(PhysicalPlanes, ContoursLoseOnlyTheVerticesThatAddNothing) {
  box_ship();
  // A deck whose contour runs round the walls, with a vertex in the middle of its port side, where it crosses a
  // bulkhead that went in before it.
  FV_physical_plane_class& middle = insert_plane(vector_make(1, 0, 0, -50));
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -5));
  // A ring of vertices, wanted in the contour and matched to the deck's graph.
  const auto ring = [&](std::vector<std::pair<int, int>> names) {
    FV_remove_all_boundary_contour_vertices(deck);
    for (auto [a, b] : names) {
      FV_boundary_contour_vertex_class& v = FV_add_boundary_contour_vertex(deck, 1000);
      v.plane_ID_1 = a;
      v.plane_ID_2 = b;
      v.vertex_state = 2;
    }
    FV_boundary_contours(BSP_tree_root.get(), true, true, false, &deck);
  };
  // (1,3) (middle,3) (2,3): the middle one lies on the run along 3, which it shares with both neighbours, and stays.
  // The rebuild fills the run along 4 with the middle plane's corner there.
  const std::set<std::pair<int, int>> filled{{1, 3}, {3, middle.ID}, {2, 3}, {2, 4}, {4, middle.ID}, {1, 4}};
  ring({{1, 3}, {middle.ID, 3}, {2, 3}, {2, 4}, {1, 4}});
  FV_tidy_boundary_contour(BSP_tree_root.get(), deck);
  EXPECT_EQ(contour_names(deck), filled);
  EXPECT_EQ(deck.boundary_contour_vertices.size(), 6u);
  // The same corner twice under other names: the second goes in the sweep for coinciding points, and the run along 3
  // gets the middle plane's corner again from the graph.
  ring({{1, 3}, {3, 1}, {2, 3}, {2, 4}, {1, 4}});
  FV_tidy_boundary_contour(BSP_tree_root.get(), deck);
  EXPECT_EQ(contour_names(deck), filled);
  EXPECT_EQ(deck.boundary_contour_vertices.size(), 6u);
  // A vertex on a plane that does not exist is not on the contour that the graph gives: the flag marks it wanted
  // before a strict rebuild drops it.
  ring({{1, 3}, {2, 3}, {2, 99}, {2, 4}, {1, 4}});
  for (const auto& v : deck.boundary_contour_vertices) v->vertex_state = 1;
  FV_flag_lost_contour_vertices_all();
  for (const auto& v : deck.boundary_contour_vertices) EXPECT_EQ(v->vertex_state, v->plane_ID_2 == 99 ? 2 : 1);
  FV_boundary_contours(BSP_tree_root.get(), true, true, true, &deck);
  EXPECT_EQ(contour_names(deck), filled);
}

TEST_F(PhysicalPlanes, TheRepairAsksOnceAndKeepsWhatTheAnswerKeeps) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  insert_plane(vector_make(1, 0, 0, -50));
  ASSERT_EQ(CP_number_of_compartments(), 2);
  // Both subcompartments point at the same space: the one met first, from the end of the list, takes it.
  CP_subcompartment_class& one = *CP_subcompartment(CP_compartment(2), 1);
  CP_subcompartment_class& other = *CP_subcompartment(CP_compartment(1), 1);
  one.shape->identification_point = other.shape->identification_point;
  one.shape->identification_point_automatic = false;

  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
  EXPECT_EQ(CP_number_of_compartments(), 2);
  {
    scripted_user user;
    user.answers = {false};
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, true, nullptr);
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(CP_number_of_compartments(), 2);
    EXPECT_EQ(CP_number_of_subcompartments(CP_compartment(1)), 0);
    EXPECT_EQ(CP_subcompartment(CP_compartment(2), 1), &one);
  }
  // Mode 2 gives the free half to a new compartment again.
  CP_remove_compartment(1);
  EXPECT_TRUE(CP_repair_lost_subcompartments(BSP_tree_root.get(), lost_space_repair::and_assign, false, nullptr));
  EXPECT_EQ(CP_number_of_compartments(), 2);
  expect_sound_subdivision("assigned again");
}

TEST_F(PhysicalPlanes, ALoadedLayoutFindsItsSpacesAgain) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  insert_plane(vector_make(1, 0, 0, -30));
  insert_plane(vector_make(0, 0, 1, -4));
  const std::int32_t compartments = CP_number_of_compartments();
  // What a reader leaves: planes and compartments, but no subdivision.
  BSP_release_tree(BSP_tree_root);
  for (const auto& plane : FV_physical_plane_list) plane->leaf_nodes.clear();
  std::vector<int> steps;
  process_loaded_layout(false, true, [&steps](std::string_view, int step) { steps.push_back(step); });
  EXPECT_EQ(steps, (std::vector<int>{0, 0, 0, -1}));
  EXPECT_EQ(CP_number_of_compartments(), compartments);
  expect_sound_subdivision("loaded");
  EXPECT_EQ(FV_last_plane_ID, 8);
}

TEST_F(PhysicalPlanes, ALoadedLayoutReportsAShapeWhoseFileIsGone) {
  box_ship();
  CP_subcompartment_class& s = hold_of_a_missing_shape_file();
  scripted_user user;
  process_loaded_layout(false, true, [](std::string_view, int) {});
  ASSERT_EQ(user.windows.size(), 1u);
  EXPECT_EQ(user.windows[0].title, "Report on incorrect or corrected compartment definitions");
  EXPECT_EQ(user.windows[0].text,
            "At compartment \"Cargo hold\", subcompartment \"Hold\"file\r\n&nowhereis used. However, this does "
            "not exist.\r\n\r\n");
  // A layout without such faults reports nothing.
  s.shape->shape_type = CP_subcompartment_shape_types::shapetype_frustum;
  process_loaded_layout(false, true, [](std::string_view, int) {});
  EXPECT_EQ(user.windows.size(), 1u);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST_F(PhysicalPlanes, FollowTheReferencePlaneTheyAreMeasuredFrom) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  insert_plane(vector_make(1, 0, 0, -30));
  insert_plane(vector_make(1, 0, 0, -60));
  RV_reference_plane_class& frame = RV_new_reference_plane(1, -1, 0);
  RV_set_absolute_position(frame.equation.distance, -40, 1);
  RV_touch_reference_plane(frame);
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -45));
  // 5 m forward of the frame, measured from it.
  RV_reference_plane_equation_type measured = bulkhead.plane_definition;
  measured.distance.reference = frame.ID;
  RV_set_value(measured.distance, -5);
  FV_redefine_physical_plane(bulkhead, measured, false, false);
  ASSERT_NEAR(plane_signed_offset(FV_absolute_plane_equation(bulkhead)), 45, 1e-9);

  int dependents = 0;
  FV_for_each_plane_depending_on(frame, [&](FV_physical_plane_class& p) {
    EXPECT_EQ(&p, &bulkhead);
    ++dependents;
  });
  EXPECT_EQ(dependents, 1);
  const reference_move_range range = RV_subdivision_limits(frame);
  EXPECT_NEAR(range.up, 60 - 0.001 - 45, 1e-9);
  EXPECT_NEAR(range.down, 30 + 0.001 - 45, 1e-9);

  // The frame moves forward: the bulkhead follows, as far as its range allows, without a progress window.
  scripted_user user;
  const auto move_frame = [&frame](double x) {
    const RV_reference_plane_equation_type before = frame.equation;
    RV_set_absolute_position(frame.equation.distance, -x, 1);
    RV_touch_reference_plane(frame);
    EXPECT_TRUE(FV_process_reference_plane_changes(frame, before));
  };
  move_frame(50);
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(bulkhead)), 55, 1e-9);
  move_frame(60);
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(bulkhead)), 59.999, 1e-9);
  EXPECT_TRUE(user.progress_bars.empty());
  expect_sound_subdivision("followed the frame");
}

TEST_F(PhysicalPlanes, EveryWayInHoldsTheNormalAtUnitLengthWhereverThePlaneWasWritten) {
  // x = 60, written at lengths other than one, in either sense.
  const auto expect_held = [](FV_physical_plane_class& plane, double sense) {
    const vector_type0 held = FV_absolute_plane_equation(plane);
    EXPECT_NEAR(vector_length(held), 1, 1e-15);
    EXPECT_NEAR(plane_signed_offset(held), 60, 1e-12);
    EXPECT_EQ(held.x > 0, sense > 0);
  };
  for (const double length : {2.0, -2.0, 0.05, -20.0}) {
    SCOPED_TRACE(length);
    const vector_type0 written = vector_make(length, 0, 0, -60 * length);
    RV_reference_plane_equation_type made = RV_make_plane_equation(written);
    EXPECT_NEAR(vector_length(RV_plane_equation(made)), 1, 1e-15);
    EXPECT_NEAR(plane_signed_offset(RV_plane_equation(made)), 60, 1e-12);

    std::unique_ptr<FV_physical_plane_class> defined = FV_new_physical_plane(true);
    RV_reference_plane_equation_type raw;
    raw.normal = vector_make(length, 0, 0, 0);
    RV_set_absolute_position(raw.distance, -60 * length, -1);
    FV_set_plane_definition(*defined, raw);
    expect_held(*defined, length);

    // As a file of another program writes it.
    FV_physical_plane_IOtype_v2 record = plane_record_of(*defined);
    record.plane_definition = raw;
    expect_held(*plane_from_record(record, {}), length);
  }
  // Measured from a frame at x 40, 20 m forward of it: the metres from the frame stay metres whatever the length.
  RV_reference_plane_class& frame = RV_new_reference_plane(1, -1, 0);
  RV_set_absolute_position(frame.equation.distance, -40, 1);
  RV_touch_reference_plane(frame);
  RV_reference_plane_equation_type measured;
  measured.normal = vector_make(2, 0, 0, 0);
  measured.distance.reference = frame.ID;
  RV_set_value(measured.distance, -20);
  std::unique_ptr<FV_physical_plane_class> relative = FV_new_physical_plane(true);
  FV_set_plane_definition(*relative, measured);
  expect_held(*relative, 1);
}

}  // namespace
}  // namespace sombrelk
