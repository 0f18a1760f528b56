/*
 * Checks how subcompartments are copied or linked, and how reference planes are numbered, named
 * and described, on the model that the fixture LayoutModel sets up. The copying tests look at the
 * geometry through x_fwd and at whether two subcompartments hold the same shape, together with its
 * shared_space_count. A refusal is read from the status and the message of the copy_outcome. The
 * chooser test puts its answers in a scripted_user, which also records what was asked. In the
 * plane tests the order of the calls matters, as IDs and places follow from the planes made
 * before.
 */
#include <gtest/gtest.h>

#include "layout/compartments/detail/copying.hpp"
#include "layout/planes/plane_names.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using Copying = LayoutModel;

// Point 3 at the forward end tells the boxes apart by their length: 5 for the origin, 9 for the
// other box.
double x_fwd(CP_subcompartment_class& s) { return CP_frustum_point(*s.shape, 3, forward_end).x; }

TEST_F(Copying, ACopyHasAShapeOfItsOwnAndALinkSharesOne) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& origin = add_box(c, vector_make(0, 0, 0), vector_make(5, 1, 1));
  origin.permeability_for_tank_volume = 0.5;
  origin.shape->name = "Tank";
  CP_subcompartment_class& copy = CP_new_subcompartment(c, 2, true);
  // The last argument chooses between the two: false gives the target a shape of its own, true
  // lets it share the origin's.
  const copy_outcome copied = CP_copy_or_link_subcompartment(origin, copy, true, false);
  EXPECT_EQ(copied.status, copy_status::done);
  EXPECT_TRUE(copied.message.empty());
  EXPECT_NE(copy.shape, origin.shape);
  EXPECT_EQ(x_fwd(copy), 5);
  EXPECT_EQ(copy.permeability_for_tank_volume, 0.5);
  EXPECT_EQ(copy.shape->name, "Tank (copy)");

  CP_subcompartment_class& linked = CP_new_subcompartment(c, 3, true);
  EXPECT_EQ(CP_copy_or_link_subcompartment(origin, linked, true, true).status, copy_status::done);
  EXPECT_EQ(linked.shape, origin.shape);
  // The origin and the link count as two. The copy made above has its own shape and does not add
  // to it.
  EXPECT_EQ(origin.shape->shared_space_count, 2);
  // Source and target hold the same shape here, so a copy that emptied the target before reading
  // the source would lose both.
  EXPECT_EQ(CP_copy_or_link_subcompartment(linked, origin, false, false).status, copy_status::done)
      << "onto its own origin";
}

TEST_F(Copying, ACopyOntoALinkedSubcompartmentLeavesTheSharedShapeToTheOther) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& origin = add_box(c, vector_make(0, 0, 0), vector_make(5, 1, 1));
  CP_subcompartment_class& linked = CP_new_subcompartment(c, 2, true);
  CP_copy_or_link_subcompartment(origin, linked, false, true);
  ASSERT_EQ(linked.shape, origin.shape);

  CP_subcompartment_class& other = add_box(c, vector_make(0, 0, 0), vector_make(9, 1, 1));
  // The sign belongs to the subcompartment and not to its shape, so it shows that the copy carries
  // more than the geometry.
  other.sign = -1;
  EXPECT_EQ(CP_copy_or_link_subcompartment(other, linked, false, false).status, copy_status::done);
  EXPECT_EQ(x_fwd(linked), 9);
  EXPECT_EQ(linked.sign, -1);
  EXPECT_EQ(x_fwd(origin), 5) << "the shape it shared stays as it was";
  // The count falls from 2 to 1, because the linked subcompartment let go of the shared shape
  // before it took the new one.
  EXPECT_EQ(origin.shape->shared_space_count, 1);
}

TEST_F(Copying, RefusalsChangeNothingAndSayWhy) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& derived = add_box(c, vector_make(0, 0, 0), vector_make(5, 1, 1));
  derived.shape->shape_type = CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;
  CP_subcompartment_class& target = CP_new_subcompartment(c, 2, true);
  const copy_outcome linking = CP_copy_or_link_subcompartment(derived, target, false, true);
  EXPECT_EQ(linking.status, copy_status::derived_not_linked);
  EXPECT_EQ(linking.message, "Linking subcompartments is only intended for those of type \"With coordinates\".");

  // The subdivision's defaults convert by changing nothing.
  const copy_outcome copying = CP_copy_or_link_subcompartment(derived, target, false, false);
  EXPECT_EQ(copying.status, copy_status::converted);
  EXPECT_EQ(target.shape->shape_type, CP_subcompartment_shape_types::shapetype_derived_from_physical_planes);

  // It is held here and by no compartment, which is what the status origin_gone stands for.
  auto orphan = std::make_unique<CP_subcompartment_class>();
  orphan->shape = CP_make_default_shape();
  const auto before = target.shape;
  EXPECT_EQ(CP_copy_or_link_subcompartment(*orphan, target, false, true).status, copy_status::origin_gone);
  EXPECT_EQ(target.shape, before);
}

// An empty compartment leaves the selection null, a single subcompartment is taken unasked, and
// from two on the user picks.
TEST_F(Copying, TheChooserAsksOnlyWhenThereIsAChoice) {
  scripted_user user;
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class* selected = nullptr;
  CP_choose_subcompartment(c, selected);
  EXPECT_EQ(selected, nullptr);
  CP_subcompartment_class& only = CP_new_subcompartment(c, 1, true);
  CP_choose_subcompartment(c, selected);
  EXPECT_EQ(selected, &only);
  for (int i = 0; i < 250; ++i) CP_new_subcompartment(c, 2, true);
  user.picks.push_back(249);
  CP_choose_subcompartment(c, selected);
  // Picks count from 0 and subcompartments from 1, so pick 249 is subcompartment 250 of the 251.
  EXPECT_EQ(selected, CP_subcompartment(&c, 250));
  // One question in all, so the two earlier calls asked nothing.
  ASSERT_EQ(user.choices.size(), 1U);
  EXPECT_EQ(user.choices[0].lines.size(), 251U);
}

using PlaneNames = LayoutModel;

TEST_F(PlaneNames, NewPlanesGoAmongTheUserPlanesWithUniqueNames) {
  RV_reference_plane_class& first = RV_new_reference_plane(0, -1, 2);
  EXPECT_EQ(first.ID, 2);
  EXPECT_EQ(first.equation.normal, vector_make(0, 0, 1, 0));
  EXPECT_EQ(first.equation.distance.reference, principal_reference(2));
  // Place 100 lies past the end, so the plane is put after the last user plane, at place 2.
  RV_reference_plane_class& second = RV_new_reference_plane(100, -1, 0);
  EXPECT_EQ(RV_reference_plane(2), &second);
  // Withdrawing does not delete the plane: it leaves the count of user planes and moves behind
  // them, from place 1 to place 2.
  EXPECT_TRUE(RV_withdraw_reference_plane(1));
  EXPECT_EQ(RV_number_of_user_reference_planes(), 1);
  EXPECT_EQ(RV_reference_plane(2), &first);
  // The withdrawn plane keeps its ID 2, so the new plane gets 4 although it is only the second
  // user plane.
  EXPECT_EQ(RV_new_reference_plane(100, -1, 1).ID, 4);
  EXPECT_EQ(RV_reference_plane(2)->ID, 4) << "before the withdrawn plane";

  std::vector<std::string> reports;
  const plane_error_report report = [&](const std::string& message, bool) { reports.push_back(message); };
  EXPECT_TRUE(RV_set_reference_plane_name(second, "Deck 1", report));
  // Names are compared without regard to case and spaces, so "deck1" is taken as a duplicate of
  // "Deck 1".
  EXPECT_FALSE(RV_set_reference_plane_name(*RV_reference_plane(2), "deck1", report));
  EXPECT_TRUE(RV_set_reference_plane_name(*RV_reference_plane(2), std::string(50, 'x'), report));
  EXPECT_FALSE(RV_set_reference_plane_name(*RV_reference_plane(2), std::string(51, 'x'), report));
  // One report for each refusal: the duplicate, and the name of 51 characters where 50 still
  // passed.
  EXPECT_EQ(reports.size(), 2U);

  EXPECT_EQ(RV_plane_kind_name(2, 1, false), "Deck");
  EXPECT_EQ(RV_plane_kind_name(2, 2, false), "Horizontal plane");
  // The last argument true gives the name with a small first letter, for use inside a sentence.
  EXPECT_EQ(RV_plane_kind_name(3, 2, true), "angled plane");
  EXPECT_EQ(RV_plane_kind_name(0, 2, false), "Transverse plane");
  EXPECT_EQ(RV_plane_kind_name(1, 1, true), "longitudinal bulkhead");
  EXPECT_EQ(RV_compare_names("abc", "ABD"), -1);
  EXPECT_EQ(RV_compare_names("Abc", "aBC"), 0);
  EXPECT_EQ(RV_compare_names("b", "A"), 1);
}

TEST_F(PlaneNames, AValueIsDescribedByThePlaneItIsMeasuredFrom) {
  RV_reference_plane_class& bulkhead = RV_new_reference_plane(1, -1, 0);
  bulkhead.abbreviation = "B";
  bulkhead.name = "Bulkhead 3";
  RV_extended_real_type e;
  e.reference = bulkhead.ID;
  RV_set_value(e, -1.25);
  const extended_real_description described = RV_describe_extended_real(e);
  // The abbreviation is followed by the signed distance in three decimals, so -1.25 from "B" reads
  // "B-1.250".
  EXPECT_EQ(described.compact, "B-1.250");
  EXPECT_EQ(described.long_text, "-1.250 m. from ref.plane Bulkhead 3");
  RV_extended_real_type absolute;
  EXPECT_TRUE(RV_describe_extended_real(absolute).compact.empty());
  // No plane has ID 99. The description then shows a question mark instead of failing.
  e.reference = 99;
  EXPECT_EQ(RV_describe_extended_real(e).compact, "?");
}

}  // namespace
}  // namespace sombrelk
