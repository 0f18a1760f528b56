/*
 * Checks how planes, and coordinates measured from planes, are resolved to absolute positions, and
 * how change stamps decide when a resolved position is out of date. The tests build user planes
 * and points with the small helpers below, change a plane's constant, touch the plane and read the
 * dependants again. A plane holds the points where normal · p + d = 0, so a plane at z = 5 has d =
 * -5. Where two routes must give the same result, both start from copies of one point and their
 * values are compared bit by bit. The last two tests use no planes: they check that stamps rise
 * strictly and that local time follows the time zone.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/time/time_stamps.hpp"
#include "brep/geometry/face_planes.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/extended_reals.hpp"
#include "layout/planes/reference_planes.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using ReferencePlanes = LayoutModel;

/// A user plane with a normal along `axis`, measured `value` from the plane of `reference`.
RV_reference_plane_class& add_plane(std::int32_t ID, int axis, double value, std::int32_t reference) {
  auto plane = std::make_unique<RV_reference_plane_class>();
  plane->ID = ID;
  plane->equation.normal[axis] = 1;
  plane->equation.distance.reference = reference;
  plane->equation.distance.kind = RV_oneindig_type::finite;
  RV_set_value(plane->equation.distance, value);
  RV_touch_reference_plane(*plane);
  // The reference is taken before the pointer is moved into the list, since `plane` is empty
  // afterwards. Callers keep using the plane through it while the list owns it.
  RV_reference_plane_class& added = *plane;
  RV_insert_reference_plane(std::move(plane), RV_highest_reference_plane_position() + 1);
  return added;
}

/// The deck z = 5: as a plane constant, d = -5.
RV_reference_plane_class& deck_at_5() { return add_plane(1, 2, -5, principal_reference(2)); }

// Only z is measured from `reference`; x = 10 and y = 2 stay absolute. The stamp is cleared
// because z was resolved as an absolute height, which no longer holds once its reference changes.
// Above the deck at 5, a height of 2 must give z = 7.
RV_point point_above(std::int32_t reference, double height) {
  RV_point point = RV_point_as_absolute_constraints(10, 2, height);
  point[2].reference = reference;
  point[2].resolved_at = {};
  return point;
}

TEST_F(ReferencePlanes, ThePrincipalPlanesAreTheCoordinatePlanesAndGiveTheirEquations) {
  EXPECT_EQ(RV_number_of_user_reference_planes(), 0);
  for (int axis = 0; axis < 3; ++axis) {
    // The principal planes have the IDs -1, -2 and -3 for x, y and z, so they are found without
    // being counted as user planes.
    RV_reference_plane_class* plane = RV_reference_plane(-1 - axis);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->ID, -1 - axis);
    vector_type0 expected = vector_all_zero();
    expected[axis] = 1;
    EXPECT_EQ(RV_plane_equation_of(*plane), expected) << "axis " << axis;
  }
  // 0 and -4 lie just outside the principal IDs on either side, and no user plane has been added.
  EXPECT_EQ(RV_find_reference_plane(0).plane, nullptr);
  EXPECT_EQ(RV_find_reference_plane(-4).plane, nullptr);
  RV_reference_plane_equation_type missing;
  missing.distance.reference = 42;
  // A reference to a plane that does not exist gives a constant that is not a number, rather than
  // one measured from the origin.
  EXPECT_TRUE(std::isnan(RV_plane_equation(missing).w));
}

TEST_F(ReferencePlanes, ACoordinateAndAPlaneMeasuredFromAPlaneFollowItWhenItMoves) {
  RV_reference_plane_class& deck = deck_at_5();
  RV_point point = point_above(deck.ID, 2);
  vector_type0 p;
  ASSERT_TRUE(RV_point_of_3_planes(point, p));
  EXPECT_DOUBLE_EQ(p.z, 7);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(point[2]), 7);

  // A plane 2 above the deck: plane constants add up.
  RV_reference_plane_class& upper = add_plane(2, 2, -2, deck.ID);
  // The deck's -5 and the plane's own -2 give -7, which is the plane z = 7.
  EXPECT_DOUBLE_EQ(RV_plane_equation_of(upper).w, -7);

  RV_set_value(deck.equation.distance, -6);
  // The value is changed first and the plane touched after it, so that what was resolved from the
  // deck at 5 counts as stale. With the deck at 6, the upper plane's constant is -2 - 6 = -8 and
  // the point lies at 6 + 2 = 8.
  RV_touch_reference_plane(deck);
  EXPECT_DOUBLE_EQ(RV_plane_equation_of(upper).w, -8);
  RV_resolve_extended_real(point[2], -1);
  EXPECT_DOUBLE_EQ(point[2].resolved, 8);
}

TEST_F(ReferencePlanes, AbsolutePositionsAreSetThroughTheirPlaneAndTooLargeOnesRefused) {
  RV_reference_plane_class& deck = deck_at_5();
  RV_point point = point_above(deck.ID, 0);
  RV_set_absolute_position(point[2], 9, -1);
  // The coordinate stays measured from the deck, so the stored value is the difference: 9 - 5 = 4.
  EXPECT_DOUBLE_EQ(point[2].value, 4);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(point[2]), 9);

  scripted_user user;
  RV_extended_real_type distance;
  RV_set_value(distance, 20);
  // The same 1500 is refused with +1 and accepted with -1. The refusal leaves the 20 in place and
  // gives the user one message.
  RV_set_absolute_position(distance, 1500, +1);
  EXPECT_DOUBLE_EQ(distance.resolved, 20);
  EXPECT_EQ(user.messages.size(), 1U);
  RV_set_absolute_position(distance, 1500, -1);
  EXPECT_DOUBLE_EQ(distance.resolved, 1500);
  EXPECT_TRUE(RV_unit_check_armed);
}

TEST_F(ReferencePlanes, APointSetAtOnceEndsAsItsCoordinatesSetOneByOne) {
  RV_reference_plane_class& deck = deck_at_5();
  RV_point from_principal_planes;
  RV_init_point(from_principal_planes, false);
  RV_point with_absolute_x = from_principal_planes;
  with_absolute_x[0].reference = absolute_reference;
  const RV_point above_deck = point_above(deck.ID, 1);
  const double target[3] = {12.5, -3.25, 7.75};
  // Sets one copy of `start` in a single call and another axis by axis, then compares them. It
  // uses EXPECT throughout because a lambda that returns a value cannot hold gtest's ASSERT
  // macros.
  const auto compare = [&](const RV_point& start, const char* what) {
    RV_point at_once = start;
    RV_point one_by_one = start;
    // Drawn before either copy is set, so that a stamp later than this one must come from the
    // setting itself and not from `start`.
    const FILETIME before = next_change_stamp();
    RV_set_absolute_point(at_once, target);
    for (int axis = 0; axis < 3; ++axis) RV_set_absolute_position(one_by_one[axis], target[axis], -1);
    FILETIME last = before;
    for (int axis = 0; axis < 3; ++axis) {
      const RV_extended_real_type& a = at_once[axis];
      const RV_extended_real_type& b = one_by_one[axis];
      // Comparing bits is stricter than comparing doubles: it tells 0.0 from -0.0, and lets two
      // equal NaN patterns match.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(a.value), std::bit_cast<std::uint64_t>(b.value)) << what << axis;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(a.resolved), std::bit_cast<std::uint64_t>(b.resolved)) << what << axis;
      EXPECT_EQ(a.kind, b.kind) << what << axis;
      EXPECT_EQ(a.reference, b.reference) << what << axis;
      // A coordinate gets a new stamp in both or in neither; the new ones rise from x to z, past every stamp drawn
      // before and short of those drawn after.
      const bool fresh = stamp_is_later(a.resolved_at, before);
      EXPECT_EQ(fresh, stamp_is_later(b.resolved_at, before)) << what << axis;
      if (!fresh) {
        EXPECT_EQ(a.resolved_at, b.resolved_at) << what << axis;
        continue;
      }
      EXPECT_TRUE(stamp_is_later(a.resolved_at, last)) << what << axis;
      // The single call ran first, so its stamps must come before those of the copy set axis by
      // axis.
      EXPECT_TRUE(stamp_is_later(b.resolved_at, a.resolved_at)) << what << axis;
      last = a.resolved_at;
    }
    return at_once;
  };
  const RV_point set = compare(from_principal_planes, "from the principal planes, axis ");
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(set[axis].resolved, target[axis]) << axis;
    EXPECT_EQ(set[axis].kind, RV_oneindig_type::finite) << axis;
    EXPECT_TRUE(stamp_is_set(set[axis].resolved_at)) << axis;
  }
  compare(with_absolute_x, "with an absolute x, axis ");
  // Here z goes through a plane that is not at the origin: 7.75 lies 2.75 above the deck at 5.
  compare(above_deck, "above the deck, axis ");
  // Once a principal plane has been moved, its coordinates are resolved from it as any other plane's, and a position
  // set through it is where it was asked for; so is a value set on a coordinate measured from it.
  RV_reference_plane_class& side = *RV_reference_plane(principal_reference(1));
  // With d = -2 the plane lies at y = 2, so a y of 1.5 measured from it is at 3.5.
  RV_set_value(side.equation.distance, -2);
  RV_touch_reference_plane(side);
  RV_point moved = compare(from_principal_planes, "from a moved principal plane, axis ");
  for (int axis = 0; axis < 3; ++axis) EXPECT_DOUBLE_EQ(RV_absolute_coordinate(moved[axis]), target[axis]) << axis;
  RV_point set_by_value = from_principal_planes;
  RV_set_value(set_by_value[1], 1.5);
  const double by_walk = [&] {
    RV_point walked = set_by_value;
    // Clearing the stamp makes the copy resolve through the plane again instead of using what
    // RV_set_value left behind. It is done on a copy so that `set_by_value` keeps its own
    // resolution for the comparison below.
    walked[1].resolved_at = {};
    return RV_absolute_coordinate(walked[1]);
  }();
  // Shows that the moved plane really counts; otherwise the next check would also pass if both
  // sides ignored the move.
  EXPECT_NE(by_walk, 1.5);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(set_by_value[1]), by_walk);
}

TEST_F(ReferencePlanes, APointResolvedWithStampsDrawnAheadEndsAsItsResolutionLeavesIt) {
  RV_reference_plane_class& deck = deck_at_5();
  RV_point from_principal_planes;
  RV_init_point(from_principal_planes, true);
  // The values are written directly, not through RV_set_value, so all three coordinates still have
  // to be resolved and each needs a stamp.
  from_principal_planes[0].value = 12.5;
  from_principal_planes[1].value = -3.25;
  from_principal_planes[2].value = 7.75;
  RV_point with_absolute_x = from_principal_planes;
  with_absolute_x[0].reference = absolute_reference;
  RV_point with_y_not_set = from_principal_planes;
  with_y_not_set[1].kind = RV_oneindig_type::not_set;
  const auto compare = [](const RV_point& start, std::size_t fresh_stamps, const char* what) {
    RV_point ahead = start;
    RV_point in_turn = start;
    const std::optional<std::size_t> count = RV_stamps_to_resolve_point(ahead);
    // The count is dereferenced next, so a missing one must stop here. ASSERT leaves only this
    // lambda, and the test goes on with its next case.
    ASSERT_EQ(count, fresh_stamps) << what;
    std::vector<FILETIME> drawn(*count);
    // All stamps are drawn before `in_turn` is resolved, so whatever that copy draws is later than
    // drawn.back().
    next_change_stamps(drawn);
    std::span<const FILETIME> stamps(drawn);
    vector_type0 a = vector_zero();
    vector_type0 b = vector_zero();
    // The span is passed as an lvalue and shrinks as stamps are used; the next check, that it is
    // empty, shows that the count was not too high.
    EXPECT_EQ(RV_point_of_3_planes_with_stamps(ahead, a, stamps), RV_point_of_3_planes(in_turn, b)) << what;
    EXPECT_TRUE(stamps.empty()) << what;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(a[axis]), std::bit_cast<std::uint64_t>(b[axis])) << what << axis;
    }
    // A coordinate takes a new stamp in both or in neither; those drawn ahead in the order of the coordinates.
    std::size_t next = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const RV_extended_real_type& x = ahead[axis];
      const RV_extended_real_type& y = in_turn[axis];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(x.resolved), std::bit_cast<std::uint64_t>(y.resolved)) << what << axis;
      EXPECT_EQ(x.kind, y.kind) << what << axis;
      // `next` moves on only when a coordinate bears exactly the next drawn stamp. Stamps used out
      // of order or left over therefore leave it short of drawn.size() at the end.
      const bool fresh = next < drawn.size() && x.resolved_at == drawn[next];
      EXPECT_EQ(fresh, stamp_is_later(y.resolved_at, drawn.empty() ? start[axis].resolved_at : drawn.back()))
          << what << axis;
      if (fresh) {
        ++next;
      } else {
        EXPECT_EQ(x.resolved_at, y.resolved_at) << what << axis;
      }
    }
    EXPECT_EQ(next, drawn.size()) << what;
  };
  compare(from_principal_planes, 3, "from the principal planes, axis ");
  // An absolute x needs no stamp, which leaves two. With y not set only one is drawn, so one of
  // the other two coordinates goes without as well.
  compare(with_absolute_x, 2, "with an absolute x, axis ");
  compare(with_y_not_set, 1, "with y not set, axis ");
  // What is measured from another plane takes the walk of the planes; it is not counted.
  EXPECT_FALSE(RV_stamps_to_resolve_point(point_above(deck.ID, 1)).has_value());
  // Once a principal plane has been moved, its coordinates are resolved at its change, and draw no stamp.
  RV_reference_plane_class& side = *RV_reference_plane(principal_reference(1));
  RV_set_value(side.equation.distance, -2);
  RV_touch_reference_plane(side);
  compare(from_principal_planes, 2, "from a moved principal plane, axis ");
}

TEST_F(ReferencePlanes, CyclesOfReferencesEndWhereverTheyCloseAndKeepTheirValues) {
  // A -> B -> C -> B: the cycle does not run through A, where a resolution starts.
  RV_reference_plane_class& a = add_plane(1, 2, -1, 2);
  // Plane 2 names plane 3 before that plane exists; the cycle closes only when plane 3 is added.
  add_plane(2, 2, -1, 3);
  add_plane(3, 2, -1, 2);
  RV_point point = point_above(a.ID, 2);
  vector_type0 p;
  // The result is not checked: what matters is that the call returns at all and leaves a finite z.
  RV_point_of_3_planes(point, p);
  EXPECT_TRUE(std::isfinite(p.z));
  EXPECT_TRUE(std::isfinite(RV_plane_equation_of(a).w));
}

TEST_F(ReferencePlanes, WhatIsMeasuredFromAWithdrawnPlaneKeepsItsPosition) {
  RV_reference_plane_class& deck = deck_at_5();
  RV_point point = point_above(deck.ID, 2);
  // Resolves z to 5 + 2 = 7 while the deck still stands; this is the position that must survive
  // its withdrawal.
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(point[2]), 7);
  deck.withdrawn = true;
  RV_touch_reference_plane(deck);
  EXPECT_EQ(RV_number_of_user_reference_planes(), 0);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(point[2]), 7);
  // The coordinate has been rewritten to be measured from the principal z plane, so its value
  // grows from 2 to the full 7.
  EXPECT_EQ(point[2].reference, principal_reference(2));
  EXPECT_DOUBLE_EQ(point[2].value, 7);
}

TEST_F(ReferencePlanes, ACopiedPointOwnsItsOwnCoordinates) {
  auto original = std::make_unique<RV_point>(RV_point_as_absolute_constraints(1, 2, 3));
  const RV_point copy = *original;
  RV_point assigned;
  assigned = *original;
  // The original is destroyed before the checks, so an owner pointer copied along with the
  // coordinates would now point at freed memory.
  original.reset();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(copy[axis].owner(), &copy);
    EXPECT_EQ(assigned[axis].owner(), &assigned);
    EXPECT_EQ(copy.axis_of(copy[axis]), axis);
  }
  // A coordinate copied out of its point stands alone and must not claim the point it came from.
  const RV_extended_real_type lone = copy[0];
  EXPECT_EQ(lone.owner(), nullptr);
}

TEST_F(ReferencePlanes, APlaneNamedByGUIDGoesWithEveryCopyOfTheValueUntilTheLinkReleasesIt) {
  RV_reference_plane_class& deck = deck_at_5();
  deck.GUID = create_GUID();
  std::vector<RV_point> points(1, point_above(absolute_reference, 0));
  points[0][2].kind = RV_oneindig_type::by_GUID;
  points[0][2].set_reference_GUID(deck.GUID);
  // The points move as the list grows: each copy names the plane, and from its own place.
  for (int i = 0; i < 40; ++i) points.push_back(points.back());
  RV_extended_real_type assigned;
  assigned = points[7][2];
  RV_extended_real_type cleared = points[7][2];
  cleared = RV_extended_real_type{};
  EXPECT_EQ(assigned.reference_GUID(), deck.GUID);
  EXPECT_EQ(cleared.reference_GUID(), GUID_type{});
  for (RV_point& point : points) {
    EXPECT_EQ(point[2].reference_GUID(), deck.GUID);
    EXPECT_EQ(point[1].reference_GUID(), GUID_type{});
    EXPECT_EQ(point[2].owner(), &point);
  }
  // Both calls turn the GUID into an ordinary reference to the deck's ID. The flag decides what is
  // left: true clears the GUID, false keeps it.
  RV_link_reference_by_GUID(points[3][2], true);
  RV_link_reference_by_GUID(points[4][2], false);
  for (const std::size_t i : {3, 4}) {
    EXPECT_EQ(points[i][2].kind, RV_oneindig_type::finite);
    EXPECT_EQ(points[i][2].reference, deck.ID);
  }
  EXPECT_EQ(points[3][2].reference_GUID(), GUID_type{});
  EXPECT_EQ(points[4][2].reference_GUID(), deck.GUID);
  EXPECT_EQ(points[5][2].reference_GUID(), deck.GUID);
}

TEST_F(ReferencePlanes, InfinitiesStandForFixedPositionsAndAngledPlanesMeetTheOthers) {
  RV_point point = RV_point_as_absolute_constraints(0, 0, 0);
  point[0].kind = RV_oneindig_type::plus_infinite;
  point[1].kind = RV_oneindig_type::minus_infinite;
  // The kind decides here, not the stored value, which is 0 for both coordinates.
  EXPECT_EQ(RV_absolute_coordinate(point[0]), 1500);
  EXPECT_EQ(RV_absolute_coordinate(point[1]), -500);

  // The plane x + z = 10 (d = -10) as the plane of an x: it meets y = 1 and z = 4 at x = 6.
  auto plane = std::make_unique<RV_reference_plane_class>();
  plane->ID = 5;
  // The normal is scaled to unit length, so the constant -10 is scaled by the same √0.5. At z = 4
  // the plane then gives x = 10 - 4 = 6.
  plane->equation = RV_make_plane_equation(vector_make(std::sqrt(0.5), 0, std::sqrt(0.5), -10 * std::sqrt(0.5)));
  RV_insert_reference_plane(std::move(plane), 1);
  RV_point meeting = RV_point_as_absolute_constraints(0, 1, 4);
  meeting[0].reference = 5;
  vector_type0 p;
  ASSERT_TRUE(RV_point_of_3_planes(meeting, p));
  EXPECT_NEAR(p.x, 6, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  EXPECT_EQ(p.w, 1);
  // 0 to 2 name the axis that the normal runs along, and 3 an angled plane. A tilt of 1e-10 still
  // counts as along z and one of 1e-8 does not, so the tolerance lies between them.
  EXPECT_EQ(RV_plane_orientation(vector_make(1e-10, 0, 1)), 2);
  EXPECT_EQ(RV_plane_orientation(vector_make(1e-8, 0, 1)), 3);
}

TEST_F(ReferencePlanes, AShapeMeasuredFromAPlaneThatMovedIsTouchedAndItsSolidFollows) {
  RV_reference_plane_class& bulkhead = add_plane(1, 0, -10, principal_reference(0));
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& s = add_box(c, vector_make(10, 0, 0), vector_make(20, 1, 1));
  // Ties the four aft corners to the bulkhead at x = 10, where they already were. The box keeps
  // its length of 10 and its volume of 10 × 1 × 1.
  for (int pair = 1; pair <= 4; ++pair) {
    RV_extended_real_type& x = s.shape->point(pair, aft_end)[0];
    x.reference = bulkhead.ID;
    RV_set_value(x, 0);
  }
  CP_touch_shape(*s.shape);
  CP_update_subcompartment_solid(s, update_stage::sided, update_mode::body);
  EXPECT_NEAR(solid_volume(s.shape->body().sided_solid.solid.get()), 10, 1e-9);

  RV_set_value(bulkhead.equation.distance, -15);
  RV_touch_reference_plane(bulkhead);
  // Read after the bulkhead was touched, so the later stamp must come from the call that touches
  // the dependent shapes. With the bulkhead at x = 15, the box is 5 long and has a volume of 5.
  const FILETIME before = s.shape->modification_time;
  CP_touch_shapes_after_reference_change();
  EXPECT_TRUE(stamp_is_later(s.shape->modification_time, before));
  CP_update_subcompartment_solid(s, update_stage::sided, update_mode::body);
  EXPECT_NEAR(solid_volume(s.shape->body().sided_solid.solid.get()), 5, 1e-9);
}

TEST(ChangeStamps, RiseWithinOneTickAndPastStampsReadFromAFile) {
  FILETIME last = next_change_stamp();
  // So many stamps in a row outrun the clock, so they have to rise even when it has not moved on.
  for (int i = 0; i < 1000; ++i) {
    const FILETIME next = next_change_stamp();
    ASSERT_TRUE(stamp_is_later(next, last));
    last = next;
    // Stamps drawn together rise one by one from past the last, as single ones drawn in a row do.
    std::array<FILETIME, 3> together;
    next_change_stamps(together);
    for (const FILETIME& stamp : together) {
      ASSERT_TRUE(stamp_is_later(stamp, last));
      last = stamp;
    }
  }
  // A stamp from the future moves every later stamp past it for the rest of the run: in a process of its own.
  child_process reader([&] {
    // A tick is 100 ns, so this lies 1000 seconds past the last stamp. The child reports its
    // result through its exit status, which wait() returns.
    const FILETIME from_the_future = FILETIME::from_ticks(last.ticks() + 10'000'000'000);
    note_change_stamp(from_the_future);
    return stamp_is_later(next_change_stamp(), from_the_future) ? 0 : 1;
  });
  EXPECT_EQ(reader.wait(), 0);
  // A zero stamp means not set, which is why the tests above assign {} to force a new resolution.
  EXPECT_FALSE(stamp_is_set(FILETIME{}));
  EXPECT_TRUE(stamp_is_set(earliest_set_stamp));
}

TEST(ChangeStamps, TheLocalTimeOfANodeFollowsTheZoneAtOnce) {
  // Between two readings of the full local time, in zones hours apart, switched within one second.
  for (const char* zone : {"Asia/Kolkata", "America/New_York", "UTC", "Asia/Kolkata"}) {
    const scoped_variable setting("TZ", zone);
    // The two full readings bracket the one under test. An offset kept from the previous zone
    // would put `now` hours outside them, while equal ticks are allowed because the clock may not
    // have moved.
    const FILETIME before = now_local_time_stamp();
    const FILETIME now = local_time_now();
    const FILETIME after = now_local_time_stamp();
    EXPECT_LE(before.ticks(), now.ticks()) << zone;
    EXPECT_LE(now.ticks(), after.ticks()) << zone;
  }
}

}  // namespace
}  // namespace sombrelk
