// A layout saved to its file and opened again gives every space back to the compartment that owned it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "layout/compartments/detail/extents.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

/// The name of each leaf's compartment ("" for none) in the order of the tree, and the volume (m³) that each
/// compartment owns.
struct leaf_owners {
  std::vector<std::string> leaves;
  std::map<std::string, double> volumes;
};

leaf_owners owners_of_leaves() {
  std::map<const CP_subcompartment_class*, std::string> names;
  CP_for_each_compartment([&names](CP_compartment_class& compartment) {
    CP_for_each_subcompartment(
        compartment, [&](CP_subcompartment_class& subcompartment) { names[&subcompartment] = compartment.name; });
  });
  leaf_owners found;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (!node.is_leaf()) return;
    const std::string name = node.owner ? names.at(node.owner) : "";
    found.leaves.push_back(name);
    found.volumes[name] += node.space_solid.solid ? solid_volume(node.space_solid.solid.get()) : 0;
  });
  return found;
}

class LayoutReopening : public SubdivisionModel {
 protected:
  /// Saves the layout, takes it away and opens it again.
  static void save_and_open() {
    ASSERT_TRUE(write_layout_file(false).written);
    clear_layout();
    ASSERT_EQ(open_layout_project({}), layout_read_status::read);
  }
};

// Spaces a few millimetres thin against the sides of the ship's box, aft, at the side and under the top: each
// one's identification point lies in it, and opening the layout again gives the same box and the same owners.
TEST_F(LayoutReopening, ThinSpacesAgainstTheShipsBoxTellTheirOwnPointsAndWidenNothing) {
  temporary_folder folder;
  scoped_project project{folder / "ship"};
  launch(box_frames(100, 10, 10));
  start_layout();
  for (const vector_type0& plane : {vector_make(1, 0, 0, -0.002), vector_make(0, 1, 0, -9.996),
                                    vector_make(0, 0, 1, -9.997), vector_make(1, 0, 0, -50)}) {
    insert_layout_plane(plane);
  }
  CP_for_each_subcompartment_of_all([](CP_subcompartment_class& s) {
    vector_type0 point;
    ASSERT_TRUE(RV_point_of_3_planes(s.shape->identification_point, point));
    const BSP_node_type* leaf = BSP_descend_to_leaf(BSP_tree_root.get(), point);
    EXPECT_EQ(leaf->owner, &s) << point.x << " " << point.y << " " << point.z;
  });
  const leaf_owners saved = owners_of_leaves();
  const ship_extent_box box = ship_extents;

  save_and_open();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(ship_extents.minimum[axis], box.minimum[axis]) << axis;
    EXPECT_EQ(ship_extents.maximum[axis], box.maximum[axis]) << axis;
  }
  const leaf_owners opened = owners_of_leaves();
  EXPECT_EQ(opened.leaves, saved.leaves);
  EXPECT_EQ(opened.volumes, saved.volumes);
}

// Sixty planes of the benchmark's first list in the Wigley hull leave two thin spaces against the ship's side, thinner
// than the margin that an identification point of any other shape keeps from the ship's box: a point kept at that
// margin would lie in the neighbouring space, which on opening would go to the thin one's compartment and the thin one
// to none; and the box, widened by a point so near its side, would give other leaves.
TEST_F(LayoutReopening, EverySpaceKeepsItsCompartmentAndEveryCompartmentItsVolume) {
  temporary_folder folder;
  scoped_project project{folder / "ship"};
  launch(wigley::polyline_frames());
  start_layout();
  for (const vector_type0& plane : layout_planes(60)) insert_layout_plane(plane);
  const leaf_owners saved = owners_of_leaves();
  save_and_open();
  const leaf_owners opened = owners_of_leaves();

  ASSERT_EQ(opened.leaves.size(), saved.leaves.size());
  for (std::size_t i = 0; i < saved.leaves.size(); ++i) EXPECT_EQ(opened.leaves[i], saved.leaves[i]) << "leaf " << i;
  // The same leaves come back from the same planes, so each compartment's volume comes back to the bit.
  EXPECT_EQ(opened.volumes, saved.volumes);
}

}  // namespace
}  // namespace sombrelk
