#include "layout/subdivision/detail/planes_reaching.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/threads/parallel_for.hpp"
#include "geom/plane.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"

namespace sombrelk {

namespace {

/// A cell lies off a plane by more than this (m) when the plane's traces cannot reach into it.
constexpr double off_plane = 1e-6;

/// The sides of a plane on which points lie, until one lies within `off_plane` of it.
struct plane_sides {
  vector_type0 unit;
  bool positive = false;
  bool negative = false;
  bool near = false;

  void add(const vector_type0& point) {
    const double d = plane_value(unit, point);
    if (!(std::abs(d) > off_plane)) {
      near = true;
    } else {
      (d > 0 ? positive : negative) = true;
    }
  }
  bool near_or_across() const { return near || (positive && negative); }
};

/// Whether the points lie within `off_plane` of the plane or on both sides of it.
template <typename Points, typename Point>
bool near_or_across(const vector_type0& unit, const Points& points, Point point_of) {
  plane_sides sides{unit};
  for (const auto& p : points) {
    sides.add(point_of(p));
    if (sides.near) return true;
  }
  return sides.near_or_across();
}

/// The same for the vertices of the node's cell, whole or packed.
bool cell_near_or_across(const vector_type0& unit, const BSP_node_type& node) {
  plane_sides sides{unit};
  BSP_for_each_cell_point(node, [&sides](const vector_type0& p) {
    if (!sides.near) sides.add(p);
  });
  return sides.near_or_across();
}

/// Whether a tidy of the plane could see one of the new nodes: the plane had a section in a leaf that they split, or
/// it reaches into the cell or the face of one of them.
bool reached(FV_physical_plane_class& plane, const BSP_new_nodes& made,
             const std::vector<const BSP_node_type*>& split) {
  for (const intersection_solid_type& section : plane.leaf_sections) {
    if (std::binary_search(split.begin(), split.end(), section.leaf)) return true;
  }
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  if (!(vector_length(equation) > 0)) return true;
  const vector_type0 unit = unit_plane(equation);
  for (std::size_t i = 0; i < made.nodes.size(); ++i) {
    if (made.far_from(i, unit)) continue;
    const BSP_node_type* node = made.nodes[i];
    if (cell_near_or_across(unit, *node)) return true;
    if (near_or_across(unit, node->face_vertices, [](const grens_vertex_type& v) { return v.ship_point; })) {
      return true;
    }
  }
  return false;
}

}  // namespace

BSP_new_nodes::BSP_new_nodes(std::vector<BSP_node_type*> made) : nodes(std::move(made)), boxes(nodes.size()) {
  // A box takes a fraction of a microsecond, less than handing out an index: the workers take them in runs.
  constexpr std::size_t run = 64;
  parallel_for((nodes.size() + run - 1) / run, [this](std::size_t r) {
    for (std::size_t i = r * run; i < std::min(nodes.size(), (r + 1) * run); ++i) {
      BSP_for_each_cell_point(*nodes[i], [this, i](const vector_type0& p) { boxes[i].include(p); });
      for (const grens_vertex_type& corner : nodes[i]->face_vertices) boxes[i].include(corner.ship_point);
    }
  });
}

bool BSP_new_nodes::far_from(std::size_t i, const vector_type0& unit) const {
  // A margin that rounding cannot cross.
  constexpr double margin = 1e-7;
  return boxes[i].lies_off(unit, off_plane + margin);
}

std::vector<FV_physical_plane_class*> BSP_planes_reaching(const std::vector<FV_physical_plane_class*>& planes,
                                                          const BSP_new_nodes& made,
                                                          const std::vector<const BSP_node_type*>& split) {
  // The workers read the planes' equations, which are resolved here first.
  for (FV_physical_plane_class* plane : planes) FV_absolute_plane_equation(*plane);
  std::vector<char> reaches(planes.size());
  parallel_for(planes.size(), [&](std::size_t i) { reaches[i] = reached(*planes[i], made, split) ? 1 : 0; });
  std::vector<FV_physical_plane_class*> reaching;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    if (reaches[i]) reaching.push_back(planes[i]);
  }
  return reaching;
}

std::vector<FV_physical_plane_class*> BSP_planes_reaching(const FV_plane_list& planes, const BSP_new_nodes& made,
                                                          const std::vector<const BSP_node_type*>& split) {
  std::vector<FV_physical_plane_class*> listed;
  listed.reserve(planes.size());
  for (const auto& plane : planes) listed.push_back(plane.get());
  return BSP_planes_reaching(listed, made, split);
}

std::vector<FV_physical_plane_class*> BSP_planes_reaching(std::vector<BSP_node_type*> nodes,
                                                          const FV_plane_list& planes) {
  return BSP_planes_reaching(planes, BSP_new_nodes(std::move(nodes)), {});
}

}  // namespace sombrelk
