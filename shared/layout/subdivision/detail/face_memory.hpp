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

/// The levels of nodes, the number of their ancestors, noted in one pass over a tree whose nodes above them keep their
/// places meanwhile: walking up to the root for the level of each new node took longer than the rest of its split. A
/// pass notes every node that a plane splits anew. No node but the root has level 0, and the root is never noted, so
/// no noted node has the level that the table gives for one not in it.
struct BSP_node_address_place {
  std::uint64_t operator()(const BSP_node_type* node) const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) * flat_table_spreading_factor;
  }
};
using BSP_known_levels = flat_table<const BSP_node_type*, std::int32_t, BSP_node_address_place>;

/// The key of the node's face in `plane`, made from its ancestors as they are. Many threads may make keys at once.
BSP_face_key_type BSP_face_key(const BSP_node_type& node, const vector_type0& plane);

/// `BSP_node_level` of the node, counted up to the nearest node above whose level is noted; the nodes on the way are
/// noted.
std::int32_t BSP_known_level(const BSP_node_type& node, BSP_known_levels& known);

/// Fetches ahead what the level of a node put in the leaf's place first reads: the level of the leaf's parent.
inline void BSP_prefetch_level_at(const BSP_node_type& leaf, const BSP_known_levels& known) {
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
