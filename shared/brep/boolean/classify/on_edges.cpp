// Both ends of a stretch of the cut must put it in the same two faces, and several stretches along one line in the same
// order. So all is decided from what the two ends have in common: the half-planes round that line.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "brep/boolean/classify/detail/sector_trace.hpp"
#include "brep/boolean/classify/detail/sectors.hpp"
#include "brep/boolean/detail/chords.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"

namespace sombrelk {
namespace {

/// Radians: more than any corner, to sort a passage before or behind all others in its corner.
constexpr double beyond_corner = 10;

enum class half { before, after };

/// The sectors of one operand on the two sides of a direction: the same one twice, unless that is along an edge.
struct wedge {
  int before = 0;
  int after = 0;

  int operator[](half which) const { return which == half::before ? before : after; }
  bool has_edge() const { return before != after; }
  friend bool operator==(const wedge&, const wedge&) = default;
};

wedge wedge_of(const sector_table& table, const sector_pair_type& pair, operand own) {
  const int index = pair.sector[own];
  const sector_type& sector = table.sectors[own][index];
  return {pair.s1[own] == ON ? sector.previous : index, pair.s2[own] == ON ? sector.next : index};
}

/// A direction that the two surfaces have in common.
class meeting {
 public:
  meeting(const sector_table& table, const sector_pair_type& pair, const per_operand<wedge>& wedges)
      : table_(table), wedges_(wedges), axis_(common_direction(pair)) {}

  /// None if the surfaces only touch.
  std::optional<crossing> resolve_edge_pair(boolean_operatie_type op) const {
    const operand own = wedges_.b.has_edge() ? operand::B : operand::A;
    const int from = on_edge_class(own, half::before, op);
    const int to = on_edge_class(own, half::after, op);
    if (from == to) return {};
    const bool a_leaves = (from < to) == (own == operand::A);
    return crossing{passage_of(operand::A, a_leaves), passage_of(operand::B, !a_leaves)};
  }

  void trace(const sector_pair_type& pair, const std::optional<crossing>& found, boolean_operatie_type op) const {
    if (wedges_.a.has_edge() != wedges_.b.has_edge())
      return trace_single_edge(wedges_.a.has_edge() ? operand::A : operand::B, pair, found);
    const std::string heading = numbers_text(table_.index_of(pair.sector) + 1) + flags_text(pair.intersect);
    trace_line("recledge " + heading);
    if (!wedges_.a.has_edge()) return;
    trace_line("paar" + heading);
    trace_half_planes(op);
    trace_line("RESULT=" + flags_text(found.has_value()));
  }

 private:
  const sector_type& sector(operand own, half which) const { return table_.sectors[own][wedges_[own][which]]; }

  const sector_pair_type& pair_of(operand own, half own_half, half other_half) const {
    per_operand<int> indices;
    indices[own] = wedges_[own][own_half];
    indices[other_than(own)] = wedges_[other_than(own)][other_half];
    return table_.pair_of(indices);
  }

  vector_type0 common_direction(const sector_pair_type& pair) const {
    for (const operand own : {operand::A, operand::B})
      if (wedges_[own].has_edge()) return sector(own, half::before).ref2;
    const vector_type0 line =
        vector_cross_product(sector(operand::A, half::before).ref12, sector(operand::B, half::before).ref12);
    return vector_normalise(vector_scale(line, pair.s2.a));
  }

  /// Square to the axis, into the face.
  vector_type0 half_plane(operand own, half which) const {
    return vector_scale(vector_cross_product(sector(own, which).ref12, axis_), which == half::before ? 1 : -1);
  }

  /// The half-plane of the other operand on which this one lies, if any.
  std::optional<half> coinciding_half(operand own, half which) const {
    for (const half other : {half::before, half::after})
      if (pair_of(own, which, other).coplanar &&
          vector_dot_product(half_plane(own, which), half_plane(other_than(own), other)) > 0)
        return other;
    return {};
  }

  /// The angle of the material between an operand's two half-planes.
  double wedge_angle(operand own) const {
    return clockwise_angle(half_plane(own, half::before), half_plane(own, half::after), axis_);
  }

  /// The angle of a half-plane from the first of the other operand, going into its material.
  double half_plane_angle(operand own, half which) const {
    const operand other = other_than(own);
    if (const auto coinciding = coinciding_half(own, which)) return coinciding == half::before ? 0 : wedge_angle(other);
    return clockwise_angle(half_plane(other, half::before), half_plane(own, which), axis_);
  }

  /// `BELOW` for a half-plane inside the other operand, else `ABOVE`.
  int on_edge_class(operand own, half which, boolean_operatie_type op) const {
    const operand other = other_than(own);
    if (!wedges_[other].has_edge()) {
      const sector_pair_type& pair = pair_of(own, which, half::before);
      return which == half::before ? pair.s1[own] : pair.s2[own];
    }
    if (const auto coinciding = coinciding_half(own, which)) return boolean_reclass(op, own, coinciding == which);
    return half_plane_angle(own, which) < wedge_angle(other) ? BELOW : ABOVE;
  }

  /// Each half-plane with its angle from the first of B, whether it is A's, and whether it lies in the other operand.
  void trace_half_planes(boolean_operatie_type op) const {
    for (const operand own : {operand::A, operand::B}) {
      for (const half which : {half::before, half::after}) {
        const double angle = own == operand::A      ? half_plane_angle(own, which)
                             : which == half::after ? wedge_angle(own)
                                                    : 0;
        trace_line("hoek=" + format_fixed(angle, 10, 3) +
                   flags_text(own == operand::A, on_edge_class(own, which, op) == BELOW));
      }
    }
  }

  /// The two pairs that share an edge of `own`, and which of them has the crossing.
  void trace_single_edge(operand own, const sector_pair_type& pair, const std::optional<crossing>& found) const {
    const bool at_first_bound = pair.s1[own] == ON;
    per_operand<int> neighbour = pair.sector;
    neighbour[own] = wedges_[own][at_first_bound ? half::before : half::after];
    const auto crosses = [&](const per_operand<int>& sector) { return found && (*found)[own].sector == sector[own]; };
    trace_line(fmt::format("enkele edge{}{}{:4}{:4}", own == operand::A ? 'A' : 'B', at_first_bound ? 1 : 2,
                           table_.index_of(pair.sector) + 1, table_.index_of(neighbour) + 1) +
               flags_text(crosses(pair.sector), crosses(neighbour)));
  }

  passage passage_of(operand own, bool leaves) const {
    // The other curve goes the opposite way, and its half-plane within this operand tells how deep the passage lies.
    passage found{.leaves = leaves, .depth = half_plane_angle(other_than(own), leaves ? half::after : half::before)};
    const sector_type& before = sector(own, half::before);
    if (!wedges_[own].has_edge()) {
      found.sector = wedges_[own].before;
      found.angle = before.start_angle + std::atan2(vector_length(vector_cross_product(before.ref1, axis_)),
                                                    vector_dot_product(before.ref1, axis_));
      return found;
    }
    // A cut along an edge runs in the face of its `he1`.
    found.along = before.sector->edge;
    const bool in_first_face = before.sector == found.along->he1;
    found.sector = wedges_[own][in_first_face ? half::before : half::after];
    found.angle = in_first_face ? beyond_corner : -beyond_corner;
    return found;
  }

  const sector_table& table_;
  per_operand<wedge> wedges_;
  vector_type0 axis_;
};

}  // namespace

std::vector<crossing> reclassify_on_edges(const sector_table& table, boolean_operatie_type op) {
  trace_intersecting_pairs("prerecled", table);
  std::vector<crossing> crossings;
  std::vector<per_operand<wedge>> resolved_quadruples;
  for (const sector_pair_type& pair : table.pairs) {
    if (!pair.intersect) continue;
    const per_operand<wedge> wedges{wedge_of(table, pair, operand::A), wedge_of(table, pair, operand::B)};
    if (std::ranges::find(resolved_quadruples, wedges) != resolved_quadruples.end()) continue;
    resolved_quadruples.push_back(wedges);

    const meeting met(table, pair, wedges);
    const std::optional<crossing> found = met.resolve_edge_pair(op);
    if (found) crossings.push_back(*found);
    if (diagnostics_on()) met.trace(pair, found, op);
  }
  trace_line("postrecledges");
  return crossings;
}

}  // namespace sombrelk
