// A move of a plane, or of the reference plane that planes are measured from, whose contour search gives up: the user
// is told, and the planes, the contours and the subdivision are as they were, so that the same move made once the
// search may finish gives what it gives on a layout where no move ever failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "layout/planes/plane_names.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

double position_of(FV_physical_plane_class& plane) { return plane_signed_offset(FV_absolute_plane_equation(plane)); }

/// The interior transverse bulkheads, aft to forward.
std::vector<FV_physical_plane_class*> bulkheads() {
  std::vector<FV_physical_plane_class*> found;
  for (const auto& plane : FV_physical_plane_list) {
    if (FV_plane_position_kind(*plane) == plane_position::interior &&
        std::abs(FV_absolute_plane_equation(*plane).x) == 1)
      found.push_back(plane.get());
  }
  std::ranges::sort(found, {}, [](FV_physical_plane_class* p) { return position_of(*p); });
  return found;
}

struct chosen_move {
  std::int32_t ID;
  double to;  ///< m along the plane's normal
};

class PlaneMoveGivingUp : public SubdivisionModel {
 protected:
  PlaneMoveGivingUp() { launch(wigley::polyline_frames()); }

  void TearDown() override {
    FV_contour_search_work_limit = default_work_limit;
    clear_layout();
    SubdivisionModel::TearDown();
  }

  static void move(const chosen_move& chosen) {
    FV_set_plane_position(*FV_find_physical_plane_by_ID(FV_physical_plane_list, chosen.ID, false), chosen.to, false);
  }

  const std::uint64_t default_work_limit = FV_contour_search_work_limit;
};

TEST_F(PlaneMoveGivingUp, LeavesTheLayoutAsItWasAndTheSameMoveGoesThroughLater) {
  // Both regenerate: one past the next bulkhead, whose moved plane's own contour is traced again; one onto it, where
  // the moved plane bounds no space and the contours that cross it are traced again.
  const struct {
    const char* what;
    std::function<chosen_move()> chosen;
  } moves[] = {
      {"a bulkhead past the next",
       [] {
         const std::vector<FV_physical_plane_class*> b = bulkheads();
         return chosen_move{b[1]->ID, position_of(*b[2]) + 0.37};
       }},
      {"a bulkhead onto the next",
       [] {
         const std::vector<FV_physical_plane_class*> b = bulkheads();
         return chosen_move{b[1]->ID, position_of(*b[2])};
       }},
  };
  for (const auto& [what, chosen] : moves) {
    SCOPED_TRACE(what);
    layout_of_planes(20);
    ASSERT_GE(bulkheads().size(), 3U);
    const chosen_move m = chosen();
    FV_physical_plane_class& plane = *FV_find_physical_plane_by_ID(FV_physical_plane_list, m.ID, false);
    const double from = position_of(plane);
    const std::string before = subdivision_record();
    {
      scripted_user user;
      FV_contour_search_work_limit = 1;
      move(m);
      FV_contour_search_work_limit = default_work_limit;
      ASSERT_EQ(user.messages.size(), 1U);
      EXPECT_NE(user.messages[0].text.find("was not moved"), std::string::npos) << user.messages[0].text;
      EXPECT_NE(user.messages[0].text.find("The layout is as it was."), std::string::npos);
    }
    EXPECT_EQ(position_of(plane), from);
    EXPECT_EQ(subdivision_record(), before);
    expect_sound_subdivision("the move that gave up");

    // A caller that holds the refusals of its trials is given this one too, and nothing is shown.
    {
      scripted_user user;
      FV_held_plane_refusals held;
      FV_contour_search_work_limit = 1;
      move(m);
      FV_contour_search_work_limit = default_work_limit;
      EXPECT_TRUE(user.messages.empty());
      ASSERT_EQ(held.texts.size(), 1U);
      EXPECT_NE(held.texts[0].find("was not moved"), std::string::npos) << held.texts[0];
    }
    EXPECT_EQ(subdivision_record(), before);

    move(m);
    const std::string after_failures = subdivision_record();
    EXPECT_NE(after_failures, before);
    layout_of_planes(20);
    move(m);
    EXPECT_EQ(after_failures, subdivision_record());
  }
}

TEST_F(PlaneMoveGivingUp, OfAReferencePlanePutsItAndThePlanesMeasuredFromItBack) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& resting = insert_plane(vector_make(1, 0, 0, -35));
  insert_plane(vector_make(1, 0, 0, -60));
  // A bulkhead moved onto another bounds no space: the planes that follow a reference plane are then regenerated in.
  FV_set_plane_position(resting, 30, false);
  RV_reference_plane_class& frame = RV_new_reference_plane(1, -1, 0);
  RV_set_absolute_position(frame.equation.distance, -40, 1);
  RV_touch_reference_plane(frame);
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -45));
  RV_reference_plane_equation_type measured = bulkhead.plane_definition;
  measured.distance.reference = frame.ID;
  RV_set_value(measured.distance, -5);
  FV_redefine_physical_plane(bulkhead, measured, false, false);
  ASSERT_EQ(position_of(bulkhead), 45);

  const auto move_frame = [&frame](double x) {
    const RV_reference_plane_equation_type before = frame.equation;
    RV_set_absolute_position(frame.equation.distance, -x, 1);
    RV_touch_reference_plane(frame);
    return FV_process_reference_plane_changes(frame, before);
  };
  const std::string before = subdivision_record();
  {
    scripted_user user;
    FV_contour_search_work_limit = 1;
    EXPECT_FALSE(move_frame(50));
    FV_contour_search_work_limit = default_work_limit;
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_NE(user.messages[0].text.find("was not moved"), std::string::npos) << user.messages[0].text;
  }
  EXPECT_EQ(plane_signed_offset(RV_plane_equation(frame.equation)), 40);
  EXPECT_EQ(position_of(bulkhead), 45);
  EXPECT_EQ(subdivision_record(), before);
  expect_sound_subdivision("the move of the frame that gave up");

  EXPECT_TRUE(move_frame(50));
  EXPECT_NEAR(position_of(bulkhead), 55, 1e-9);
  expect_sound_subdivision("the move of the frame");
}

}  // namespace
}  // namespace sombrelk
