/*
 * Joins the null edges of both operands into closed cuts. SETOPCONNECT first matches the loose
 * ends two by two into stretches, lets repair_loose_ends deal with what remains, and gives up if
 * an end is still loose or a stretch can't be joined. Only then does it join the stretches, first
 * in A and then in B, and cut the null edges, which fills null_faces.
 */
#include <fmt/format.h>

#include <algorithm>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "brep/boolean/connect/detail/repair.hpp"
#include "brep/boolean/detail/context.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/cuts/detail/joining.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

// Numbered from 1 in both lists, so lines of A and B with the same number belong together.
void trace_null_edges(std::string_view label, const std::vector<edge_type*>& edges) {
  for (int index = 0; const edge_type* edge : edges)
    trace_line(fmt::format(
        "{}{:6}{}{} face={} {} solid={} {}", label, ++index, coordinates_text(start_point(edge->he1), 12, 7),
        numbers_text(edge->he1->vertex->number, edge->he2->vertex->number), face_of(edge->he1)->number,
        face_of(edge->he2)->number, solid_of(edge->he1)->number, solid_of(edge->he2)->number));
}

void trace_loose_ends(const std::vector<cut_end>& ends) {
  for (int index = 0; const auto& [side, along] : ends) {
    ++index;
    for (const halfedge_type* h : {side.a, side.b})
      trace_line(numbers_text(index, ends.size(), h->vertex->number, face_of(h)->number) +
                 coordinates_text(start_point(h), 12, 4));
  }
}

void report_loose_ends(const std::vector<cut_end>& ends) {
  constexpr std::string_view failure = "Intersections with this model can not be solved.";
  trace_line(failure);
  trace_line("nends" + numbers_text(ends.size(), ends.size()));
  trace_loose_ends(ends);
  Y_message(translate(failure), message_kind::error);
}

/// How far an end lies along the line that its two faces share.
double position_on_line(const cut_end& end) {
  // The line is not scaled to unit length, so positions compare only between ends in the same two
  // faces. Ends of other faces may be sorted in between, but can_join keeps them apart.
  const vector_type0 line =
      vector_cross_product(face_equation(face_of(end.side.a)), face_equation(face_of(end.side.b)));
  return vector_dot_product(line, start_point(end.side.a));
}

bool can_join(const cut_end& first, const cut_end& second) {
  // Two ends that follow no edge both hold null in along, and so match each other.
  return halfedges_are_neighbours(first.side.a, second.side.a) &&
         halfedges_are_neighbours(first.side.b, second.side.b) && first.along == second.along;
}

/// Gives the stretches, and leaves the loose ends. In order along the line of two faces, the first end from which a
/// stretch goes on belongs to the first at which one arrives, and so on.
std::vector<stretch> pair_ends(std::vector<cut_end>& ends) {
  std::vector<std::pair<double, cut_end>> sorted;
  for (const cut_end& end : ends) sorted.emplace_back(position_on_line(end), end);
  // Stable, so ends at the same position keep the order in which they were listed.
  std::ranges::stable_sort(sorted, {}, [](const auto& entry) { return entry.first; });

  std::vector<stretch> stretches;
  // The ends were copied into sorted, so from here the list can serve as the queue of those still
  // open. If ends 1 and 2 both wait when 3 and 4 arrive, and all could be joined, the search from
  // the front gives 1 with 3 and 2 with 4.
  ends.clear();
  for (int step = 0; const auto& entry : sorted) {
    const cut_end& end = entry.second;
    const auto partner = std::ranges::find_if(ends, [&](const cut_end& loose) { return can_join(loose, end); });
    if (partner == ends.end()) {
      ends.push_back(end);
    } else {
      // The partner has to be read before the erase, which ends its life in the list.
      stretches.push_back({partner->side, end.side});
      ends.erase(partner);
    }
    if (!diagnostics_on()) continue;
    trace_line("nends" + numbers_text(++step, ends.size(), ends.size()));
    trace_loose_ends(ends);
  }
  return stretches;
}

bool can_be_joined(const stretch& stretch) {
  return strict_neighbours(stretch.from.a, stretch.to.a) && halfedges_are_neighbours(stretch.from.b, stretch.to.b);
}

/// Joins two sides in a face of their own, and hands all but the strip between them back to the face they came from.
void join_within_face(halfedge_type* h1, halfedge_type* h2, line_recording lines) {
  face_type* face = face_of(h1);
  // Remembers the front of the face list. The loop below takes all faces ahead of it as made here,
  // which relies on new faces being put in front.
  const face_type* newest = face->solid->faces;
  // With its loop in a separate face, the join deals with just the loops of h1 and h2, whatever
  // else the original face holds.
  face_type* own = LMFKRH(h1->loop);
  if (h2->loop != h1->loop) move_loop_to_face(h2->loop, own, loop_role::inner);
  join_halfedges(h1, h2, lines);
  for (face_type* made : faces_of(face->solid)) {
    if (made == newest) break;
    if (made != face_of(h1)) LKFMRH(face, made);
  }
}

}  // namespace

bool SETOPCONNECT(setop_context& context) {
  if (diagnostics_on()) {
    trace_line(fmt::format("aantal_sonea,aantal_soneb{:6}{:6}", context.SONEA.size(), context.SONEB.size()));
    trace_null_edges("nulledgeA ", context.SONEA);
    trace_null_edges("nulledgeB ", context.SONEB);
  }
  std::vector<stretch> stretches = pair_ends(context.ends);
  for (const stretch& repaired : repair_loose_ends(context.ends)) stretches.push_back(repaired);
  // Stretches found by pair_ends are tested again as well, because a repair may have moved edges
  // to other faces since. On failure nothing has been joined, but such repairs remain in the
  // operands.
  if (!context.ends.empty() || !std::ranges::all_of(stretches, can_be_joined)) {
    if (diagnostics_on()) report_loose_ends(context.ends);
    return false;
  }

  const line_recording lines = context.has_lines ? line_recording::on : line_recording::off;
  for (const operand own : {operand::A, operand::B}) {
    // All stretches of an operand are joined before its null edges are cut, since the stretches
    // refer to half-edges of those edges. Both lists are cut in index order, which keeps the null
    // faces of A and B in step.
    for (const auto& [from, to] : stretches) join_within_face(from[own], to[own], lines);
    for (const edge_type* edge : own == operand::A ? context.SONEA : context.SONEB)
      cut_null_edge(edge->he1, context.null_faces[own]);
  }
  return true;
}

}  // namespace sombrelk
