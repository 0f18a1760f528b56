/*
 * Cuts a solid into frustums, recorded as pairs of aft and forward points, or in check mode writes
 * its classification into one given record. The recursion drops solids of no volume, splits at the
 * centre plane if asked, joins coplanar faces, and then cuts at vertices between the ends, at
 * oblique ends and through sections with too many corners. What can be cut no further is recorded.
 * Mode, options and destination travel in a run object. The work changes the solid it is given, so
 * several entry points work on a copy. Classification can also be computed aside and written to
 * the shape later.
 */
#include "layout/compartments/detail/decomposition.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "base/threads/critical_section.hpp"
#include "brep/cuts/split.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/copy.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

/// A solid of no more volume (m³) is nothing.
constexpr double no_volume = 1e-10;
/// Unit normals with a dot product above this are one direction.
constexpr double same_direction = 0.99999;
/// Normal components of at most this are none.
constexpr double no_component = 1e-5;
/// A vertex this close (m) to an end plane lies on it.
constexpr double on_end = 1e-10;
/// A y (m) this far from the centre plane lies on one side.
constexpr double off_centre = 1e-6;
// Compared with a squared distance: a vertex and the mirror image of another are partners within
// some 0.3 mm.
constexpr double mirror_partner_distance = 1e-7;
/// A coordinate this close (m) to a side of the ship's box lies on it, and is infinite.
constexpr double on_box_side = 0.0001;
const vector_type0 start_corner_reference = vector_make(-1000, -1000, -1000);

using enum CP_frustum_soorten;

struct decomposition_run {
  decomposition_mode mode;
  decomposition_options options;
  std::unique_ptr<CP_subcompartment_shape_type>* head = nullptr;  ///< the chain, in pieces mode
  CP_subcompartment_shape_type* target = nullptr;                 ///< the record, in check mode
  // Concerns the record being filled, and is cleared when the next one starts.
  bool oblique_note = false;
  /// Set when the stamps of the records are drawn later: each record only counts.
  bool stamps_aside = false;
  std::int32_t records = 0;
  // Not reset per record. In check mode a later record writes over the same pairs, and pairs left
  // by a longer earlier one still belong to the result.
  std::int32_t highest_pair = 0;  ///< written so far

  bool checking() const { return mode == decomposition_mode::check; }

  // In pieces mode a new record is put at the head, so the chain holds the pieces in reverse order
  // of making. In check mode repeated calls write over the same target.
  CP_subcompartment_shape_type& record(CP_frustum_soorten kind) {
    CP_subcompartment_shape_type* piece = target;
    if (!checking()) {
      // The new record is linked in and read back under one lock, so that piece is the record made
      // here.
      std::lock_guard lock(general_critical_section);
      auto fresh = std::make_unique<CP_subcompartment_shape_type>();
      fresh->next_piece = std::move(*head);
      *head = std::move(fresh);
      piece = head->get();
    }
    if (options.set_frustum_kind) piece->shape_type = CP_subcompartment_shape_types::shapetype_frustum;
    piece->frustum_kind = kind;
    // The pairs that follow are counted from here. A record that gets none keeps the count of 0.
    piece->number_of_point_pairs = 0;
    ++records;
    if (!stamps_aside) piece->modification_time = next_change_stamp();
    oblique_note = false;
    return *piece;
  }

  void record_pair(CP_subcompartment_shape_type& piece, const halfedge_type* edge_side, const vector_type0& aft,
                   const vector_type0& forward) {
    if (piece.number_of_point_pairs < maximum_point_pairs) {
      ++piece.number_of_point_pairs;
    } else {
      // The table is full: the count stays at its maximum, the last pair is written over, and the
      // kind tells that the record does not hold the whole shape.
      piece.frustum_kind = frustum_not_single;
    }
    const int pair = piece.number_of_point_pairs;
    highest_pair = std::max(highest_pair, pair);
    piece.point(pair, aft_end) = RV_point_as_absolute_constraints(aft.x, aft.y, aft.z);
    piece.point(pair, forward_end) = RV_point_as_absolute_constraints(forward.x, forward.y, forward.z);
    // These are the two faces that meet in the edge of this pair.
    const face_type* faces[2] = {face_of(edge_side), neighbour_face(edge_side)};
    for (const face_type* face : faces) {
      if (face && RV_plane_orientation(compute_face_plane(face)) == 3) oblique_note = true;
    }
    // From the first such face on, the pairs of this record keep the kinds that the absolute
    // constraints gave them, and none of these becomes infinite.
    if (oblique_note) return;
    for (int end = aft_end; end <= forward_end; ++end) {
      RV_point& point = piece.point(pair, end);
      const vector_type0 p = end == aft_end ? aft : forward;
      for (int axis = 0; axis < 3; ++axis) {
        RV_oneindig_type kind = RV_oneindig_type::finite;
        // With a minimum of -5, a coordinate of -4.99995 is only 0.00005 away and becomes minus
        // infinite. The numeric value set above is not changed here.
        if (std::abs(p[axis] - ship_extents.minimum[axis]) < on_box_side) kind = RV_oneindig_type::minus_infinite;
        if (std::abs(p[axis] - ship_extents.maximum[axis]) < on_box_side) kind = RV_oneindig_type::plus_infinite;
        point[axis].kind = kind;
      }
    }
  }

  void decompose(solid_type* solid, std::int32_t depth);
  bool split_at_centre_plane(solid_type* solid, std::int32_t depth);
  bool cut_and_recurse(solid_type* solid, const vector_type0& plane, std::int32_t depth);
  void record_frustum(solid_type* solid, const end_faces& ends);
  bool split_wide_section(solid_type* solid, const end_faces& ends, std::int32_t depth);
};

bool vertex_in_face(const vertex_type* vertex, const face_type* face) {
  // A missing face gives false, which lets the caller pass an end that was not found. Membership
  // follows from the topology, not from a distance.
  if (!vertex->halfedge || !face) return false;
  for (halfedge_type* h : halfedges_around(vertex->halfedge)) {
    if (face_of(h) == face) return true;
  }
  return false;
}

int vertex_degree(const vertex_type* vertex) {
  return vertex->halfedge ? halfedges_around(vertex->halfedge).count() : 0;
}

bool edge_lies_in_face(const halfedge_type* h, const face_type* face) {
  return face_of(h) == face || neighbour_face(h) == face;
}

/// Joins the faces of every seam between two faces of one plane, and the edges of every straight corner.
void merge_coplanar_faces(solid_type* solid) {
  for (edge_type* edge : edges_of(solid)) {
    const face_type* a = face_of(edge->he1);
    const face_type* b = face_of(edge->he2);
    // An edge with the same face on both sides is no seam. Its normals are equal, so without this
    // it would pass the test below.
    if (a == b) continue;
    const vector_type0 na = compute_face_plane(a);
    const vector_type0 nb = compute_face_plane(b);
    // Faces folded back on each other have a dot product near -1 and stay apart.
    if (vector_dot_product(na, nb) > same_direction) kill_edge(edge);
  }
  for (edge_type* edge : edges_of(solid)) {
    halfedge_type* h = edge->he1;
    const vertex_type* v = h->vertex;
    // This pass comes after the seams have gone: a corner that had a third edge in a seam may now
    // have two left and can be dissolved.
    if (vertex_degree(v) != 2) continue;
    halfedge_type* other = next_around_vertex(h);
    // Both directions as unit vectors: a straight corner points both ways whatever its edges' lengths.
    const vector_type0 along = vector_normalise(vector_subtract(end_point(h), v->point));
    const vector_type0 beyond = vector_normalise(vector_subtract(end_point(other), v->point));
    if (vector_dot_product(along, beyond) < -same_direction) LKEV(h, mate_halfedge(h));
  }
  // The loops have changed, so planes remembered from before must not be used again.
  for (face_type* face : faces_of(solid)) face->forget_plane();
}

}  // namespace

// The ends are chosen by direction, not by position: the face with the largest positive x
// component of its normal and the one with the most negative. A normal of (0.8, 0, 0.6) can be the
// forward end, but it is neither transverse nor parallel to an axis.
end_faces CP_find_end_faces(solid_type* solid) {
  end_faces ends;
  // Without a candidate this start value stays, so a missing forward end is also reported as not
  // transverse. The aft end works likewise.
  double best_forward = -1e10;
  double best_aft = 1e10;
  for (face_type* face : faces_of(solid)) {
    const vector_type0 n = compute_face_plane(face);
    for (int axis = 0; axis < 3; ++axis) {
      const double c = std::abs(n[axis]);
      if (c > no_component && c < same_direction) ends.axis_parallel = false;
    }
    if (n.x > 0 && n.x > best_forward) {
      best_forward = n.x;
      ends.forward = face;
    }
    if (n.x < 0 && n.x < best_aft) {
      best_aft = n.x;
      ends.aft = face;
    }
  }
  ends.forward_not_transverse = best_forward < same_direction;
  ends.aft_not_transverse = best_aft > -same_direction;
  return ends;
}

namespace {

bool decomposition_run::split_at_centre_plane(solid_type* solid, std::int32_t depth) {
  if (!options.split_when_asymmetric && !options.split_at_centre_plane) return false;
  bool starboard = false;
  bool port = false;
  bool unpartnered = false;
  for (const vertex_type* v : vertices_of(solid)) {
    if (v->point.y > off_centre) starboard = true;
    if (v->point.y < -off_centre) port = true;
    const vector_type0 mirrored = vector_make(v->point.x, -v->point.y, v->point.z);
    bool partnered = false;
    for (const vertex_type* w : vertices_of(solid)) {
      if (point_distance_squared(w->point, mirrored) < mirror_partner_distance) partnered = true;
    }
    if (!partnered) unpartnered = true;
  }
  // A split needs vertices on both sides. Asked for asymmetry alone, it is also skipped when each
  // vertex has a mirror partner.
  if (!starboard || !port || !(options.split_at_centre_plane || unpartnered)) return false;
  owned_solid copy = clone_solid(solid);
  split_parts parts = split_solid_by_plane(copy, vector_make(0, 1, 0, 0));
  // The halves are not split at the centre plane again.
  const decomposition_options as_asked = options;
  options.split_when_asymmetric = false;
  options.split_at_centre_plane = false;
  if (parts.negative) decompose(parts.negative.get(), depth + 1);
  if (parts.positive) decompose(parts.positive.get(), depth + 1);
  options = as_asked;
  return true;
}

// Cuts a copy and decomposes both parts. If the plane misses, or a part has no volume, the answer
// is false and nothing has been recorded. The solid itself is untouched by the cut, so the caller
// can go on with it and try another plane.
bool decomposition_run::cut_and_recurse(solid_type* solid, const vector_type0& plane, std::int32_t depth) {
  owned_solid copy = clone_solid(solid);
  split_parts parts = split_solid_by_plane(copy, plane);
  if (!parts.was_cut() || solid_volume(parts.positive.get()) == 0 || solid_volume(parts.negative.get()) == 0) {
    return false;
  }
  decompose(parts.negative.get(), depth + 1);
  decompose(parts.positive.get(), depth + 1);
  return true;
}

void decomposition_run::record_frustum(solid_type* solid, const end_faces& ends) {
  std::int32_t faces = 0;
  for ([[maybe_unused]] const face_type* face : faces_of(solid)) ++faces;
  // Six faces with all normals along the axes make a box.
  const CP_frustum_soorten kind = faces == 6 && ends.axis_parallel ? frustum_box : frustum_general;
  CP_subcompartment_shape_type& piece = record(kind);
  // The forward end is preferred, and the aft end is used when the forward one is oblique.
  const bool from_forward = !ends.forward_not_transverse;
  face_type* start_face = from_forward ? ends.forward : ends.aft;
  if (!start_face) return;
  halfedge_type* start = start_face->outer_loop()->first_halfedge;
  for (halfedge_type* h : halfedges_of(start_face->outer_loop())) {
    // Starting at the corner nearest to a fixed far point makes the numbering of the pairs depend
    // on the geometry, not on where the loop happens to begin.
    if (point_distance_squared(h->vertex->point, start_corner_reference) <
        point_distance_squared(start->vertex->point, start_corner_reference)) {
      start = h;
    }
  }
  halfedge_type* h = start;
  do {
    for (halfedge_type* around : halfedges_around(h)) {
      // Edges in the start face run round the section. Those that leave it run to the other end
      // and give the pairs: a box has one at each corner, so 4 pairs.
      if (edge_lies_in_face(around, start_face)) continue;
      const vector_type0& a = start_point(around);
      const vector_type0& b = end_point(around);
      // The point with the smaller x is the aft one, whichever way the half-edge runs.
      if (a.x <= b.x) {
        record_pair(piece, around, a, b);
      } else {
        record_pair(piece, around, b, a);
      }
    }
    // The two ends face opposite ways, so their loops run in opposite senses. Walking the aft loop
    // backwards gives the pairs the same sense of rotation.
    h = from_forward ? h->next : h->prev;
  } while (h != start);
  if (piece.number_of_point_pairs == 4 && kind != frustum_box) piece.frustum_kind = frustum_four_pairs;
  // Pairs recorded before the oblique face was met may have infinite coordinates. This option
  // makes the whole record finite.
  if (oblique_note && options.finite_when_oblique) {
    for (int pair = 1; pair <= piece.number_of_point_pairs; ++pair) {
      for (int end = aft_end; end <= forward_end; ++end) {
        for (int axis = 0; axis < 3; ++axis) piece.point(pair, end)[axis].kind = RV_oneindig_type::finite;
      }
    }
  }
}

void decomposition_run::decompose(solid_type* solid, std::int32_t depth) {
  check_coinciding_opposite_faces(solid);
  // Written as a negation, so a volume that is not a number stops here too. No record is made, and
  // in check mode the target keeps its contents.
  if (!(solid_volume(solid) > no_volume)) return;
  if (split_at_centre_plane(solid, depth)) return;
  // Must precede the search for the ends: if an end plane were divided over several faces,
  // vertices in the faces not chosen would count as lying between the ends.
  merge_coplanar_faces(solid);
  const end_faces ends = CP_find_end_faces(solid);
  double xmin = 1e6;
  double xmax = -1e6;
  for (const vertex_type* v : vertices_of(solid)) {
    xmin = std::min(xmin, v->point.x);
    xmax = std::max(xmax, v->point.x);
  }
  // Serves as a flag: what matters below is whether it has become frustum_not_single.
  CP_frustum_soorten kind = frustum_oblique_end;
  for (const vertex_type* v : vertices_of(solid)) {
    // Being part of the end face is not enough. On an oblique end, vertices away from the extreme
    // x fail the test.
    const bool on_an_end = (vertex_in_face(v, ends.forward) && v->point.x > xmax - on_end) ||
                           (vertex_in_face(v, ends.aft) && v->point.x < xmin + on_end);
    if (on_an_end) continue;
    if (checking()) {
      kind = frustum_not_single;
      continue;
    }
    // A solid with vertices at x = 0, 4 and 10 is cut by the plane x = 4, and the parts are
    // decomposed in turn. If the cut fails, the next vertex is tried.
    if (cut_and_recurse(solid, vector_make(1, 0, 0, -v->point.x), depth)) return;
  }
  if (kind == frustum_not_single) {
    record(kind);
    return;
  }
  // Ends that share a corner, as in a wedge, skip the treatment of oblique ends and are recorded
  // as a frustum.
  bool touch = false;
  if (ends.forward && ends.aft) {
    for (const halfedge_type* h : halfedges_of(ends.forward->outer_loop())) {
      if (vertex_in_face(h->vertex, ends.aft)) touch = true;
    }
  }
  if (!touch && (ends.forward_not_transverse || ends.aft_not_transverse)) {
    if (!checking()) {
      double x = 0;
      // The cut goes through the aftmost corner of an oblique forward end, or else the foremost
      // corner of the aft end. A forward end leaning from x = 8 to 10 is cut at 8.
      if (ends.forward_not_transverse && ends.forward) {
        x = 1e10;
        for (const halfedge_type* h : halfedges_of(ends.forward->outer_loop())) x = std::min(x, h->vertex->point.x);
      } else if (ends.aft) {
        x = -1e10;
        for (const halfedge_type* h : halfedges_of(ends.aft->outer_loop())) x = std::max(x, h->vertex->point.x);
      }
      if (cut_and_recurse(solid, vector_make(1, 0, 0, -x), depth)) return;
    }
    // Reached in check mode, or when the cut gave no two parts with volume. The record gets a kind
    // but no pairs.
    record(frustum_oblique_end);
    return;
  }
  // Check mode does not split, so there a section with too many corners ends as frustum_not_single
  // when its pairs overflow.
  if (!checking() && split_wide_section(solid, ends, depth)) return;
  record_frustum(solid, ends);
}

bool decomposition_run::split_wide_section(solid_type* solid, const end_faces& ends, std::int32_t depth) {
  // A frustum holds 12 pairs. A section of more corners is halved along the ship, where each half has fewer; to
  // record it with its twelfth pair written over would lose part of its volume.
  const face_type* start_face = ends.forward_not_transverse ? ends.aft : ends.forward;
  if (!start_face || outer_loop_size(start_face) <= maximum_point_pairs) return false;
  vector_type0 low = vector_make(1e10, 1e10, 1e10);
  vector_type0 high = vector_make(-1e10, -1e10, -1e10);
  for (const vertex_type* v : vertices_of(solid)) {
    for (int axis = 1; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], v->point[axis]);
      high[axis] = std::max(high[axis], v->point[axis]);
    }
  }
  // The longer of breadth and height is halved, breadth when they are equal. With y from -4 to 8
  // and z from 0 to 6 the plane becomes (0, 1, 0, -2), which cuts at y = 2.
  const int axis = high.y - low.y >= high.z - low.z ? 1 : 2;
  vector_type0 plane = vector_make(0, 0, 0, -(low[axis] + high[axis]) / 2);
  plane[axis] = 1;
  return cut_and_recurse(solid, plane, depth);
}

}  // namespace

void CP_decompose_into_frustums(solid_type* solid, std::int32_t depth, decomposition_mode mode,
                                const decomposition_options& options,
                                std::unique_ptr<CP_subcompartment_shape_type>& head) {
  decomposition_run run{mode, options, &head, head.get()};
  // Check mode writes into an existing record and does nothing without one.
  if (mode == decomposition_mode::check && !head) return;
  // A call at depth 0 starts a new chain, whereas a deeper one adds to the chain it is given.
  if (depth == 0 && mode != decomposition_mode::check) CP_free_piece_chain(head);
  if (!solid) {
    if (depth == 0 && run.target) {
      if (options.set_frustum_kind) run.target->shape_type = CP_subcompartment_shape_types::shapetype_frustum;
      CP_set_box_frustum(*run.target, 0, 0, 0, 0, 0, 0);
      run.target->modification_time = next_change_stamp();
    }
    return;
  }
  // Decomposing joins faces and removes edges, so this call spares the caller's solid. In check
  // mode or at a greater depth the given solid itself is changed.
  if (depth == 0 && mode != decomposition_mode::check) {
    owned_solid copy = clone_solid(solid);
    run.decompose(copy.get(), depth);
  } else {
    run.decompose(solid, depth);
  }
}

// Works on the given solid and may change it, so a caller that must keep it passes a copy. Without
// a solid the shape becomes a box with all sides at 0.
void CP_classify_into(solid_type* solid, const decomposition_options& options, CP_subcompartment_shape_type& shape) {
  decomposition_run run{decomposition_mode::check, options, nullptr, &shape};
  if (!solid) {
    if (options.set_frustum_kind) shape.shape_type = CP_subcompartment_shape_types::shapetype_frustum;
    CP_set_box_frustum(shape, 0, 0, 0, 0, 0, 0);
    shape.modification_time = next_change_stamp();
    return;
  }
  run.decompose(solid, 0);
}

void CP_classify_solid_as_frustum(CP_subcompartment_shape_type& shape, RV_solid_en_tijd_opslag_type& space) {
  // The shape keeps the address of the space, which must therefore stay in place for as long as
  // the shape refers to it.
  shape.current_solid = &space;
  shape.classified = true;
  // Classifying cleans the solid: it takes out the seams, joining faces whose normals differ by less than some
  // 4.5 mrad, and the edges shorter than a tenth of a millimetre with the faces they leave. The space is the
  // subdivision's, which must keep its volume to the last bit: the classification works on a copy.
  const owned_solid copy = space.solid ? clone_solid(space.solid.get()) : owned_solid{};
  CP_classify_into(copy.get(), {}, shape);
}

namespace {

CP_frustum_classification classified_aside(const solid_type& solid, CP_subcompartment_shape_type& scratch) {
  const owned_solid copy = clone_solid(&solid);
  decomposition_run run{decomposition_mode::check, {}, nullptr, &scratch};
  // Records are counted but draw no stamps, so that whoever applies the result can draw them
  // later.
  run.stamps_aside = true;
  run.decompose(copy.get(), 0);
  CP_frustum_classification made;
  made.records = run.records;
  made.frustum_kind = scratch.frustum_kind;
  made.number_of_point_pairs = scratch.number_of_point_pairs;
  made.pairs.reserve(static_cast<std::size_t>(run.highest_pair));
  // Reads up to the highest pair written, not just the final count: if one record wrote 6 pairs
  // and the last one 4, all 6 are copied, as classifying straight into the shape would leave them.
  // Const access keeps the reading from asking for writable storage.
  for (int pair = 1; pair <= run.highest_pair; ++pair)
    made.pairs.push_back(std::as_const(scratch.frustum_points)[pair]);
  return made;
}

}  // namespace

CP_frustum_classification CP_classify_solid_aside(const solid_type& solid, CP_subcompartment_shape_type& scratch) {
  // With a deferral already running on this thread, or none possible, the work is done directly.
  if (deferred_numbers::of_this_thread() || !deferred_numbers::possible()) return classified_aside(solid, scratch);
  // The copy and all that its classification makes of it go before it ends. Made under a deferral, they keep out of
  // the lists of solids and draw stand-ins for their numbers, and what they drew is drawn at once at the end: side by
  // side, the lock of the lists and the counters were what the copies waited for.
  deferred_numbers numbers;
  CP_frustum_classification made;
  {
    // The deferral must end before the numbers are dropped, hence the inner block. The result is
    // declared outside it because it is returned afterwards.
    const numbering_deferred deferred(numbers);
    made = classified_aside(solid, scratch);
  }
  numbers.drop();
  return made;
}

void CP_apply_frustum_classification(CP_subcompartment_shape_type& shape, RV_solid_en_tijd_opslag_type& space,
                                     const CP_frustum_classification& made) {
  std::optional<FILETIME> last_record;
  // One stamp is drawn per record, as direct classification would do, and the last one is kept: 3
  // records advance the stamps by 3. With no records the time of the shape stays as it was.
  for (std::int32_t record = 0; record < made.records; ++record) last_record = next_change_stamp();
  CP_write_frustum_classification(shape, space, made, last_record);
}

void CP_write_frustum_classification(CP_subcompartment_shape_type& shape, RV_solid_en_tijd_opslag_type& space,
                                     const CP_frustum_classification& made, std::optional<FILETIME> last_record) {
  shape.current_solid = &space;
  shape.classified = true;
  if (last_record) shape.modification_time = *last_record;
  // Without a record, the kind and count in the result are merely what the scratch shape held
  // before, so the shape keeps its own.
  if (made.records == 0) return;
  shape.frustum_kind = made.frustum_kind;
  shape.number_of_point_pairs = made.number_of_point_pairs;
  // The list counts from 0 and the table of pairs from 1. Pairs beyond the end of the list are
  // left as they are.
  for (std::size_t k = 0; k < made.pairs.size(); ++k)
    shape.frustum_points[static_cast<std::int64_t>(k) + 1] = made.pairs[k];
}

}  // namespace sombrelk
