/*
 * Cuts a solid in two along a plane. Vertices are classified, crossing edges split, and at each
 * vertex in the plane null edges part what lies above from what lies below. Once the sides of the
 * null edges are paired, joining them leaves null faces, each of which becomes a cap for either
 * part. Pairing is the only step that can fail, and it comes before any joining, so a failed try
 * can be undone and repeated on the same solid.
 */
#include "brep/cuts/split.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "brep/cuts/detail/joining.hpp"
#include "brep/cuts/detail/moving.hpp"
#include "brep/cuts/detail/neighbourhood.hpp"
#include "brep/cuts/detail/partners.hpp"
#include "brep/cuts/plane_sides.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/point_in_face.hpp"
#include "brep/journal/detail/journal.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/met_records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

/// Metres: how far the plane gives way as a last resort. That clears every vertex that lay in it, or all but did.
constexpr double evasive_shift = 10 * on_plane_tolerance;

// With a unit normal the tolerances and the evasive shift are in metres. A normal of length zero
// stays as it is, to avoid dividing by it.
vector_type0 with_unit_normal(vector_type0 plane) {
  if (const double length = vector_length(plane); length > 0) vector_scale_in_place(plane, 1 / length);
  return plane;
}

bool reaches_side(const solid_type* solid, int side) {
  return std::ranges::any_of(vertices_of(solid), [&](const vertex_type* vertex) { return noted_side(vertex) == side; });
}

/// Splits the edges that cross the plane, and gives every vertex in it.
std::vector<vertex_type*> cut_edges(solid_type* solid, const vector_type0& plane) {
  met_records<vertex_type> in_plane;
  // A vertex in the plane turns up once for each of its edges, but must be treated once.
  for (edge_type* edge : edges_of(solid))
    for (vertex_type* vertex : cut_edge_at_plane(edge, plane)) in_plane.meet(vertex);
  return std::move(in_plane).take();
}

std::vector<edge_type*> insert_null_edges(const std::vector<vertex_type*>& vertices, const vector_type0& plane) {
  // A face in the plane goes with the material behind it.
  const auto side_of_material = [](bool faces_up) { return faces_up ? BELOW : ABOVE; };
  std::vector<edge_type*> null_edges;
  for (const vertex_type* vertex : vertices) {
    plane_neighbourhood entries = get_plane_neighbourhood(vertex, plane);
    // Sectors come first, since a face in the plane decides for both its edges: if it faces up,
    // both become BELOW. A lone ON edge then follows its neighbours if they agree, and is BELOW if
    // they differ. No ON is left when the null edges are inserted.
    reclassify_plane_on_sectors(plane, entries, side_of_material);
    reclassify_plane_on_edges(entries, touching_edge::follows_neighbours);
    for (edge_type* edge : insert_plane_null_edges(entries)) {
      // A vertex made by a null edge was never classified. Without the flag, `side_of_shell` could
      // take it for one beside the plane.
      edge->he1->vertex->side_flags |= vertex_on_plane;
      edge->he2->vertex->side_flags |= vertex_on_plane;
      null_edges.push_back(edge);
    }
  }
  return null_edges;
}

/// Joins all null edges and cuts them away. Gives the null faces.
std::vector<face_type*> connect(const std::vector<edge_type*>& null_edges, const partner_table& partners) {
  std::vector<face_type*> null_faces;
  std::vector<halfedge_type*> loose_ends;
  for (const edge_type* edge : null_edges) {
    int joined = 0;
    for (halfedge_type* h : {edge->he1, edge->he2}) {
      halfedge_type* partner = partners.at(h);
      // A side whose partner has not come by yet waits; the later of the two makes the join.
      if (std::erase(loose_ends, partner) == 0) {
        loose_ends.push_back(h);
        continue;
      }
      join_halfedges(partner, h);
      ++joined;
      // A null edge can go only when both its sides are joined. Say A and B are paired crosswise:
      // both sides of A wait, the first side of B joins one of them, and A stays because its other
      // side still waits. The second side of B joins that one, so A is cut here and B after the
      // loop.
      if (!face_in_list(loose_ends, mate_halfedge(partner))) cut_null_edge(partner, null_faces);
    }
    if (joined == 2) cut_null_edge(edge->he1, null_faces);
  }
  return null_faces;
}

/// Where the cut is hollow, the cap of the hollow looks the wrong way. It becomes a hole in the smallest cap round it.
void nest_caps(std::vector<face_type*>& caps, const vector_type0& outward) {
  // The area is signed: negative for a cap that looks against `outward`.
  const auto area = [&](const face_type* cap) {
    return vector_dot_product(loop_area_vector(cap->outer_loop()), outward);
  };
  const auto hollows = std::ranges::stable_partition(caps, [&](const face_type* cap) { return area(cap) >= 0; });
  const std::span solid_caps(caps.begin(), hollows.begin());
  for (face_type*& hollow : hollows) {
    face_type* around = nullptr;
    // Take nested caps with areas 9, -4, 1 and -0.5. The one of -4 lies only in that of 9 and
    // becomes its hole; the one of -0.5 lies in both 9 and 1, and goes to 1.
    for (face_type* cap : solid_caps)
      if ((!around || area(cap) < area(around)) && loop_lies_in_loop(hollow->outer_loop(), cap->outer_loop(), outward))
        around = cap;
    // The hollow is no longer a face of its own, so its place in the list is emptied and erased
    // below. One with nothing round it stays a cap.
    if (around) LKFMRH(around, std::exchange(hollow, nullptr));
  }
  std::erase(caps, nullptr);
}

// Meant for shells that the cut did not touch: these lie on one side, so the first vertex outside
// the plane settles it. A shell wholly in the plane counts as BELOW.
int side_of_shell(face_type* face) {
  for (const face_type* member : connected_faces(face))
    for (const halfedge_type* h : halfedges_of(member->outer_loop()))
      if (noted_side(h->vertex) != ON) return noted_side(h->vertex);
  return BELOW;
}

split_parts distribute(solid_type* solid, std::vector<face_type*> null_faces, const vector_type0& plane,
                       intptr_t cap_klasse) {
  std::vector<face_type*> positive_caps = std::move(null_faces);
  std::vector<face_type*> negative_caps;
  for (face_type* cap : positive_caps) {
    cap->face_klasse = cap_klasse;
    // The second loop of the null face becomes a face itself, the cap of the negative part; the
    // first loop stays as the cap of the positive part.
    negative_caps.push_back(LMFKRH(cap->loops->next, cap_klasse));
  }
  // A cap looks away from its material, so that of the part above looks down.
  nest_caps(positive_caps, plane_reversed(plane));
  nest_caps(negative_caps, plane);

  split_parts parts{create_solid(), create_solid()};
  for (face_type* cap : positive_caps) move_face_with_neighbours(cap, parts.positive.get());
  for (face_type* cap : negative_caps) move_face_with_neighbours(cap, parts.negative.get());
  // Shells without a cap are still in the solid. Each round unlinks at least one face, so the loop
  // ends.
  while (face_type* face = solid->faces)
    move_face_with_neighbours(face, (side_of_shell(face) == ABOVE ? parts.positive : parts.negative).get());
  // Edges and vertices go by the solid of their faces, so all faces must have moved by now.
  move_elements_to_face_solid(solid, parts.positive.get());
  move_elements_to_face_solid(solid, parts.negative.get());
  return parts;
}

split_parts try_to_split(owned_solid& solid, const vector_type0& plane, intptr_t cap_klasse) {
  classify_vertices_by_plane(solid.get(), plane);
  // A solid wholly in the plane has nothing ABOVE and so ends here, as the negative part. A box
  // standing on the plane passes this test, but has nothing BELOW and is handed back as the
  // positive part.
  if (!reaches_side(solid.get(), ABOVE)) return {.negative = std::move(solid)};
  if (!reaches_side(solid.get(), BELOW)) return {.positive = std::move(solid)};

  std::vector<edge_type*> null_edges = insert_null_edges(cut_edges(solid.get(), plane), plane);
  const std::optional<partner_table> partners = find_partners(null_edges, plane);
  if (!partners) {
    // Taking out the null edges makes the solid whole again for another try. Edges split at the
    // plane stay split.
    for (const edge_type* edge : null_edges) LKEV(edge->he1, edge->he2);
    return {};
  }
  const bool x_scaled = cap_klasse == x_scaled_cap_klasse;
  sort_null_edges(null_edges, x_scaled ? null_edge_order::x_scaled : null_edge_order::plain);
  split_parts parts = distribute(solid.get(), connect(null_edges, *partners), plane, x_scaled ? 0 : cap_klasse);
  solid.reset();
  return parts;
}

}  // namespace

bool cuts_can_be_deferred() { return !journal_active() && !diagnostics_on() && deferred_numbers::possible(); }

split_parts split_solid_by_plane(owned_solid& solid, const vector_type0& plane, const split_options& options) {
  vector_type0 unit_plane = with_unit_normal(plane);
  set_face_equation_mode(solid.get(), gewenste_face_equation_type::recomputed);
  split_parts parts = try_to_split(solid, unit_plane, options.cap_klasse);
  if (parts.failed()) {
    // A face that touches itself on the cut may leave the pairing in doubt. These give it plain corners.
    std::ranges::for_each(faces_of(solid.get()), join_touching_loops);
    check_coinciding_opposite_faces(solid.get());
    parts = try_to_split(solid, unit_plane, options.cap_klasse);
  }
  if (parts.failed()) {
    // Adding to `w` moves the plane against its normal. A vertex that was ON had a value within
    // one tolerance of 0; now it has 9 to 11 tolerances and counts as ABOVE.
    unit_plane.w += evasive_shift;
    parts = try_to_split(solid, unit_plane, options.cap_klasse);
  }
  // A solid that was handed back uncut fills only one part, and is not cleaned up here.
  if (options.clean_up && parts.was_cut()) {
    check_coinciding_opposite_faces(parts.positive.get());
    check_coinciding_opposite_faces(parts.negative.get());
  }
  return parts;
}

}  // namespace sombrelk
