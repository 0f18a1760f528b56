/*
 * Turns directed pieces between numbered nodes into closed contours by walking from exit to exit
 * and removing the pieces it walks. Nodes come first, then pieces, then the contours, whose
 * extraction leaves the nodes without exits.
 */
#include "brep/cuts/detail/contours.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sombrelk {

// Equal points are not merged; pieces meet only where they share an index.
int32_t contour_graph::add_node(const vector_type0& point) {
  nodes_.push_back({vector_make(point.x, point.y, point.z)});
  return static_cast<int32_t>(nodes_.size()) - 1;
}

void contour_graph::add_piece(int32_t from, int32_t to) {
  if (from != to && !remove_piece(to, from)) nodes_[from].exits.push_back(to);
}

doorsnedes_type contour_graph::take_contours(const vector_type0& normal) {
  doorsnedes_type contours;
  for (int32_t start = 0; start < std::ssize(nodes_); ++start)
    while (!nodes_[start].exits.empty())
      if (een_doorsnede_type contour = take_contour(start, vector_normalise(normal)); !contour.empty())
        contours.push_back(std::move(contour));
  return contours;
}

// Needs at least one exit. The unit normal gives both atan2 arguments one scale: arriving along +x
// with normal +z, an exit towards +y scores 90 degrees and beats one towards -y at -90.
int32_t contour_graph::leftmost_exit(int32_t before, int32_t node, const vector_type0& normal) const {
  const std::vector<int32_t>& exits = nodes_[node].exits;
  if (exits.size() == 1) return exits.front();
  const vector_type0 arrival = vector_subtract(point(node), point(before));
  return std::ranges::max(exits, {}, [&](int32_t exit) {
    const vector_type0 departure = vector_subtract(point(exit), point(node));
    return std::atan2(vector_dot_product(vector_cross_product(arrival, departure), normal),
                      vector_dot_product(arrival, departure));
  });
}

bool contour_graph::remove_piece(int32_t from, int32_t to) {
  std::vector<int32_t>& exits = nodes_[from].exits;
  const auto exit = std::ranges::find(exits, to);
  if (exit == exits.end()) return false;
  exits.erase(exit);
  return true;
}

/// Empty when the pieces do not close. The first stays in the graph until the way leads into it again, since the
/// contour may pass its start more than once.
een_doorsnede_type contour_graph::take_contour(int32_t start, const vector_type0& normal) {
  const int32_t second = nodes_[start].exits.front();
  een_doorsnede_type contour{point(start)};
  for (int32_t before = start, node = second;;) {
    if (nodes_[node].exits.empty()) {
      contour.clear();
      break;
    }
    contour.push_back(point(node));
    const int32_t onward = leftmost_exit(before, node, normal);
    // Pieces 0-1, 1-2, 2-0 give points 0, 1, 2, 0 and stop here, as node 0 leads to 1 again.
    if (node == start && onward == second) break;
    remove_piece(node, onward);
    before = std::exchange(node, onward);
  }
  // Also done after a dead end, so that the caller's loop over the exits ends.
  remove_piece(start, second);
  return contour;
}

}  // namespace sombrelk
