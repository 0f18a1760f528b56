#include <gtest/gtest.h>

#include <vector>

#include "layout/compartments/bookkeeping.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

using Compartments = LayoutModel;

TEST_F(Compartments, TouchesOfAKindOfShapeAreStampedInTheOrderOfTheList) {
  // Enough for many runs of stamps drawn together and of touches written side by side; every seventh is a frustum, and
  // the shape of the 150th subcompartment is shared with the 1,200th, in another compartment.
  using enum CP_subcompartment_shape_types;
  std::vector<CP_subcompartment_class*> list;
  for (int c = 1; c <= 700; ++c) {
    CP_compartment_class& compartment = CP_new_compartment(c);
    for (int i = 1; i <= 1 + c % 3; ++i) {
      CP_subcompartment_class& s = CP_new_subcompartment(compartment, i, true);
      s.shape->shape_type = list.size() % 7 == 3 ? shapetype_frustum : shapetype_derived_from_physical_planes;
      list.push_back(&s);
    }
  }
  ASSERT_GT(list.size(), 1200u);
  list[1199]->shape = list[149]->shape;
  const FILETIME before = next_change_stamp();
  for (CP_subcompartment_class* s : list) s->modification_time = before;
  CP_for_each_compartment([&](CP_compartment_class& c) { c.modification_time = before; });

  CP_touch_subcompartment_shapes_of_kind(shapetype_derived_from_physical_planes);
  // One after the other in the list's order, each touch later than those before it; the shared shape is stamped
  // when its second user's turn comes, and so are both users and their compartments.
  FILETIME last = before;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const CP_subcompartment_class& s = *list[k];
    if (!s.shape->is(shapetype_derived_from_physical_planes)) {
      EXPECT_EQ(s.modification_time, before) << k;
      continue;
    }
    if (k == 149) continue;
    EXPECT_TRUE(stamp_is_later(s.modification_time, last)) << k;
    EXPECT_EQ(s.shape->modification_time, s.modification_time) << k;
    last = s.modification_time;
  }
  EXPECT_EQ(list[149]->modification_time, list[1199]->modification_time);
  EXPECT_TRUE(stamp_is_later(list[149]->modification_time, list[148]->modification_time));
  // A compartment takes the stamp of the last touch that reached it.
  CP_for_each_compartment([&](CP_compartment_class& c) {
    FILETIME latest = before;
    for (const auto& s : c.subcompartments) latest = later_stamp(latest, s->modification_time);
    EXPECT_EQ(c.modification_time, latest) << c.ID;
  });
}

TEST_F(Compartments, TheUsersOfAShapeAreCountedWhereverTheyAreListed) {
  // Enough subcompartments that their counts are made in several pieces side by side, one shape shared by the first,
  // one in the middle and the last.
  constexpr std::int32_t count = 9000;
  CP_compartment_class& c = CP_new_compartment(1);
  for (std::int32_t i = 1; i <= count; ++i) CP_new_subcompartment(c, i, true);
  const auto shape = [&c](std::int32_t i) { return CP_subcompartment(&c, i)->shape; };
  for (const std::int32_t i : {count / 2, count}) CP_subcompartment(&c, i)->shape = shape(1);
  shape(2)->shared_space_count = 5;
  CP_recount_shape_usage();
  EXPECT_EQ(shape(1)->shared_space_count, 3);
  for (const std::int32_t i : {2, count / 2 - 1, count / 2 + 1, count - 1}) {
    EXPECT_EQ(shape(i)->shared_space_count, 1) << i;
  }
  CP_remove_all_compartments();
}

}  // namespace
}  // namespace sombrelk
