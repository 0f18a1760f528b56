/*
 * Divides the surroundings of a contact point into flat sectors, in both operands, and decides
 * which sectors of A and B pass through each other. vv_build_sector_pairs makes a ring of sectors
 * for each place, pairs each sector of A with each of B, and records on which side of the other's
 * plane the two bounds lie. The two reclassify functions then work on that table and give a
 * definite side to what lies in the other's plane: one takes the coplanar pairs, the other the
 * intersecting ones.
 */
#include "brep/boolean/classify/detail/sectors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brep/boolean/classify/detail/sector_trace.hpp"
#include "brep/boolean/detail/chords.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

constexpr double full_turn = 2 * std::numbers::pi;
/// Radians: a wider corner is divided, so that the two bounds of a sector always span its plane.
constexpr double widest_sector = 0.45 * full_turn;
/// Radians: where the sectors within a face start, which should be no direction that a cut is likely to take.
constexpr double odd_angle = 1;

// Holds for a direction at right angles to the unit normal, as there is no term along the axis.
// With the normal along z, a quarter turn takes x to x × z, which is -y.
vector_type0 turned_clockwise(const vector_type0& direction, double angle, const vector_type0& normal) {
  return vector_add(vector_scale(direction, std::cos(angle)),
                    vector_scale(vector_cross_product(direction, normal), std::sin(angle)));
}

/// Appends a corner of `angle` radians, as one sector or several.
void append_corner(std::vector<sector_type>& sectors, const sector_type& corner, double angle,
                   const vector_type0& point) {
  const int first = static_cast<int>(sectors.size());
  // Rounding down and adding one keeps each part below the limit of 162 degrees. A corner of 270
  // degrees gives 1 + 1 = 2 sectors of 135, and a full turn 1 + 2 = 3 of 120.
  const int count = 1 + static_cast<int>(angle / widest_sector);
  // The copies start out with the bounds of the whole corner. The loop replaces only the inner
  // ones, so the first sector keeps the real start and the last one the real end.
  sectors.insert(sectors.end(), count, corner);
  sectors[first].corner = first;
  for (int i = 1; i < count; ++i) {
    sector_type& before = sectors[first + i - 1];
    sector_type& after = sectors[first + i];
    after.corner = first;
    after.start_angle = angle * i / count;
    before.ref2 = after.ref1 = turned_clockwise(corner.ref1, after.start_angle, corner.ref12);
    // An inner bound has no vertex at its far end; a point at unit distance takes that role.
    before.refp2 = after.refp1 = vector_add(point, after.ref1);
    before.ends_at_edge = after.starts_at_edge = false;
  }
}

void append_vertex(std::vector<sector_type>& sectors, const vertex_type* vertex) {
  for (halfedge_type* h : halfedges_around(vertex->halfedge)) {
    const sector_type corner{.sector = h,
                             .face = face_of(h),
                             .ref12 = face_equation(face_of(h)),
                             .ref1 = vector_normalise(vector_subtract(start_point(h->prev), vertex->point)),
                             .ref2 = vector_normalise(direction_of(h)),
                             .refp1 = start_point(h->prev),
                             .refp2 = end_point(h),
                             .starts_at_edge = true,
                             .ends_at_edge = true};
    append_corner(sectors, corner, clockwise_angle(corner.ref1, corner.ref2, corner.ref12), vertex->point);
  }
}

// The whole face is one corner of a full turn whose start and end coincide, which append_corner
// divides into three.
void append_face(std::vector<sector_type>& sectors, face_type* face, const vector_type0& point) {
  sector_type disc{.face = face, .ref12 = face_equation(face)};
  disc.ref1 = disc.ref2 = turned_clockwise(in_plane_unit_vectors(disc.ref12).u, odd_angle, disc.ref12);
  disc.refp1 = disc.refp2 = vector_add(point, disc.ref1);
  append_corner(sectors, disc, full_turn, point);
}

std::vector<sector_type> vv_get_neighbourhood(const std::vector<contact_place>& places, const vector_type0& point) {
  std::vector<sector_type> sectors;
  for (int place = 0; place < std::ssize(places); ++place) {
    const int first = static_cast<int>(sectors.size());
    if (places[place].vertex)
      append_vertex(sectors, places[place].vertex);
    else
      append_face(sectors, places[place].face, point);
    const int last = static_cast<int>(sectors.size()) - 1;
    // The ring closes within one place: sectors 4 to 6 get 6 as the previous of 4, and 4 as the
    // next of 6. This has to wait until the place is complete, since the last index is not known
    // earlier.
    for (int i = first; i <= last; ++i) {
      sectors[i].place = place;
      sectors[i].previous = i == first ? last : i - 1;
      sectors[i].next = i == last ? first : i + 1;
    }
  }
  return sectors;
}

/// Two planes share two opposite directions. In either, one of them rises through the other and that one descends.
bool sectors_overlap(const sector_pair_type& pair) {
  // A sector of less than half a turn with bounds on different sides holds just one of those
  // directions. If A goes from BELOW to ABOVE and B from ABOVE to BELOW, the differences have
  // opposite signs and both hold the same one. A sector that stays on one side gives 0, hence no
  // overlap.
  return !pair.coplanar && (pair.s2.a - pair.s1.a) * (pair.s2.b - pair.s1.b) < 0;
}

/// The side of a plane through `point` on which the bound of a sector lies.
int classify_point_for_pair(const vector_type0& normal, const vector_type0& point, const vector_type0& direction,
                            const vector_type0& far_end, bound_test test) {
  // With equal_reach the tolerance works as an angle, otherwise as a distance at the real far end.
  // A bound of 10 m that ends 1 mm off the plane gives 0.0001 in the first case and 0.001 in the
  // second.
  const vector_type0 offset = test == bound_test::equal_reach ? direction : vector_subtract(far_end, point);
  return compare_with_tolerance(vector_dot_product(normal, offset), 0, on_plane_tolerance);
}

void classify_pair(sector_pair_type& pair, const sector_table& table, const vector_type0& point, bound_test test) {
  for (const operand own : {operand::A, operand::B}) {
    const sector_type& sector = table.sectors[own][pair.sector[own]];
    const vector_type0& normal = table.sectors[other_than(own)][pair.sector[other_than(own)]].ref12;
    int& s1 = pair.s1[own] = classify_point_for_pair(normal, point, sector.ref1, sector.refp1, test);
    int& s2 = pair.s2[own] = classify_point_for_pair(normal, point, sector.ref2, sector.refp2, test);
    // This must come before the changes below, which would turn two inner bounds in the plane into
    // ABOVE and hide that the sector lies in it.
    pair.coplanar |= s1 == ON && s2 == ON;
    // Within a corner it is enough that just one of the two sectors gets the crossing.
    if (s1 == ON && !sector.starts_at_edge) s1 = ABOVE;
    // If a corner passes from BELOW to ABOVE exactly at an inner bound, the sector before it now
    // runs from BELOW to ABOVE and the one after it stays ABOVE, so the crossing is counted once.
    if (s2 == ON && !sector.ends_at_edge) s2 = ABOVE;
  }
  pair.intersect = sectors_overlap(pair);
}

void classify_pairs(sector_table& table, const vector_type0& point, bound_test test) {
  // A second pass needs new entries, because classify_pair can set coplanar but does not reset it.
  table.pairs.clear();
  for (int secta = 0; secta < std::ssize(table.sectors.a); ++secta)
    for (int sectb = 0; sectb < std::ssize(table.sectors.b); ++sectb)
      classify_pair(table.pairs.emplace_back(sector_pair_type{{secta, sectb}}), table, point, test);
}

void recompute_references(sector_type& sector, const vector_type0& point) {
  sector.ref1 = vector_normalise(vector_subtract(sector.refp1, point));
  sector.ref2 = vector_normalise(vector_subtract(sector.refp2, point));
}

// Only ends at edges are still ON here, as inner ones have become ABOVE. A start needs no case of
// its own: it moves as the end of the previous sector, which keeps the shared bound the same in
// both.
void snap_ends_to_planes(sector_table& table, const vector_type0& point) {
  for (const sector_pair_type& pair : table.pairs) {
    for (const operand own : {operand::A, operand::B}) {
      if (pair.s2[own] != ON) continue;
      sector_type& sector = table.sectors[own][pair.sector[own]];
      sector_type& next = table.sectors[own][sector.next];
      const vector_type0& normal = table.sectors[other_than(own)][pair.sector[other_than(own)]].ref12;
      // Measured from the present far end, which an earlier pair may have moved already. With
      // normal (0, 0, 1) and the point at the origin, (5, 0, 0.0001) becomes (5, 0, 0).
      const double height = vector_dot_product(normal, vector_subtract(sector.refp2, point));
      sector.refp2 = next.refp1 = vector_subtract(sector.refp2, vector_scale(normal, height));
    }
  }
  for (const operand own : {operand::A, operand::B})
    for (sector_type& sector : table.sectors[own]) recompute_references(sector, point);
}

/// Whether some sector at the place of `sector` looks exactly against `normal`.
bool opposite_face_at_vertex(const std::vector<sector_type>& sectors, const sector_type& sector,
                             const vector_type0& normal) {
  return std::ranges::any_of(sectors, [&](const sector_type& other) {
    return other.place == sector.place &&
           vector_length_squared(vector_add(other.ref12, normal)) < no_direction_tolerance;
  });
}

}  // namespace

sector_table vv_build_sector_pairs(const contact& contact, bound_test test) {
  sector_table table{
      {vv_get_neighbourhood(contact.places.a, contact.point), vv_get_neighbourhood(contact.places.b, contact.point)}};
  trace_sectors(table, contact.point);
  classify_pairs(table, contact.point, test);
  if (test == bound_test::snapped_ends) {
    // The first classification tells which ends to move. Moving them changes the directions, so
    // the sides are then determined anew.
    snap_ends_to_planes(table, contact.point);
    classify_pairs(table, contact.point, test);
  }
  return table;
}

void reclassify_on_sectors(sector_table& table, boolean_operatie_type op) {
  trace_all_pairs("pre sreclsec", table);
  for (sector_pair_type& pair : table.pairs) {
    if (!pair.coplanar) continue;
    const vector_type0& na = table.sectors.a[pair.sector.a].ref12;
    const vector_type0& nb = table.sectors.b[pair.sector.b].ref12;
    // Both bounds get the same side, so the sector lies wholly outside or inside the other
    // operand.
    for (const operand own : {operand::A, operand::B})
      pair.s1[own] = pair.s2[own] = boolean_reclass(op, own, vector_dot_product(na, nb) > 0);
    if (!diagnostics_on()) continue;
    trace_line("NA" + coordinates_text(na, 12, 4));
    trace_line("NB" + coordinates_text(nb, 12, 4));
    trace_line("nonopp" + numbers_text(pair.s1.a, pair.s1.b));
  }
  trace_all_pairs("postsreclsec", table);
}

void reclassify_edges_as_faces(sector_table& table, boolean_operatie_type op) {
  for (sector_pair_type& pair : table.pairs) {
    if (!pair.intersect) continue;
    for (const operand own : {operand::A, operand::B}) {
      const vector_type0& normal = table.sectors[other_than(own)][pair.sector[other_than(own)]].ref12;
      // An edge in the other's plane is treated like a face in it, of the same orientation unless
      // a sector at this place looks the opposite way.
      const bool same = !opposite_face_at_vertex(table.sectors[own], table.sectors[own][pair.sector[own]], normal);
      for (const auto& [bound, side] : {std::pair{1, &pair.s1[own]}, {2, &pair.s2[own]}}) {
        if (*side != ON) continue;
        *side = boolean_reclass(op, own, same);
        if (diagnostics_on())
          trace_line(
              fmt::format("s{}{} {:6}{:>6}{:6}", bound, own == operand::A ? 'a' : 'b', same ? 2 : 1, same, *side));
      }
    }
    // Replacing ON can only take a crossing away. A sector from BELOW to ON still crosses if ON
    // becomes ABOVE, but not if it becomes BELOW; this is why pairs without a crossing can be
    // skipped above.
    pair.intersect = sectors_overlap(pair);
  }
  trace_all_pairs("sectest2", table);
}

}  // namespace sombrelk
