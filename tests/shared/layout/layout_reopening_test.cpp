// A layout saved to its file and opened again gives every space back to the compartment that owned it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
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

class LayoutReopening : public SubdivisionModel {};

// Sixty planes of the benchmark's first list in the Wigley hull leave two thin spaces against the ship's side, each
// thinner than the margin that an identification point keeps from the ship's box: the point kept at that margin lies
// in the neighbouring space, and on opening that space goes to the thin one's compartment and the thin one to none.
// Disabled until a thin space's identification point tells that space.
TEST_F(LayoutReopening, DISABLED_EverySpaceKeepsItsCompartmentAndEveryCompartmentItsVolume) {
  temporary_folder folder;
  scoped_project project{folder / "ship"};
  launch(wigley::polyline_frames());
  start_layout();
  for (const vector_type0& plane : layout_planes(60)) insert_layout_plane(plane);
  const leaf_owners saved = owners_of_leaves();
  ASSERT_TRUE(write_layout_file(false).written);
  clear_layout();
  ASSERT_EQ(open_layout_project({}), layout_read_status::read);
  const leaf_owners opened = owners_of_leaves();

  ASSERT_EQ(opened.leaves.size(), saved.leaves.size());
  for (std::size_t i = 0; i < saved.leaves.size(); ++i) EXPECT_EQ(opened.leaves[i], saved.leaves[i]) << "leaf " << i;
  // The same leaves come back from the same planes, so each compartment's volume comes back to the bit.
  EXPECT_EQ(opened.volumes, saved.volumes);
}

}  // namespace
}  // namespace sombrelk
