/*
 * Keeps the lines of a solid: a sorted list of lines, each with a list of chains and a doubly
 * linked row of edges. An edge runs from the start of `he1` to the start of `he2`, and the row
 * goes the same way, so the end of one edge is the start of the next. A new edge finds its
 * neighbours by going round its two vertices, is turned if needed, and only then is linked to
 * them. Making and killing lines and chains is also recorded in the journal, and chains are
 * reported to the geometry hooks.
 */
#include "brep/euler/detail/lines.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "base/user_port.hpp"
#include "brep/journal/detail/undo_records.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/detail/linked_list.hpp"
#include "brep/model/records.hpp"
#include "brep/model/walks.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

// Indexed by the value of `vlak_type`, so the order must match that of the kinds below `oblique`.
// All have length 1, the last because 0.7071² + 0.7071² is 1.
constexpr std::array<vector_type0, 4> normals_by_kind{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0.7071067811865476, 0.7071067811865476}}};

/// A direction, or its cross product with a normal, whose squared length is less is zero.
constexpr double direction_tolerance = 1e-8;
/// Metres: lines that are less far apart lie in the same plane.
constexpr double same_position = 1e-4;
/// Lines in one plane are ordered by how far from here they start.
constexpr vector_type0 ordering_origin = vector_make(-1000, -1000, -1000);

bool goes_after(const line_type* line, const line_type* other) {
  if (line->plane_kind != other->plane_kind) return line->plane_kind > other->plane_kind;
  if (line->plane_kind == vlak_type::none) return line->name > other->name;
  // `new_line` stores the position negated, so a smaller constant means a higher position: of the
  // positions 2 and 5 the constants are -2 and -5, and the line at 5 goes after.
  if (std::abs(line->plane.w - other->plane.w) >= same_position) return line->plane.w < other->plane.w;
  // Without edges a line has no starting point to compare.
  if (!line->first_edge || !other->first_edge) return line->name > other->name;
  return point_distance_squared(ordering_origin, start_point(line->first_edge->he1)) >
         point_distance_squared(ordering_origin, start_point(other->first_edge->he1));
}

line_type* new_line_record(solid_type* solid, std::string_view name, vlak_type kind, double position, int32_t number) {
  auto* line = allocate_record<line_type>();
  // The solid must be set before the name, which is checked against the other lines of that solid.
  line->solid = solid;
  line->number = next_number(number, numbering.lines);
  line->plane = line_plane_of_kind(-position, kind);
  line->plane_kind = kind;
  set_unique_line_name(line, name);
  return line;
}

/// Another edge of `line` at the start of `h`: the last one met going round, or null.
edge_type* neighbour_in_line(halfedge_type* h, const line_type* line) {
  edge_type* found = nullptr;
  for (const halfedge_type* other : halfedges_around(h))
    if (other->edge != h->edge && other->edge->line() == line) found = other->edge;
  return found;
}

// Fills in the edge's own side only. The neighbours do not point back yet, and the direction may
// still be wrong.
void enter_line(edge_type* edge, line_type* line, line_keten_type* chain) {
  edge_extras& extras = edge->extras();
  extras.line = line;
  extras.chain = chain;
  extras.prev_in_line = neighbour_in_line(edge->he1, line);
  extras.next_in_line = neighbour_in_line(edge->he2, line);
}

void link_to_previous(edge_type* edge) {
  (edge->prev_in_line() ? edge->prev_in_line()->extras().next_in_line : edge->line()->first_edge) = edge;
}

/// A line has a first and a last edge, so one that closes it joins only the end at which its chain lies.
void keep_line_open(edge_type* edge) {
  const edge_type* before = edge->prev_in_line();
  const edge_type* behind = edge->next_in_line();
  // Neighbours that already follow each other just let the edge in between them. Otherwise the
  // edge would tie the last edge to the first, and one link has to go. It becomes the first edge
  // if the edge behind it is of its chain, or if neither neighbour is and its chain is the first
  // of the line; else it becomes the last.
  if (!before || !behind || before->next_in_line() == behind) return;
  const bool as_first = behind->chain() == edge->chain() ||
                        (before->chain() != edge->chain() && edge->line()->first_chain == edge->chain());
  (as_first ? edge->extras().prev_in_line : edge->extras().next_in_line) = nullptr;
}

}  // namespace

vector_type0 line_plane_of_kind(double w, vlak_type kind) {
  vector_type0 plane = kind < vlak_type::oblique ? normals_by_kind[static_cast<size_t>(kind)] : vector_all_zero();
  plane.w = w;
  return plane;
}

vlak_type line_kind_of_direction(const vector_type0& direction) {
  // Written as a negation so that a direction that is not a number gives `none` as well.
  if (!(vector_length_squared(direction) > direction_tolerance)) return vlak_type::none;
  // The cross product is zero for parallel vectors of either sense. It grows with the length of
  // `direction`; for a unit vector the limit of 1e-8 allows an angle of about 1e-4 radians.
  for (size_t kind = normals_by_kind.size(); kind-- > 0;)
    if (vector_length_squared(vector_cross_product(normals_by_kind[kind], direction)) < direction_tolerance)
      return static_cast<vlak_type>(kind);
  return vlak_type::oblique;
}

vector_type0 plane_of_line(const line_type* line, plane_facing facing) {
  std::vector<vector_type0> points;
  if (line->first_edge) points.push_back(start_point(line->first_edge->he1));
  for (const edge_type* edge : edges_of(line)) points.push_back(start_point(edge->he2));
  return plane_through_points(points, facing);
}

line_type* new_line(solid_type* solid, std::string_view name, vlak_type kind, double position, int32_t number) {
  line_type* line = new_line_record(solid, name, kind, position, number);
  insert_line(line, solid);
  record_line_change(journal_opcode::kill_line, line);
  return line;
}

void insert_line(line_type* line, solid_type* solid) {
  line->solid = solid;
  line_type* after = nullptr;
  // Stops at the first line that the new one does not go after, which relies on the list being
  // sorted already. If that is the very first, `after` stays null and the line goes in front.
  for (line_type* other = solid->lines; other && goes_after(line, other); other = other->next) after = other;
  link_record(solid->lines, line, after);
}

void set_unique_line_name(line_type* line, std::string_view name) {
  std::string candidate(first_characters(name, longest_line_name));
  // Each try starts from the given name again, so "#2" replaces "#1". The name is cut to make
  // room: with "#12" 25 of the 28 characters are left. The line's present name is accepted, since
  // the search would find the line itself.
  for (int count = 1; candidate != line->name && solid_has_line_named(line->solid, candidate); ++count) {
    const std::string suffix = '#' + std::to_string(count);
    candidate = std::string(first_characters(name, longest_line_name - suffix.size())) + suffix;
  }
  line->name = std::move(candidate);
}

bool solid_has_line_named(const solid_type* solid, std::string_view name) {
  return std::ranges::any_of(lines_of(solid), [&](const line_type* line) { return line->name == name; });
}

void LKILL_LINE(line_type*& line) {
  if (line->first_edge) brep_fatal("LKILL_LINE: Pointer <> NIL");
  line_type* killed = std::exchange(line, nullptr);
  record_line_change(journal_opcode::make_line, killed);
  for (line_keten_type* chain : chains_of(killed)) delete_line_chain(killed, chain);
  unlink_record(killed->solid->lines, killed);
  release_line(killed);
}

line_keten_type* new_line_chain(line_type* line, line_keten_type* after, int32_t number, hook_notice notice) {
  auto* chain = allocate_record<line_keten_type>();
  chain->number = next_number(number, numbering.chains);
  chain->line = line;
  link_record(line->first_chain, chain, after);
  if (auto* hooks = geometry_hooks(); hooks && notice == hook_notice::notify) hooks->chain_made(line->solid, chain);
  record_line_change(journal_opcode::kill_chain, line, chain);
  return chain;
}

void delete_line_chain(line_type* line, line_keten_type* chain) {
  // The edges must let go of the chain before it is released. The journal and the hooks still get
  // to see it, so the release comes last.
  for (edge_type* edge : edges_of(line))
    if (edge->chain() == chain) edge->extras().chain = nullptr;
  unlink_record(line->first_chain, chain);
  record_line_change(journal_opcode::make_chain, line, chain);
  if (auto* hooks = geometry_hooks()) hooks->chain_deleted(line->solid, chain);
  release_line_chain(chain);
}

void place_edge_in_line(edge_type* edge, const line_place& place) {
  // A negative number asks for no direction. If neither end is the vertex asked for, the
  // neighbours decide after all.
  if (place.orient_vertex_number >= 0) {
    if (edge->he1->vertex->number != place.orient_vertex_number) reverse_edge(edge);
    if (edge->he1->vertex->number == place.orient_vertex_number) return insert_edge_into_closed_line(edge, place);
  }
  VERWERK_EDGE_IN_LINE(edge, place.line, place.chain);
}

void VERWERK_EDGE_IN_LINE(edge_type* edge, line_type* line, line_keten_type* chain) {
  if (!line) return;
  enter_line(edge, line, chain);
  // Suppose a neighbour runs from P to Q and the new edge has its `he1` at P. The neighbour is
  // then found as the previous edge, but ends at Q and not at P. Turning the edge makes it end at
  // P, with the neighbour as its next.
  if (edge->prev_in_line() && edge->prev_in_line()->he2->vertex != edge->he1->vertex) reverse_edge(edge);
  if (edge->next_in_line() && edge->next_in_line()->he1->vertex != edge->he2->vertex) reverse_edge(edge);
  keep_line_open(edge);
  link_to_previous(edge);
  if (!edge->next_in_line()) return;
  // The edge behind must still point to the edge before, or to nothing if the new edge comes
  // first. Anything else means that the two were not adjacent, and its link is left alone.
  if (edge->next_in_line()->prev_in_line() == edge->prev_in_line())
    edge->next_in_line()->extras().prev_in_line = edge;
  else
    Y_message("Warning: Database corrupt. Edge sequence not OK (proc. VERWERK_EDGE_IN_LINE). Line: " + line->name,
              message_kind::error);
}

void insert_edge_into_closed_line(edge_type* edge, const line_place& place) {
  if (!edge || !place.line || !place.chain) return;
  enter_line(edge, place.line, place.chain);
  if (edge->prev_in_line() && edge->next_in_line() && (place.as_first || place.as_last))
    (place.as_first ? edge->extras().prev_in_line : edge->extras().next_in_line) = nullptr;
  link_to_previous(edge);
  if (edge->next_in_line()) edge->next_in_line()->extras().prev_in_line = edge;
}

void take_edge_out_of_line(edge_type* edge) {
  edge_extras& extras = edge->extras();
  edge_type* before = std::exchange(extras.prev_in_line, nullptr);
  edge_type* behind = std::exchange(extras.next_in_line, nullptr);
  // The edge is cleared before the chain may be deleted, and `line` is used without a test: the
  // edge must be in one.
  line_type* line = std::exchange(extras.line, nullptr);
  line_keten_type* chain = std::exchange(extras.chain, nullptr);
  if (line->first_edge == edge) line->first_edge = behind;
  if (before) before->extras().next_in_line = behind;
  if (behind) behind->extras().prev_in_line = before;
  // Looking at the two neighbours is enough as long as the edges of a chain lie together in the
  // line.
  if (chain && !(before && before->chain() == chain) && !(behind && behind->chain() == chain))
    delete_line_chain(line, chain);
}

void reverse_edge(edge_type* edge) {
  std::swap(edge->he1, edge->he2);
  // The neighbours' own links are not touched, so an edge must be turned before they point to it.
  if (edge->next_in_line() || edge->prev_in_line()) std::swap(edge->extras().next_in_line, edge->extras().prev_in_line);
}

bool halfedge_starts_line(const halfedge_type* h) {
  return h->edge && !(h == h->edge->he1 ? h->edge->prev_in_line() : h->edge->next_in_line());
}

bool vertex_joins_two_chain_edges(const halfedge_type* h) {
  return h->edge && next_around_vertex(h) == mate_halfedge(h->prev) && h->edge->chain() == h->prev->edge->chain();
}

bool is_interior_chain_vertex(const halfedge_type* h) {
  // Where the first and last edge of a closed line meet, both may be of one chain, yet the line
  // needs that vertex as its end.
  return vertex_joins_two_chain_edges(h) && !halfedge_starts_line(h);
}

bool halfedge_at_chain_boundary(const halfedge_type* h) {
  const edge_type* edge = h->edge;
  if (!edge) return false;
  // Edges of other lines are passed over. The search ends at the edge of `h` itself at the latest,
  // and then the chains are equal and the answer is false.
  const halfedge_type* other = next_around_vertex(h);
  while (other->edge->line() != edge->line()) other = next_around_vertex(other);
  return other->edge->chain() != edge->chain() &&
         (other->edge == edge->next_in_line() || other->edge == edge->prev_in_line());
}

}  // namespace sombrelk
