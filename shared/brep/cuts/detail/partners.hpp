#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// For each side of a null edge, the side of another that it is to be joined to.
using partner_table = std::unordered_map<const halfedge_type*, halfedge_type*>;

/// Pairs the sides of the null edges of a plane cut, by their order along the cut through each face. None when that
/// leaves one over, or gives joins that cross.
std::optional<partner_table> find_partners(const std::vector<edge_type*>& null_edges, const vector_type0& plane);

}  // namespace sombrelk
