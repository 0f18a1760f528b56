#include "brep/boolean/classify/sectors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brep/boolean/chords.hpp"
#include "brep/boolean/trace_text.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/diagnostics.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

constexpr double full_turn = 2 * std::numbers::pi;
/// Radians: a wider corner is divided, so that the two bounds of a sector always span its plane.
constexpr double widest_sector = 0.45 * full_turn;
/// Radians: where the sectors within a face start, which should be no direction that a cut is likely to take.
constexpr double odd_angle = 1;

vector_type0 turned_clockwise(const vector_type0& direction, double angle, const vector_type0& normal) {
  return vector_add(vector_scale(direction, std::cos(angle)),
                    vector_scale(vector_cross_product(direction, normal), std::sin(angle)));
}

/// Appends a corner of `angle` radians, as one sector or several.
void append_corner(std::vector<sector_type>& sectors, const sector_type& corner, double angle,
                   const vector_type0& point) {
  const int first = static_cast<int>(sectors.size());
  const int count = 1 + static_cast<int>(angle / widest_sector);
  sectors.insert(sectors.end(), count, corner);
  sectors[first].corner = first;
  for (int i = 1; i < count; ++i) {
    sector_type& before = sectors[first + i - 1];
    sector_type& after = sectors[first + i];
    after.corner = first;
    after.start_angle = angle * i / count;
    before.ref2 = after.ref1 = turned_clockwise(corner.ref1, after.start_angle, corner.normal);
    before.refp2 = after.refp1 = vector_add(point, after.ref1);
    before.ends_at_edge = after.starts_at_edge = false;
  }
}

void append_vertex(std::vector<sector_type>& sectors, const vertex_type* vertex) {
  for (halfedge_type* h : halfedges_around(vertex->halfedge)) {
    const sector_type corner{.sector = h,
                             .face = face_of(h),
                             .normal = face_equation(face_of(h)),
                             .ref1 = vector_normalise(vector_subtract(start_point(h->prev), vertex->point)),
                             .ref2 = vector_normalise(direction_of(h)),
                             .refp1 = start_point(h->prev),
                             .refp2 = end_point(h),
                             .starts_at_edge = true,
                             .ends_at_edge = true};
    append_corner(sectors, corner, clockwise_angle(corner.ref1, corner.ref2, corner.normal), vertex->point);
  }
}

void append_face(std::vector<sector_type>& sectors, face_type* face, const vector_type0& point) {
  sector_type disc{.face = face, .normal = face_equation(face)};
  disc.ref1 = disc.ref2 = turned_clockwise(in_plane_unit_vectors(disc.normal).u, odd_angle, disc.normal);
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
  return !pair.coplanar && (pair.s2.a - pair.s1.a) * (pair.s2.b - pair.s1.b) < 0;
}

void classify_pair(sector_pair_type& pair, const sector_table& table, const vector_type0& point, bound_test test) {
  for (const operand own : {operand::A, operand::B}) {
    const sector_type& sector = table.sectors[own][pair.sector[own]];
    const vector_type0& plane = table.sectors[other_than(own)][pair.sector[other_than(own)]].normal;
    const auto side = [&](const vector_type0& direction, const vector_type0& far_end) {
      const vector_type0 offset = test == bound_test::equal_reach ? direction : vector_subtract(far_end, point);
      return compare_with_tolerance(vector_dot_product(plane, offset), 0, on_plane_tolerance);
    };
    int& s1 = pair.s1[own] = side(sector.ref1, sector.refp1);
    int& s2 = pair.s2[own] = side(sector.ref2, sector.refp2);
    pair.coplanar |= s1 == ON && s2 == ON;
    // Within a corner it is enough that just one of the two sectors gets the crossing.
    if (s1 == ON && !sector.starts_at_edge) s1 = ABOVE;
    if (s2 == ON && !sector.ends_at_edge) s2 = ABOVE;
  }
  pair.intersect = sectors_overlap(pair);
}

void classify_pairs(sector_table& table, const vector_type0& point, bound_test test) {
  table.pairs.clear();
  for (int secta = 0; secta < std::ssize(table.sectors.a); ++secta)
    for (int sectb = 0; sectb < std::ssize(table.sectors.b); ++sectb)
      classify_pair(table.pairs.emplace_back(sector_pair_type{{secta, sectb}}), table, point, test);
}

void snap_ends_to_planes(sector_table& table, const vector_type0& point) {
  for (const sector_pair_type& pair : table.pairs) {
    for (const operand own : {operand::A, operand::B}) {
      if (pair.s2[own] != ON) continue;
      sector_type& sector = table.sectors[own][pair.sector[own]];
      sector_type& next = table.sectors[own][sector.next];
      const vector_type0& normal = table.sectors[other_than(own)][pair.sector[other_than(own)]].normal;
      const double height = vector_dot_product(normal, vector_subtract(sector.refp2, point));
      sector.refp2 = next.refp1 = vector_subtract(sector.refp2, vector_scale(normal, height));
      sector.ref2 = next.ref1 = vector_normalise(vector_subtract(sector.refp2, point));
    }
  }
}

/// Whether some sector at the place of `sector` looks exactly against `normal`.
bool opposite_face_at_vertex(const std::vector<sector_type>& sectors, const sector_type& sector,
                             const vector_type0& normal) {
  return std::ranges::any_of(sectors, [&](const sector_type& other) {
    return other.place == sector.place &&
           vector_length_squared(vector_add(other.normal, normal)) < no_direction_tolerance;
  });
}

std::string vector_text(std::string_view label, const vector_type0& v) {
  return std::string(label) + coordinates_text(v, 12, 5);
}

void trace_sectors(std::string_view label, const std::vector<sector_type>& sectors) {
  for (int index = 0; const sector_type& sector : sectors)
    trace_line(fmt::format("{}{:6}", label, ++index) + vector_text(" refp1", sector.refp1) +
               vector_text(" refp2", sector.refp2) + vector_text(" ref1 ", sector.ref1) +
               vector_text(" ref2 ", sector.ref2) + vector_text(" ref12 ", sector.normal));
}

void trace_sector_pairs(std::string_view label, const sector_table& table) {
  if (!diagnostics_on()) return;
  for (int index = 0; const sector_pair_type& pair : table.pairs)
    trace_line(fmt::format("{}{:4}{:4}{:4}{:4}{:4}{:4}{:4}{:4}{:>8}", label, ++index, table.pairs.size(),
                           pair.sector.a + 1, pair.sector.b + 1, pair.s1.a, pair.s2.a, pair.s1.b, pair.s2.b,
                           pair.intersect));
}

}  // namespace

sector_table vv_build_sector_pairs(const contact& contact, bound_test test) {
  sector_table table{
      {vv_get_neighbourhood(contact.places.a, contact.point), vv_get_neighbourhood(contact.places.b, contact.point)}};
  if (diagnostics_on()) {
    trace_line(vector_text("hoekp", contact.point));
    trace_sectors("nba", table.sectors.a);
    trace_sectors("nbb", table.sectors.b);
  }
  classify_pairs(table, contact.point, test);
  if (test == bound_test::snapped_ends) {
    snap_ends_to_planes(table, contact.point);
    classify_pairs(table, contact.point, test);
  }
  return table;
}

void reclassify_on_sectors(sector_table& table, boolean_operatie_type op) {
  trace_sector_pairs("pre sreclsec", table);
  for (sector_pair_type& pair : table.pairs) {
    if (!pair.coplanar) continue;
    const vector_type0& na = table.sectors.a[pair.sector.a].normal;
    const vector_type0& nb = table.sectors.b[pair.sector.b].normal;
    for (const operand own : {operand::A, operand::B})
      pair.s1[own] = pair.s2[own] = boolean_reclass(op, own, vector_dot_product(na, nb) > 0);
    if (diagnostics_on())
      trace_line(vector_text("NA", na) + vector_text(" NB", nb) + fmt::format(" nonopp{:6}{:6}", pair.s1.a, pair.s1.b));
  }
  trace_sector_pairs("postsreclsec", table);
}

void reclassify_edges_as_faces(sector_table& table, boolean_operatie_type op) {
  for (sector_pair_type& pair : table.pairs) {
    if (!pair.intersect) continue;
    for (const operand own : {operand::A, operand::B}) {
      const vector_type0& normal = table.sectors[other_than(own)][pair.sector[other_than(own)]].normal;
      const bool same = !opposite_face_at_vertex(table.sectors[own], table.sectors[own][pair.sector[own]], normal);
      for (int* side : {&pair.s1[own], &pair.s2[own]})
        if (*side == ON) *side = boolean_reclass(op, own, same);
    }
    pair.intersect = sectors_overlap(pair);
  }
  trace_sector_pairs("sectest2", table);
}

}  // namespace sombrelk
