#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

TEST_F(SubdivisionModel, OwnersTakeTheSignatureOfTheirLastLeafAndAnOwnerNotInTheLayoutIsLeftAlone) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  // Bulkheads and decks enough for a tree deeper than the part of it that one thread signs.
  for (double x = 5; x < 100; x += 7.5) insert_plane(vector_make(1, 0, 0, -x));
  for (double z = 2; z < 10; z += 2.5) insert_plane(vector_make(0, 0, 1, -z));
  std::vector<BSP_node_type*> owned;
  for (BSP_node_type* leaf : leaves()) {
    if (leaf->soort == BSP_soort_node::owned_leaf) owned.push_back(leaf);
  }
  ASSERT_GT(owned.size(), 40u);
  // The first owner owns a leaf far later in the walk too; a leaf's owner that no compartment holds keeps its own.
  CP_subcompartment_class& twice = *owned.front()->owner;
  BSP_give_leaf_to(*owned[owned.size() / 2], twice);
  CP_subcompartment_class unlisted;
  unlisted.leaf_signature = {1, 2, 3};
  BSP_give_leaf_to(*owned.back(), unlisted);

  BSP_assign_leaf_signatures(true, true);
  std::map<const CP_subcompartment_class*, BSP_leaf_signature> last;
  for (BSP_node_type* leaf : leaves()) {
    if (leaf->soort == BSP_soort_node::owned_leaf) last[leaf->owner] = leaf->leaf_signature;
  }
  EXPECT_EQ(last[&twice], owned[owned.size() / 2]->leaf_signature);
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
    if (!last.contains(&s)) return;
    EXPECT_EQ((BSP_leaf_signature{s.leaf_signature[1], s.leaf_signature[2], s.leaf_signature[3]}), last[&s])
        << s.shape->name;
  });
  EXPECT_EQ((BSP_leaf_signature{unlisted.leaf_signature[1], unlisted.leaf_signature[2], unlisted.leaf_signature[3]}),
            (BSP_leaf_signature{1, 2, 3}));
  owned.back()->owner = nullptr;
  owned.back()->soort = BSP_soort_node::free_leaf;
}

TEST_F(SubdivisionModel, TheSpacesOfManySubcompartmentsAreThoseFoundOneAfterTheOther) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  for (double x = 10; x < 100; x += 12) insert_plane(vector_make(1, 0, 0, -x));
  insert_plane(vector_make(0, 0, 1, -4));
  BSP_assign_leaf_signatures(true, true);
  std::vector<const CP_subcompartment_class*> asked;
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) { asked.push_back(&s); });
  ASSERT_GT(asked.size(), 10u);
  // One owns a second leaf, one owns none and is found by its signature, and one shares the other's shape.
  std::vector<BSP_node_type*> all = leaves();
  CP_subcompartment_class& twice = *const_cast<CP_subcompartment_class*>(asked[2]);
  for (BSP_node_type* leaf : all) {
    if (leaf->owner == asked[7]) BSP_give_leaf_to(*leaf, twice);
  }
  for (BSP_node_type* leaf : all) {
    if (leaf->owner == asked[5]) {
      leaf->owner = nullptr;
      leaf->soort = BSP_soort_node::free_leaf;
    }
  }
  CP_compartment_class& c = *CP_compartment(1);
  CP_new_subcompartment(c, 2, false).shape = CP_subcompartment(&c, 1)->shape;
  asked.push_back(CP_subcompartment(&c, 2));

  const BSP_leaf_lookup lookup;
  const std::vector<RV_solid_en_tijd_opslag_type*> together = BSP_functions().spaces_of_subcompartments(asked);
  ASSERT_EQ(together.size(), asked.size());
  for (std::size_t k = 0; k < asked.size(); ++k) {
    EXPECT_EQ(together[k], BSP_functions().space_of_subcompartment(*asked[k])) << k;
    EXPECT_NE(together[k], nullptr) << k;
  }
}

}  // namespace
}  // namespace sombrelk
