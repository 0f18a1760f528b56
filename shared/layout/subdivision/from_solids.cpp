/*
 * Turns a list of solids with owners into a binary tree of splitting planes. At each node every
 * plane face of the solids there is scored as a candidate, the best one splits the solids in two
 * lists, and each list goes down its own side. When the faces offer no plane that is not already
 * used above, the node becomes a leaf holding one solid. The position limits must be gathered from
 * all solids before the first split, since the scores are measured against them.
 */
#include "layout/subdivision/detail/from_solids.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "brep/cuts/split.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "geom/plane.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/build.hpp"

namespace sombrelk {

namespace {

/// A vertex farther than this from a plane (m) lies on its side; planes closer are the same.
constexpr double side_distance = 0.001;
/// A face whose normal is shorter (squared) has no plane.
constexpr double least_normal = 1e-30;
// Far below what a real candidate scores, so a best score still at this value means that no face
// offered a plane.
constexpr double no_candidate = -1e9;

/// Scores of a candidate plane.
constexpr double outermost_score = 10;
// Outweighs the outermost score: an outermost plane that cuts one other solid gets 10 - 30 = -20,
// less than a plane that cuts only its own solid.
constexpr double cut_other_penalty = 30;
constexpr double longitudinal_penalty = 0.05;
constexpr double angled_penalty = 1;
constexpr double transverse_penalty = 0.1;

// Gives the two opposite faces on one plane the same equation: a normal of (-1, 0, 0) has sum -1
// and is reversed to (1, 0, 0).
vector_type0 canonical(vector_type0 p) { return p.x + p.y + p.z < 0 ? plane_reversed(p) : p; }

// Indexed by plane orientation. The first three ranges start inverted, so that the first face of
// that orientation sets both ends.
struct position_limits {
  std::array<double, 4> smallest{1e10, 1e10, 1e10, 1.0};
  std::array<double, 4> largest{-1e10, -1e10, -1e10, 1.0};
};

struct vertex_count {
  int positive = 0;
  int negative = 0;
  bool cut() const { return positive > 0 && negative > 0; }
};

// Vertices within the side distance count for neither side, so a solid that merely touches the
// plane is not cut.
vertex_count count_sides(const solid_type* solid, const vector_type0& plane) {
  vertex_count count;
  for (const vertex_type* v : vertices_of(solid)) {
    const double d = Afstand_van_punt_tot_vlak(v->point, plane);
    if (d > side_distance) ++count.positive;
    if (d < -side_distance) ++count.negative;
  }
  return count;
}

// Keeps the recursion finite: a plane chosen once is not chosen again below, though the pieces
// still have faces on it.
bool equals_an_ancestor(BSP_node_type* parent, const vector_type0& plane) {
  for (BSP_node_type* up = parent; up; up = up->parent) {
    if (up->soort == BSP_soort_node::splitting_node && BSP_planes_equal(BSP_node_equation(*up), plane, side_distance)) {
      return true;
    }
  }
  return false;
}

struct builder {
  position_limits limits;
  const piece_choice& choose;

  // Higher is better. A plane that cuts its own solid with 2 vertices on one side and 6 on the
  // other adds 2/6 - 10, about -9.67, so an even cut loses least.
  double score(const std::vector<owned_piece>& solids, std::size_t own, const vector_type0& plane) const {
    const int kind = RV_plane_orientation(plane);
    double s = 0;
    const double position = -plane.w;
    if (position > limits.largest[static_cast<std::size_t>(kind)] - side_distance ||
        position < limits.smallest[static_cast<std::size_t>(kind)] + side_distance) {
      s += outermost_score;
    }
    for (std::size_t i = 0; i < solids.size(); ++i) {
      const vertex_count count = count_sides(solids[i].solid.get(), plane);
      if (!count.cut()) continue;
      if (i == own) {
        s += static_cast<double>(std::min(count.positive, count.negative)) / std::max(count.positive, count.negative) -
             outermost_score;
      } else {
        s -= cut_other_penalty;
      }
    }
    if (kind == 1) s -= longitudinal_penalty;
    if (kind == 3) s -= angled_penalty;
    if (std::abs(plane.x) > std::abs(plane.y) && std::abs(plane.x) > std::abs(plane.z)) s -= transverse_penalty;
    return s;
  }

  // Takes over the solids and returns the subtree for them; `parent` is only linked to, not owned.
  // An empty list gives an outside leaf.
  std::unique_ptr<BSP_node_type> split(int level, std::vector<owned_piece> solids, BSP_node_type* parent) const {
    auto node = std::make_unique<BSP_node_type>();
    node->parent = parent;
    node->soort = BSP_soort_node::outside_leaf;
    if (solids.empty()) return node;
    double best = no_candidate;
    vector_type0 chosen = vector_all_zero();
    for (std::size_t i = 0; i < solids.size(); ++i) {
      for (const face_type* face : faces_of(solids[i].solid.get())) {
        const vector_type0 equation = face_equation(face);
        if (vector_length_squared(vector_make(equation.x, equation.y, equation.z, 0)) <= least_normal) continue;
        const vector_type0 plane = canonical(equation);
        if (equals_an_ancestor(parent, plane)) continue;
        const double s = score(solids, i, plane);
        // Strictly greater, so among equal scores the first face in list order wins.
        if (s > best) {
          best = s;
          chosen = plane;
        }
      }
    }
    // Several solids may be left that no plane separates. The caller's choice picks one, an index
    // past the end meaning the last, and the others are dropped.
    if (best <= no_candidate) {
      const std::size_t pick = solids.size() > 1 ? std::min(choose(solids), solids.size() - 1) : 0;
      node->space_solid.solid = std::move(solids[pick].solid);
      node->space_solid.time = next_change_stamp();
      node->owner = solids[pick].owner;
      if (node->owner) node->soort = BSP_soort_node::owned_leaf;
      return node;
    }
    BSP_set_node_plane(*node, chosen);
    node->plane.stamp = next_change_stamp();
    std::vector<owned_piece> positive;
    std::vector<owned_piece> negative;
    const auto named = [level](owned_solid solid, bool on_positive) {
      if (solid)
        solid->name = std::string(on_positive ? "Bsp-Co pos" : "Bsp-Co neg") + ", level=" + std::to_string(level);
      return solid;
    };
    for (owned_piece& piece : solids) {
      const vertex_count count = count_sides(piece.solid.get(), chosen);
      if (count.cut()) {
        split_parts parts = split_solid_by_plane(piece.solid, chosen);
        if (parts.positive) positive.push_back({named(std::move(parts.positive), true), piece.owner});
        if (parts.negative) negative.push_back({named(std::move(parts.negative), false), piece.owner});
      } else {
        (count.positive > 0 ? positive : negative)
            .push_back({named(std::move(piece.solid), count.positive > 0), piece.owner});
      }
    }
    // Must be set before the recursion, because the search among the ancestors looks at splitting
    // nodes alone.
    node->soort = BSP_soort_node::splitting_node;
    node->owner = nullptr;
    node->positive_child = split(level + 1, std::move(positive), node.get());
    node->negative_child = split(level + 1, std::move(negative), node.get());
    return node;
  }
};

}  // namespace

void BSP_build_from_solids(std::vector<owned_piece> solids, std::unique_ptr<BSP_node_type>& root,
                           const piece_choice& choose) {
  FV_last_plane_ID = 0;
  BSP_node_type* free = BSP_make_world_box_tree(root);
  builder build{{}, choose};
  for (owned_piece& piece : solids) {
    check_coinciding_opposite_faces(piece.solid.get());
    for (const face_type* face : faces_of(piece.solid.get())) {
      const vector_type0 plane = canonical(face_equation(face));
      const auto kind = static_cast<std::size_t>(RV_plane_orientation(plane));
      build.limits.smallest[kind] = std::min(build.limits.smallest[kind], -plane.w);
      build.limits.largest[kind] = std::max(build.limits.largest[kind], -plane.w);
    }
  }
  BSP_node_type* parent = free->parent;
  std::unique_ptr<BSP_node_type> top = build.split(0, std::move(solids), parent);
  // With no solids, or a single leaf without owner, the whole space at the top is free rather than
  // outside.
  if (top->soort == BSP_soort_node::outside_leaf) top->soort = BSP_soort_node::free_leaf;
  parent->positive_child = std::move(top);
  BSP_split_recursive(root.get(), false, false);
}

}  // namespace sombrelk
