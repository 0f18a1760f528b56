#include "layout/subdivision/detail/walk_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/numbers/arithmetic.hpp"
#include "base/threads/parallel_for.hpp"
#include "brep/model/walks.hpp"
#include "geom/extent.hpp"

namespace sombrelk {

namespace {

/// The bounds that walks of the whole tree use now; set and cleared on the thread that starts the walks.
const tree_walk_bounds* walk_bounds_in_use = nullptr;

/// Whether the two have the same normal, bit for bit.
bool same_normal(const vector_type0& a, const vector_type0& b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z);
}

/// Whether a normal lies off every axis: then a box round points is loose about its planes.
bool slanted(const vector_type0& normal) {
  const int along = (normal.x != 0 ? 1 : 0) + (normal.y != 0 ? 1 : 0) + (normal.z != 0 ? 1 : 0);
  return along >= 2;
}

/// Of the slanted normals of the planes, at most `most` of them: those that the most planes have, the first met
/// first among equals.
std::vector<vector_type0> slants_among(const std::vector<vector_type0>& planes, std::size_t most) {
  std::vector<std::pair<vector_type0, std::size_t>> counted;
  for (const vector_type0& plane : planes) {
    if (!slanted(plane) || !std::isfinite(plane.w)) continue;
    const auto at = std::find_if(counted.begin(), counted.end(),
                                 [&plane](const auto& entry) { return same_normal(entry.first, plane); });
    if (at != counted.end()) {
      ++at->second;
    } else {
      counted.emplace_back(vector_make(plane.x, plane.y, plane.z, 0), 1);
    }
  }
  std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<vector_type0> kept;
  for (std::size_t s = 0; s < counted.size() && s < most; ++s) kept.push_back(counted[s].first);
  return kept;
}

/// The subtrees below this depth are put in pre-order side by side.
constexpr int subtree_depth = 10;
constexpr int no_depth_limit = std::numeric_limits<int>::max();

/// The nodes from `root` in pre-order, the positive subtree first, each with the place of its parent (-1 for the
/// root). A splitting node at `depth_limit` is listed without what lies below it, and its place goes to `cut_at`.
void preorder(const BSP_node_type* root, int depth_limit, std::vector<const BSP_node_type*>& nodes,
              std::vector<std::int32_t>& parents, std::vector<std::size_t>& cut_at) {
  struct pending_node {
    const BSP_node_type* node;
    std::int32_t parent;
    int depth;
  };
  std::vector<pending_node> pending{{root, -1, 0}};
  while (!pending.empty()) {
    const auto [node, parent, depth] = pending.back();
    pending.pop_back();
    const auto index = static_cast<std::int32_t>(nodes.size());
    nodes.push_back(node);
    parents.push_back(parent);
    if (node->is_leaf()) continue;
    if (depth >= depth_limit) {
      cut_at.push_back(nodes.size() - 1);
      continue;
    }
    if (node->negative_child) pending.push_back({node->negative_child.get(), index, depth + 1});
    if (node->positive_child) pending.push_back({node->positive_child.get(), index, depth + 1});
  }
}

}  // namespace

tree_walk_bounds::tree_walk_bounds(BSP_node_type* root, const std::vector<vector_type0>& walked) : root_(root) {
  if (!root || walk_bounds_in_use) return;
  slants_ = slants_among(walked, most_slants);
  // The nodes in pre-order, the positive subtree first, each with the place of its parent: the top of the tree on
  // this thread, the subtrees below it side by side, each put in its place after.
  std::vector<const BSP_node_type*> top;
  std::vector<std::int32_t> top_parents;
  std::vector<std::size_t> below;  ///< the places in `top` of the roots of the subtrees left for the workers
  preorder(root, subtree_depth, top, top_parents, below);
  std::vector<std::vector<const BSP_node_type*>> subtree_nodes(below.size());
  std::vector<std::vector<std::int32_t>> subtree_parents(below.size());
  parallel_for(below.size(), [&](std::size_t k) {
    std::vector<std::size_t> none;
    preorder(top[below[k]], no_depth_limit, subtree_nodes[k], subtree_parents[k], none);
  });
  std::vector<std::size_t> place(top.size() + 1);
  for (std::size_t i = 0, k = 0; i < top.size(); ++i) {
    place[i + 1] = place[i] + (k < below.size() && below[k] == i ? subtree_nodes[k++].size() : 1);
  }
  const std::size_t total = place.back();
  count_ = total;
  std::vector<const BSP_node_type*> nodes(total);
  std::vector<std::int32_t> parents(total);
  const auto place_of_parent = [&](std::size_t i) {
    return top_parents[i] < 0 ? -1 : static_cast<std::int32_t>(place[static_cast<std::size_t>(top_parents[i])]);
  };
  // The subtrees, which hold nearly every node, each into its own run side by side; the top between them here.
  parallel_for(below.size(), [&](std::size_t k) {
    const std::size_t i = below[k];
    const std::vector<const BSP_node_type*>& sub = subtree_nodes[k];
    const std::vector<std::int32_t>& up = subtree_parents[k];
    for (std::size_t j = 0; j < sub.size(); ++j) {
      nodes[place[i] + j] = sub[j];
      parents[place[i] + j] = j == 0 ? place_of_parent(i) : static_cast<std::int32_t>(place[i]) + up[j];
    }
  });
  for (std::size_t i = 0, k = 0; i < top.size(); ++i) {
    if (k < below.size() && below[k] == i) {
      ++k;
      continue;
    }
    nodes[place[i]] = top[i];
    parents[place[i]] = place_of_parent(i);
  }
  // Each node's own box and spans, from its leaf's solid or its face's corners, on the workers; then the subtrees',
  // leaves up: those below the top side by side, each within its own run of the pre-order, and the top after them.
  boxes_ = std::make_unique_for_overwrite<box[]>(total);
  spans_ = std::make_unique_for_overwrite<span[]>(total * slants_.size());
  constexpr std::size_t batch = 256;
  parallel_for((total + batch - 1) / batch,
               [&](std::size_t b) { bound_own(nodes, b * batch, std::min(total, (b + 1) * batch)); });
  parallel_for(below.size(), [&](std::size_t k) {
    const std::size_t from = place[below[k]];
    for (std::size_t i = place[below[k] + 1]; i-- > from + 1;) widen(static_cast<std::size_t>(parents[i]), i);
  });
  for (std::size_t i = top.size(); i-- > 1;) widen(static_cast<std::size_t>(parents[place[i]]), place[i]);
  walk_bounds_in_use = this;
}

template <class Points>
void tree_walk_bounds::bound_points(Points&& points, box& own, span* along) const {
  const std::size_t k = slants_.size();
  // Gathered in locals, which the products with the normals may keep in registers, and stored at the end.
  box near{{extent::unbounded, extent::unbounded, extent::unbounded},
           {-extent::unbounded, -extent::unbounded, -extent::unbounded},
           1};
  span products[most_slants];
  for (span& s : products) s = {extent::unbounded, -extent::unbounded};
  points([&](const vector_type0& p) {
    for (int axis = 0; axis < 3; ++axis) {
      near.low[axis] = std::min(near.low[axis], p[axis]);
      near.high[axis] = std::max(near.high[axis], p[axis]);
    }
    for (std::size_t s = 0; s < k; ++s) {
      const double product = vector_dot_product(slants_[s], p);
      products[s].least = std::min(products[s].least, product);
      products[s].greatest = std::max(products[s].greatest, product);
    }
  });
  own = near;
  std::copy(products, products + k, along);
}

void tree_walk_bounds::bound_node(const BSP_node_type& node, box& own, span* along) const {
  bound_points(
      [&node](const auto& include) {
        if (!node.is_leaf()) {
          for (const grens_vertex_type& corner : node.face_vertices) include(corner.ship_point);
        } else if (const solid_type* solid = node.space_solid.solid.get()) {
          for (const vertex_type* v : vertices_of(solid)) include(v->point);
        }
      },
      own, along);
}

void tree_walk_bounds::bound_cell(const BSP_node_type& node, box& own, span* along) const {
  bound_points([&node](const auto& include) { BSP_for_each_cell_point(node, include); }, own, along);
}

void tree_walk_bounds::bound_own(const std::vector<const BSP_node_type*>& nodes, std::size_t from, std::size_t to) {
  const std::size_t k = slants_.size();
  for (std::size_t i = from; i < to; ++i) bound_node(*nodes[i], boxes_[i], spans_.get() + i * k);
}

void tree_walk_bounds::note_new_nodes(const std::vector<BSP_node_type*>& nodes) {
  // A place for each node here; their bounds side by side, from their cells, which are packed and so read fast.
  const std::size_t first = added_boxes_.size();
  std::vector<const BSP_node_type*> noted;
  noted.reserve(nodes.size());
  for (BSP_node_type* node : nodes) {
    if (new_nodes_.contains(node)) continue;
    new_nodes_.insert(node);
    enter_new(node, count_ + first + noted.size());
    noted.push_back(node);
  }
  const std::size_t k = slants_.size();
  added_boxes_.resize(first + noted.size());
  added_spans_.resize((first + noted.size()) * k);
  constexpr std::size_t batch = 32;
  parallel_for((noted.size() + batch - 1) / batch, [&](std::size_t b) {
    for (std::size_t i = b * batch; i < std::min(noted.size(), (b + 1) * batch); ++i) {
      const std::size_t at = first + i;
      if (BSP_has_cell_solid(*noted[i])) {
        bound_cell(*noted[i], added_boxes_[at], added_spans_.data() + at * k);
      } else {
        // Nothing known of it: it reaches everywhere. Finite, so that no product of a normal with its corners is
        // undefined.
        constexpr double far = std::numeric_limits<double>::max();
        added_boxes_[at] = {{-far, -far, -far}, {far, far, far}, 1};
        for (std::size_t s = 0; s < k; ++s) added_spans_[at * k + s] = {-far, far};
      }
    }
  });
}

std::size_t tree_walk_bounds::place_of_new(const BSP_node_type* node) const {
  if (below_new_.empty()) return unbounded;
  const new_node_entry& entry = below_new_[slot_of(node)];
  return entry.node == node ? entry.place : unbounded;
}

std::size_t tree_walk_bounds::slot_of(const BSP_node_type* node) const {
  const std::size_t mask = below_new_.size() - 1;
  // The high bits of the product mix all of the address, which the low bits alone would not.
  const std::uint64_t mixed =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
  std::size_t slot = static_cast<std::size_t>(mixed ^ (mixed >> 32)) & mask;
  while (below_new_[slot].node && below_new_[slot].node != node) slot = (slot + 1) & mask;
  return slot;
}

void tree_walk_bounds::enter_new(const BSP_node_type* node, std::size_t place) {
  if (2 * (new_count_ + 1) > below_new_.size()) {
    std::vector<new_node_entry> entries = std::move(below_new_);
    below_new_.assign(std::max<std::size_t>(1024, 2 * entries.size()), {nullptr, 0});
    for (const new_node_entry& entry : entries) {
      if (entry.node) below_new_[slot_of(entry.node)] = entry;
    }
  }
  below_new_[slot_of(node)] = {node, place};
  ++new_count_;
}

void tree_walk_bounds::widen(std::size_t into, std::size_t index) {
  box& wider = boxes_[into];
  const box& own = boxes_[index];
  for (int axis = 0; axis < 3; ++axis) {
    wider.low[axis] = std::min(wider.low[axis], own.low[axis]);
    wider.high[axis] = std::max(wider.high[axis], own.high[axis]);
  }
  wider.size += own.size;
  const std::size_t k = slants_.size();
  for (std::size_t s = 0; s < k; ++s) {
    span& outer = spans_[into * k + s];
    const span& inner = spans_[index * k + s];
    outer.least = std::min(outer.least, inner.least);
    outer.greatest = std::max(outer.greatest, inner.greatest);
  }
}

tree_walk_bounds::tree_walk_bounds(BSP_node_type* root, const std::vector<vector_type0>& walked, growing_tree)
    : tree_walk_bounds(root, walked) {
  growing_ = true;
}

const tree_walk_bounds* tree_walk_bounds::in_use() { return walk_bounds_in_use; }

tree_walk_bounds::~tree_walk_bounds() {
  if (walk_bounds_in_use == this) walk_bounds_in_use = nullptr;
}

int tree_walk_bounds::slant_of(const vector_type0& unit) const {
  for (std::size_t s = 0; s < slants_.size(); ++s) {
    if (same_normal(slants_[s], unit)) return static_cast<int>(s);
  }
  return no_slant;
}

bool tree_walk_bounds::off_plane(std::size_t index, const vector_type0& unit, double distance, int slant) const {
  if (slant == no_slant) {
    // The least and the greatest value of the plane over the box are those at two of its corners. An empty box lies
    // off every plane.
    const box& reach = box_at(index);
    if (reach.low[0] > reach.high[0]) return true;
    double least = unit.w;
    double greatest = unit.w;
    for (int axis = 0; axis < 3; ++axis) {
      const double n = unit[axis];
      least += n * (n > 0 ? reach.low[axis] : reach.high[axis]);
      greatest += n * (n > 0 ? reach.high[axis] : reach.low[axis]);
    }
    return least > distance || greatest < -distance;
  }
  // The walk takes the value of the plane at a point as the product with its normal plus its constant, which grows
  // with the product: so these are the least and the greatest value that it finds at a point of the subtree. None
  // at all is off every plane.
  const span& along = spans_at(index)[slant];
  if (!(along.least <= along.greatest)) return true;
  return along.least + unit.w > distance || along.greatest + unit.w < -distance;
}

bool tree_walk_bounds::on_one_side(std::size_t index, const vector_type0& unit, double within, int slant) const {
  return off_plane(index, unit, -within, slant);
}

}  // namespace sombrelk
