#pragma once

// The faces of the splitting nodes that must be clipped to know their lines, kept by the planes that cut them out:
// those that a quick clip cannot tell to stay open through all their ancestors (`compute_face`). A regeneration of the
// subdivision makes most of its faces again from the same planes in the same order, and clipping a face by each of
// its ancestors is most of its cost. A face is known by its node's plane and the plane and side of every ancestor up to
// the root, bit for bit, so that a face taken from here is the one that clipping would give. The ancestors are kept
// once for all the faces below them: a path of ancestors is a number, made of its first step and the number of the path
// above it. A face keeps its polygon and how many ancestors its clipping went through, from which its lines are made
// again without clipping. What two regenerations in a row did not use goes.

#include <array>
#include <cstdint>
#include <optional>

#include "base/containers/flat_table.hpp"
#include "geom/polygon.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// What a node's face is made from: the bits of its plane, and the path of its ancestors' planes and its sides of them.
struct BSP_face_key_type {
  std::array<std::uint64_t, 4> plane{};
  std::int64_t path = 0;  ///< 0: the root's, which has no ancestors

  bool operator==(const BSP_face_key_type&) const = default;
};

/// The numbers of the paths from the root to nodes whose keys were made: a node below them is numbered from the
/// nearest. Good for one pass over a tree whose nodes above them keep their planes and places meanwhile. A pass keys
/// every node that a plane splits anew, and a node-based map of them took most of the time of a split.
struct BSP_node_address_place {
  std::uint64_t operator()(const BSP_node_type* node) const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) * flat_table_spreading_factor;
  }
};
/// A node's path and its level, the number of its ancestors: walking up to the root for the level of each new node
/// took longer than the rest of its key. No path is 0, so no known node is `BSP_known_path{}`.
struct BSP_known_path {
  std::int64_t path = 0;
  std::int32_t level = 0;

  bool operator==(const BSP_known_path&) const = default;
};
using BSP_known_paths = flat_table<const BSP_node_type*, BSP_known_path, BSP_node_address_place>;

BSP_face_key_type BSP_face_key(const BSP_node_type& node, const vector_type0& plane, BSP_known_paths& known);

/// `BSP_node_level` of the node, counted up to the nearest node above whose level is known.
std::int32_t BSP_known_level(const BSP_node_type& node, const BSP_known_paths& known);

/// Fetches ahead what the key of a node put in the leaf's place first reads: the number of the path to its parent.
inline void BSP_prefetch_face_key_at(const BSP_node_type& leaf, const BSP_known_paths& known) {
  if (leaf.parent) known.prefetch(leaf.parent);
}

/// Gives the node the face polygon kept for the key, and answers how many ancestors its clipping went through; none
/// when none is kept, and the node is left as it was.
std::optional<std::int32_t> BSP_recall_face(BSP_node_type& node, const BSP_face_key_type& key);

/// Keeps the node's face polygon for the key, shared with the node, made by clipping with its first `ancestors`
/// ancestors.
void BSP_remember_face(const BSP_node_type& node, const BSP_face_key_type& key, std::int32_t ancestors);

/// A regeneration begins: the faces that the one before did not use go, with the paths that only they had.
void BSP_age_remembered_faces();

/// How many faces and paths are kept, for the tests.
struct BSP_face_memory_count {
  std::size_t faces = 0;
  std::size_t paths = 0;
};
BSP_face_memory_count BSP_remembered_faces();

}  // namespace sombrelk
