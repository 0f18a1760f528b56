/*
 * Builds solids from flat outlines. A polygon grows from a one-vertex solid by a strut to each
 * further corner, and the edge that closes the ring splits its face into the two sides of a
 * lamina. Sweeping raises a face: rulings rise from the vertices of a loop, and joining
 * neighbouring tops cuts off a side face per edge. The unit cube is both steps in a row.
 */
#include <string>

#include "base/text/translation.hpp"
#include "brep/euler/edits.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/primitives.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

line_place start_line(solid_type* solid, std::string_view name) {
  line_type* line = new_line(solid, name);
  return {line, new_line_chain(line)};
}

void finish_line(line_type* line) {
  if (auto* hooks = geometry_hooks(); hooks && line) hooks->line_finished(line);
}

// Takes over x, y and z alone, so the w of a caller's corner does not reach the vertex.
vector_type0 as_point(const vector_type0& v) { return vector_make(v.x, v.y, v.z); }

/// The half-edge of the loop that starts at an end of `line`, or else its first.
halfedge_type* start_of_line_in_loop(const loop_type* loop, const line_type* line) {
  for (halfedge_type* h : halfedges_of(loop))
    if (h->edge->line() == line && halfedge_starts_line(h)) return h;
  return loop->first_halfedge;
}

class sweep {
 public:
  explicit sweep(const vector_type0& displacement) : displacement_(displacement) {}

  void move_loop(loop_type* loop) {
    const edge_type* first_edge = loop->first_halfedge->edge;
    // A loop that is a lone vertex gets one ruling and no side face.
    if (!first_edge) return make_ruling(loop->first_halfedge);
    const line_type* profile = first_edge->line();
    copy_ = profile ? start_line(loop->face->solid, profile->name + "#2") : line_place{};

    halfedge_type* const first = profile ? start_of_line_in_loop(loop, profile) : loop->first_halfedge->next;
    // Read before the first ruling goes in, as that ruling takes the place before `first`. With
    // four edges, the loop below runs three times, adding a ruling and a side each time, and the
    // call after it closes the fourth side against the first ruling.
    const halfedge_type* const last = first->prev;
    make_ruling(first);
    halfedge_type* h = first;
    while (h != last) {
      halfedge_type* following = h->next;
      make_ruling(following);
      close_side(h);
      h = following;
    }
    close_side(h);
    finish_line(copy_.line);
  }

 private:
  void make_ruling(halfedge_type* h) {
    line_place place;
    if (copy_.line) place = start_line(solid_of(h), "Cylinder ruling #" + std::to_string(++rulings_));
    const vertex_type* foot = h->vertex;
    LMEV(h, h, vector_add(foot->point, displacement_), place)->set_tag(foot->tag());
    finish_line(place.line);
  }

  /// Joins the tops of the rulings at the two ends of `h`.
  void close_side(halfedge_type* h) {
    if (copy_.line && halfedge_at_chain_boundary(h)) copy_.chain = new_line_chain(copy_.line, copy_.chain);
    // With rulings at both ends of `h`, `h->prev` starts at the top of one and `h->next->next` at
    // the top of the other.
    LMEF(h->prev, h->next->next, 0, {copy_.line, copy_.chain, h->prev->vertex->number, false, true});
  }

  vector_type0 displacement_;
  line_place copy_;
  int rulings_ = 0;
};

}  // namespace

lamina make_polygon_solid(std::span<const polygon_corner> corners, std::string_view name, line_recording lines) {
  require(corners.size() >= 2, "a polygon needs two corners");
  owned_solid solid = MVFS(as_point(corners.front().point), {.name = name});
  face_type* face = solid->faces;
  vertex_type* first = solid->vertices;
  first->set_tag(corners.front().tag);
  line_place place = lines == line_recording::on ? start_line(solid.get(), translate("Polygon")) : line_place{};

  vertex_type* last = first;
  for (const polygon_corner& corner : corners.subspan(1)) {
    last = make_strut_at_vertex(face, last, as_point(corner.point), place.line, place.chain, last->number);
    last->set_tag(corner.tag);
    // Done after the strut to this corner is recorded, so the new chain begins with the edge that
    // leaves the corner. The four flags of the unit square thus give four chains of one edge; the
    // first corner's flag is not read.
    if (place.line && corner.starts_chain) place.chain = new_line_chain(place.line, place.chain);
  }
  face_type* second_face = join_vertices_in_face(face, first, last, 0, place);
  finish_line(place.line);
  return {std::move(solid), face, second_face};
}

void sweep_face(face_type* face, const vector_type0& displacement) {
  sweep motion(displacement);
  for (loop_type* loop : loops_of(face)) motion.move_loop(loop);
}

owned_solid make_unit_cube_solid(std::string_view name, line_recording lines) {
  constexpr std::array<polygon_corner, 4> square{
      {{{0, 0, 0}, 0, true}, {{0, 0, 1}, 0, true}, {{0, 1, 1}, 0, true}, {{0, 1, 0}, 0, true}}};
  lamina side = make_polygon_solid(square, name, lines);
  sweep_face(side.first_face, vector_along_axis(0));
  return std::move(side.solid);
}

}  // namespace sombrelk
