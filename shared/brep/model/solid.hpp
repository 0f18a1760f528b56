#pragma once

// A solid in half-edge form. It owns its faces, edges, vertices and lines; a face owns its loops and a loop its ring of
// half-edges. Every other pointer is a mere reference. Lists are doubly linked and end in null both ways; walks.hpp
// makes ranges of them. The outer loop of a face runs counter-clockwise seen from outside, its holes the other way.
//
// Any number of threads may read a solid, and different solids may be made, changed and deleted at the same time. One
// that is being changed belongs to a single thread. Members named `aux_` are free for the solid's holder to use.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "brep/model/record_name.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

struct b_spline_type;
struct edge_type;
struct face_type;
struct line_type;
struct loop_type;
struct Ruvocloud_infoblok_type;
struct solid_type;
struct vertex_type;

/// Asks for the next free identity number; in other places it stands for "none".
constexpr int32_t no_number = -1;

/// A bounding sphere.
struct space_type {
  vector_type0 centre = vector_zero();
  double radius = 0;
};

/// One side of an edge. A loop of a single vertex has one "lone" half-edge, without an edge.
struct halfedge_type {
  edge_type* edge = nullptr;
  vertex_type* vertex = nullptr;  ///< where it starts; it ends where `next` starts
  loop_type* loop = nullptr;
  halfedge_type* next = nullptr;  ///< the ring of the loop
  halfedge_type* prev = nullptr;
};

/// The bits of `vertex_type::side_flags`. A vertex on the negative side of the plane has neither of the last two.
enum vertex_flag : int32_t { vertex_marked = 1, vertex_on_positive_side = 2, vertex_on_plane = 4 };

/// A ship's subdivision has hundreds of thousands of vertices, none of which has a tag: the few tags are held apart, so
/// that the record fills 64 bytes.
struct vertex_type {
  int32_t number = 0;
  int16_t side_flags = 0;

 private:
  /// Whether the table of tags holds one for this vertex. It lies beside the side flags, so that the record has no gap.
  bool tag_held_ = false;

 public:
  halfedge_type* halfedge = nullptr;  ///< one that starts here; may be null for a vertex without edges
  vector_type0 point;
  vertex_type* next = nullptr;
  vertex_type* prev = nullptr;

  vertex_type() = default;
  vertex_type(const vertex_type&) = delete;
  vertex_type& operator=(const vertex_type&) = delete;
  ~vertex_type() {
    if (tag_held_) set_tag(0);
  }

  /// The holder's: a number or an address; 0 for none.
  intptr_t tag() const { return tag_held_ ? held_tag() : 0; }
  void set_tag(intptr_t tag);

 private:
  intptr_t held_tag() const;
};

/// A run of the edges of a line.
struct line_keten_type {
  int32_t number = 0;
  line_keten_type* next = nullptr;
  line_keten_type* prev = nullptr;
  line_type* line = nullptr;
  b_spline_type* spline = nullptr;  ///< its curved description, if any: a member of the solid's `b_splines`
};

/// What few edges have: a place in one of the solid's lines, and a bounding sphere.
struct edge_extras {
  edge_type* next_in_line = nullptr;
  edge_type* prev_in_line = nullptr;
  line_type* line = nullptr;
  line_keten_type* chain = nullptr;
  std::unique_ptr<space_type> sphere;
};

/// A solid of a ship's subdivision has tens of thousands of edges, nearly all of them in no line: what only the others
/// have is held apart, from the first change of it on.
struct edge_type {
  halfedge_type* he1 = nullptr;  ///< runs from the edge's start to its end
  halfedge_type* he2 = nullptr;
  edge_type* next = nullptr;
  edge_type* prev = nullptr;

  /// Null for an edge in no line.
  edge_type* next_in_line() const { return extras_ ? extras_->next_in_line : nullptr; }
  edge_type* prev_in_line() const { return extras_ ? extras_->prev_in_line : nullptr; }
  line_type* line() const { return extras_ ? extras_->line : nullptr; }
  line_keten_type* chain() const { return extras_ ? extras_->chain : nullptr; }
  /// Null for none.
  const space_type* sphere() const { return extras_ ? extras_->sphere.get() : nullptr; }
  /// To change them, held from the first call on.
  edge_extras& extras() {
    if (!extras_) extras_ = std::make_unique<edge_extras>();
    return *extras_;
  }

 private:
  std::unique_ptr<edge_extras> extras_;
};

struct loop_type {
  halfedge_type* first_halfedge = nullptr;
  face_type* face = nullptr;
  loop_type* next = nullptr;
  loop_type* prev = nullptr;
};

constexpr intptr_t deck_face_klasse = 1;

/// The `state_code` of a face that is new or whose boundary has changed.
constexpr uint16_t fresh_face_state = 65535;

/// What few faces have: a reference of the holder's, a bounding sphere, and the cache of `face_equation`.
struct face_extras {
  void* aux_ref_1 = nullptr;
  std::unique_ptr<space_type> sphere;
  std::unique_ptr<vector_type0> plane;
};

/// The cells of a ship's subdivision have hundreds of thousands of faces, nearly all of them without a sphere, a cached
/// plane or a reference: those are held apart, from the first change of one of them on. The outer loop is known by its
/// place among the loops, which is the first for all but a few faces, so that the record fills 64 bytes.
struct face_type {
  int32_t number = 0;
  int32_t solid_serial = 0;  ///< the `serial` of the solid that this face came from
  int16_t active = 0;
  uint16_t state_code = fresh_face_state;
  int32_t outer_loop_place = -1;  ///< the place of the outer loop among `loops`, -1 for none; see `link_loop`
  intptr_t face_klasse = 0;       ///< the maker's class of the face: a number or an address
  solid_type* solid = nullptr;
  loop_type* loops = nullptr;
  face_type* next = nullptr;
  face_type* prev = nullptr;

  /// A member of `loops`, as a rule the first; null for none.
  loop_type* outer_loop() const;

  /// Null for none.
  void* aux_ref_1() const { return extras_ ? extras_->aux_ref_1 : nullptr; }
  const space_type* sphere() const { return extras_ ? extras_->sphere.get() : nullptr; }
  /// The cache of `face_equation`.
  const vector_type0* plane() const { return extras_ ? extras_->plane.get() : nullptr; }
  /// To change them, held from the first call on.
  face_extras& extras() {
    if (!extras_) extras_ = std::make_unique<face_extras>();
    return *extras_;
  }
  /// Empties the cache of `face_equation`.
  void forget_plane() {
    if (extras_) extras_->plane.reset();
  }

 private:
  std::unique_ptr<face_extras> extras_;
};

inline loop_type* face_type::outer_loop() const {
  if (outer_loop_place < 0) return nullptr;
  loop_type* loop = loops;
  for (int32_t place = outer_loop_place; loop && place > 0; --place) loop = loop->next;
  return loop;
}

/// The plane of a line: x, z or y constant, the diagonal y + z constant, any other, or none at all.
enum class vlak_type : uint8_t { frame, waterline, buttock, diagonal, oblique, none };
enum class plaatgrens_type : uint8_t { none };
enum class lijn_op_slot_type : uint8_t { unlocked };

/// A named polyline of the solid's own edges.
struct line_type {
  int32_t number = 0;
  std::string name;
  vlak_type plane_kind = vlak_type::frame;
  plaatgrens_type plate_boundary = plaatgrens_type::none;
  bool flag_1 = false;
  bool flag_2 = false;
  bool flag_3 = false;
  bool flag_4 = false;
  void* aux_ref = nullptr;
  lijn_op_slot_type locked = lijn_op_slot_type::unlocked;
  vector_type0 plane;
  solid_type* solid = nullptr;
  vertex_type* end_vertex = nullptr;  ///< where the line stood when it lost its last edge
  void* aux_ref_2 = nullptr;
  edge_type* first_edge = nullptr;
  line_keten_type* first_chain = nullptr;
  line_type* next = nullptr;
  line_type* prev = nullptr;
};

enum class solid_kind : int32_t { hull = 0, sectional_area_curve = 1, projection_lines = 2 };
enum class BREP_geometrische_afrondmethode_type : uint8_t { none, requested, rounded };
enum class gewenste_face_equation_type : uint8_t { cached, recomputed, recomputed_afresh };

/// The two process-wide lists of solids.
enum class solid_list : uint8_t { main, secondary };

/// The bit of `solid_type::properties` by which its maker declares a solid convex.
constexpr int32_t convex_property = 1 << 15;

/// What few solids have: the holder's references, curved descriptions, and the data of a point cloud.
struct solid_extras {
  void* aux_ref_1 = nullptr;
  void* aux_ref_2 = nullptr;
  void* aux_ref_3 = nullptr;
  b_spline_type* b_splines = nullptr;  ///< attached, not owned
  std::shared_ptr<Ruvocloud_infoblok_type> cloud_info;
};

/// A ship's subdivision has a solid for each of its tens of thousands of cells, none of which has a reference of its
/// holder's, a curve or a cloud: those are held apart, from the first change of one of them on. The narrow members
/// stand together, so that little of the record is padding.
struct solid_type {
  record_name name;
  face_type* faces = nullptr;
  edge_type* edges = nullptr;
  line_type* lines = nullptr;
  vertex_type* vertices = nullptr;
  std::unique_ptr<space_type> sphere;
  solid_type* next = nullptr;  ///< other threads change these two: only solid_lists.cpp may touch them
  solid_type* prev = nullptr;
  int32_t number = 0;
  int32_t properties = 0;
  int32_t serial = 0;  ///< tells the solid, and its copies, from all others
  int32_t aux_int = 0;
  solid_kind kind = solid_kind::hull;
  char tag_char = ' ';
  bool attribute_flag = false;
  BREP_geometrische_afrondmethode_type rounding_method = BREP_geometrische_afrondmethode_type::none;
  gewenste_face_equation_type face_equation_mode = gewenste_face_equation_type::recomputed;
  solid_list list = solid_list::main;

  /// Null for none.
  void* aux_ref_1() const { return extras_ ? extras_->aux_ref_1 : nullptr; }
  void* aux_ref_2() const { return extras_ ? extras_->aux_ref_2 : nullptr; }
  void* aux_ref_3() const { return extras_ ? extras_->aux_ref_3 : nullptr; }
  b_spline_type* b_splines() const { return extras_ ? extras_->b_splines : nullptr; }
  Ruvocloud_infoblok_type* cloud_info() const { return extras_ ? extras_->cloud_info.get() : nullptr; }
  /// To change them, held from the first call on.
  solid_extras& extras() {
    if (!extras_) extras_ = std::make_unique<solid_extras>();
    return *extras_;
  }

 private:
  std::unique_ptr<solid_extras> extras_;
};

/// Deletes a solid with everything in it, whatever state it is in, and clears the pointer. Null is left alone.
void DEL_SOLID(solid_type*& solid);

/// `DEL_SOLID` of each, the nulls left alone. Where no journal and no checks go through each one's steps, the lists of
/// several are walked side by side: each step along a list waits for the memory of its record, and so their waits
/// overlap. For the thousands of cells that a large change lets go.
void delete_solids_together(std::span<solid_type*> solids);

struct solid_deleter {
  void operator()(solid_type* solid) const { DEL_SOLID(solid); }
};

/// The holder of a solid: `DEL_SOLID` when it goes.
using owned_solid = std::unique_ptr<solid_type, solid_deleter>;

/// The other side of the edge; a lone half-edge is its own mate.
inline halfedge_type* mate_halfedge(const halfedge_type* h) {
  if (!h->edge) return h->next;
  return h->edge->he1 == h ? h->edge->he2 : h->edge->he1;
}

/// The next half-edge that starts at the same vertex, clockwise seen from outside.
inline halfedge_type* next_around_vertex(const halfedge_type* h) { return mate_halfedge(h)->next; }

inline face_type* face_of(const halfedge_type* h) { return h->loop->face; }
inline solid_type* solid_of(const halfedge_type* h) { return face_of(h)->solid; }
inline const vector_type0& start_point(const halfedge_type* h) { return h->vertex->point; }
inline const vector_type0& end_point(const halfedge_type* h) { return h->next->vertex->point; }

/// The face across the edge.
inline face_type* neighbour_face(const halfedge_type* h) {
  const loop_type* loop = mate_halfedge(h)->loop;
  return loop ? loop->face : nullptr;
}

inline bool solid_is_convex(const solid_type* solid) { return (solid->properties & convex_property) != 0; }

}  // namespace sombrelk
