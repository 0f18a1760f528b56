#pragma once

// The faces of the splitting nodes, kept by the planes that cut them out. A regeneration of the subdivision makes most
// of its faces again from the same planes in the same order, and clipping a face by each of its ancestors is most of
// its cost. A face is known by its node's plane and the plane and side of every ancestor up to the root, bit for bit,
// so that a face taken from here is the one that clipping would give. What two regenerations in a row did not use
// goes.

#include <cstdint>
#include <vector>

#include "geom/polygon.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// The numbers that a node's face is made from: its plane, then each ancestor's plane and the node's side of it.
std::vector<double> BSP_face_key(const BSP_node_type& node, const vector_type0& plane);

/// Gives the node the face and lines kept for the key; false when none is.
bool BSP_recall_face(BSP_node_type& node, const std::vector<double>& key);

/// Keeps the node's face and lines for the key.
void BSP_remember_face(const BSP_node_type& node, std::vector<double> key);

/// A regeneration begins: the faces that the one before did not use go.
void BSP_age_remembered_faces();

}  // namespace sombrelk
