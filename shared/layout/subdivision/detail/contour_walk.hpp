#pragma once

// The walk of the subdivision for one plane: the traces that the plane leaves on the faces of the splitting nodes, and
// its sections with the leaves' solids, in the order of one walk of the tree.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geom/vector.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Points closer than this (squared, m²) are one.
inline constexpr double coinciding_squared = 1e-8;

/// The plane with a unit normal.
inline vector_type0 unit_plane(const vector_type0& plane) {
  const double length = vector_length(vector_make(plane.x, plane.y, plane.z, 0));
  return vector_make(plane.x / length, plane.y / length, plane.z / length, plane.w / length);
}

inline double dot3(const vector_type0& a, const vector_type0& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// Appends to the plane's records, traces and sections what a walk of the tree from `root` finds for the plane of that
/// equation; the pieces of the walk run on the worker pool.
void walk_tree_for_traces(FV_physical_plane_class& plane, BSP_node_type* root, const vector_type0& equation);

/// What one plane's walk of the tree found, its traces' ends numbered from 1 in `ends`.
struct plane_walk {
  std::vector<std::unique_ptr<intersection_vertex_type>> ends;
  std::vector<intersection_connection_type> traces;
  std::vector<intersection_solid_type> sections;
};

/// The walks of the tree from `root` for each of the planes at its equation, as `walk_tree_for_traces` finds them; the
/// pieces of all of them go side by side on the worker pool, so that the walk of a large plane does not run alone.
/// Nothing for a plane whose equation has no normal. The planes are only read.
std::vector<plane_walk> walk_tree_for_planes(const std::vector<FV_physical_plane_class*>& planes, BSP_node_type* root);

/// Appends what the walk found to the plane's records, traces and sections.
void give_walk(FV_physical_plane_class& plane, plane_walk&& walk);

struct walk_ahead_state;

/// A plane's walk of the tree made before another plane goes in, which splits none but leaves that its own walk
/// sectioned: the walk stops at each of those leaves and notes where it stood, and walks on from there once the other
/// plane is in. Nothing else of the tree changes meanwhile, so what it gives then is what a walk of the grown tree
/// gives, to the bit and in the same order.
class walk_ahead {
 public:
  /// For the plane at `equation`, whose normal has a length, in the tree from `root`, which is no leaf, before the
  /// leaves of `sections` are split. Reads the tree's bounds and the plane here, on the calling thread.
  walk_ahead(FV_physical_plane_class& plane, BSP_node_type* root, const vector_type0& equation,
             const std::vector<intersection_solid_type>& sections);
  walk_ahead(walk_ahead&&) noexcept;
  walk_ahead& operator=(walk_ahead&&) noexcept;
  ~walk_ahead();

  /// The walk as far as the leaves that are to be split goes in pieces, which may be walked side by side and beside
  /// other readers of the tree, each once: they read the tree and write nothing of it.
  std::size_t pieces() const;
  void walk_piece(std::size_t piece);
  /// The rest of the walk, from each leaf that was to be split, once the other plane is in and the bounds in use
  /// know its new nodes; then what the whole walk found.
  plane_walk finish();

  const FV_physical_plane_class& plane() const;
  const BSP_node_type* root() const;

 private:
  std::unique_ptr<walk_ahead_state> state_;
};

/// The planes at their equations with unit normals, as their walks take them.
std::vector<vector_type0> unit_planes_of(const std::vector<FV_physical_plane_class*>& planes);

}  // namespace sombrelk
