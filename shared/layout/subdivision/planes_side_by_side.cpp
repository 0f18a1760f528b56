#include "layout/subdivision/detail/planes_side_by_side.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "base/threads/parallel_for.hpp"
#include "geom/plane.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"

namespace sombrelk {

namespace {

/// The work on the planes `apart` of `planes`, in their order, each making the faces of its own nodes before it, in
/// one loop with the making of the other faces below `root`, which fills the workers that the first leave. The planes
/// lie on no others, and so share no node; should two list one, the faces are all made first.
void run_beside_faces(const std::vector<FV_physical_plane_class*>& planes, const std::vector<std::size_t>& apart,
                      const std::function<void(std::size_t)>& run, BSP_node_type* root) {
  std::unordered_map<const BSP_node_type*, std::size_t> own;
  for (const std::size_t i : apart) {
    for (const BSP_node_type* node : planes[i]->leaf_nodes) {
      if (own.emplace(node, i).first->second == i) continue;
      BSP_face_contours_side_by_side(root);
      parallel_for(apart.size(), [&](std::size_t k) { run(apart[k]); });
      return;
    }
  }
  BSP_face_contours_beside(
      root, apart.size(),
      [&](std::size_t k) {
        for (BSP_node_type* node : planes[apart[k]]->leaf_nodes) BSP_make_face_contour(*node);
        run(apart[k]);
      },
      [&own](const BSP_node_type& node) { return own.contains(&node); });
}

}  // namespace

void each_plane_side_by_side(const std::vector<FV_physical_plane_class*>& planes,
                             const std::function<void(FV_physical_plane_class&)>& work, BSP_node_type* faces_below) {
  std::vector<vector_type0> equations;
  for (const auto& plane : FV_physical_plane_list) equations.push_back(FV_absolute_plane_equation(*plane));
  const auto lies_on_another = [&equations](FV_physical_plane_class& plane) {
    const vector_type0 own = FV_absolute_plane_equation(plane);
    return std::count_if(equations.begin(), equations.end(),
                         [&own](const vector_type0& e) { return planes_coincide(e, own); }) > 1;
  };
  std::vector<std::size_t> apart;
  std::vector<std::size_t> together;
  for (std::size_t i = 0; i < planes.size(); ++i) (lies_on_another(*planes[i]) ? together : apart).push_back(i);
  std::vector<std::optional<std::int32_t>> gave_up(planes.size());
  const auto run = [&](std::size_t i) {
    try {
      work(*planes[i]);
    } catch (const contour_search_abandoned& abandoned) {
      gave_up[i] = abandoned.plane_ID;
    }
  };
  // A check's searches grow with its graph and with the vertices of its contour.
  const auto size_of = [&planes](std::size_t i) {
    return planes[i]->ve_graph.edges.size() * (planes[i]->boundary_contour_vertices.size() + 1);
  };
  std::ranges::stable_sort(apart, std::ranges::greater{}, size_of);
  if (faces_below) {
    run_beside_faces(planes, apart, run, faces_below);
  } else {
    parallel_for(apart.size(), [&](std::size_t k) { run(apart[k]); });
  }
  for (const std::size_t i : together) run(i);
  for (const std::optional<std::int32_t>& ID : gave_up) {
    if (ID) throw contour_search_abandoned(*ID);
  }
}

}  // namespace sombrelk
