#include "brep/shapes/packed_solid.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "brep/model/deferred_numbering.hpp"
#include "brep/model/detail/linked_list.hpp"
#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

// The block: a header, then arrays of the counts that it gives, each from a multiple of 8 bytes. Records refer to
// each other by their place: a vertex by its place in the solid's list, a half-edge by its place in the walk of the
// faces, their loops and their rings, each ring from its loop's first half-edge. Arrays marked "if" are there only when
// one record of theirs holds something: a cell of the subdivision has none of them, and its faces one loop each. A
// place, and the size of a ring, takes two bytes in a solid of fewer than 65,536 half-edges and vertices, else four;
// a point takes its x, y and z alone when every point's w is 1.

enum section_bit : std::uint32_t {
  vertex_tags = 1,
  face_extras = 2,
  edge_spheres = 4,
  solid_sphere = 8,
  point_weights = 16,
  wide_places = 32,
  solid_references = 64,
  face_classes = 128,
  face_loops = 256,
};

constexpr std::int32_t narrow_places = 65536;

struct header {
  std::int32_t vertices = 0;
  std::int32_t faces = 0;
  std::int32_t loops = 0;
  std::int32_t halfedges = 0;
  std::int32_t edges = 0;
  std::int32_t name_length = 0;
  std::int32_t properties = 0;
  std::int32_t serial = 0;
  std::int32_t aux_int = 0;
  std::uint32_t sections = 0;
  solid_kind kind = solid_kind::hull;
  char tag_char = ' ';
  bool attribute_flag = false;
  BREP_geometrische_afrondmethode_type rounding_method = BREP_geometrische_afrondmethode_type::none;
  gewenste_face_equation_type face_equation_mode = gewenste_face_equation_type::recomputed;
  solid_list list = solid_list::main;
};

struct solid_references_entry {
  void* aux_ref_1 = nullptr;
  void* aux_ref_2 = nullptr;
  void* aux_ref_3 = nullptr;
};

struct face_entry {
  std::int32_t solid_serial = 0;
  std::uint16_t state_code = 0;
  std::int16_t active = 0;
};

/// Without the section, a face has one loop, which is its outer loop.
struct face_loops_entry {
  std::int32_t loops = 0;
  std::int32_t outer_loop = -1;  ///< its place among the face's loops; -1 for none
};

struct face_extra {
  void* aux_ref_1 = nullptr;
  bool has_plane = false;
  bool has_sphere = false;
  vector_type0 plane = vector_all_zero();
  space_type sphere;
};

struct edge_sphere {
  bool has_sphere = false;
  space_type sphere;
};

constexpr std::size_t aligned(std::size_t size) { return (size + 7) / 8 * 8; }

std::size_t point_size(const header& h) {
  return h.sections & section_bit::point_weights ? sizeof(vector_type0) : 3 * sizeof(double);
}

std::size_t place_size(const header& h) {
  return h.sections & section_bit::wide_places ? sizeof(std::int32_t) : sizeof(std::uint16_t);
}

/// Where each array begins.
struct block_layout {
  std::size_t points = 0;
  std::size_t vertex_halfedges = 0;  ///< the place of one that starts there, plus 1; 0 for none
  std::size_t vertex_flags = 0;
  std::size_t vertex_tags = 0;
  std::size_t solid_references = 0;
  std::size_t faces = 0;
  std::size_t face_classes = 0;
  std::size_t face_loops = 0;
  std::size_t face_extras = 0;
  std::size_t loop_sizes = 0;
  std::size_t ring = 0;
  std::size_t edges = 0;
  std::size_t edge_spheres = 0;
  std::size_t solid_sphere = 0;
  std::size_t name = 0;
  std::size_t size = 0;

  explicit block_layout(const header& h) {
    const auto count = [](std::int32_t n) { return static_cast<std::size_t>(n); };
    std::size_t at = aligned(sizeof(header));
    const auto take = [&at](std::size_t bytes) { return std::exchange(at, aligned(at + bytes)); };
    points = take(count(h.vertices) * point_size(h));
    vertex_halfedges = take(count(h.vertices) * place_size(h));
    vertex_flags = take(count(h.vertices) * sizeof(std::int16_t));
    vertex_tags = take(h.sections & section_bit::vertex_tags ? count(h.vertices) * sizeof(intptr_t) : 0);
    solid_references = take(h.sections & section_bit::solid_references ? sizeof(solid_references_entry) : 0);
    faces = take(count(h.faces) * sizeof(face_entry));
    face_classes = take(h.sections & section_bit::face_classes ? count(h.faces) * sizeof(intptr_t) : 0);
    face_loops = take(h.sections & section_bit::face_loops ? count(h.faces) * sizeof(face_loops_entry) : 0);
    face_extras = take(h.sections & section_bit::face_extras ? count(h.faces) * sizeof(face_extra) : 0);
    loop_sizes = take(count(h.loops) * place_size(h));
    ring = take(count(h.halfedges) * place_size(h));
    edges = take(count(h.edges) * 2 * place_size(h));
    edge_spheres = take(h.sections & section_bit::edge_spheres ? count(h.edges) * sizeof(edge_sphere) : 0);
    solid_sphere = take(h.sections & section_bit::solid_sphere ? sizeof(space_type) : 0);
    name = take(count(h.name_length));
    size = at;
  }
};

template <class T>
void put(std::byte* data, std::size_t offset, std::size_t index, const T& value) {
  std::memcpy(data + offset + index * sizeof(T), &value, sizeof(T));
}

template <class T>
T get(const std::byte* data, std::size_t offset, std::size_t index) {
  T value;
  std::memcpy(&value, data + offset + index * sizeof(T), sizeof(T));
  return value;
}

auto at(std::int32_t index) { return static_cast<std::size_t>(index); }

/// A place or a ring's size: two bytes unless the header says that the solid has `narrow_places` or more records of a
/// kind.
void put_place(std::byte* data, const header& h, std::size_t offset, std::size_t index, std::int32_t value) {
  if (h.sections & section_bit::wide_places) {
    put(data, offset, index, value);
  } else {
    put(data, offset, index, static_cast<std::uint16_t>(value));
  }
}

std::int32_t get_place(const std::byte* data, const header& h, std::size_t offset, std::size_t index) {
  if (h.sections & section_bit::wide_places) return get<std::int32_t>(data, offset, index);
  return get<std::uint16_t>(data, offset, index);
}

void put_point(std::byte* data, std::uint32_t sections, std::size_t offset, std::size_t index,
               const vector_type0& point) {
  if (sections & section_bit::point_weights) {
    put(data, offset, index, point);
  } else {
    put(data, offset, index, std::array{point.x, point.y, point.z});
  }
}

vector_type0 get_point(const std::byte* data, std::uint32_t sections, std::size_t offset, std::size_t index) {
  if (sections & section_bit::point_weights) return get<vector_type0>(data, offset, index);
  const auto xyz = get<std::array<double, 3>>(data, offset, index);
  return vector_make(xyz[0], xyz[1], xyz[2]);
}

intptr_t face_class_of(const std::byte* data, const header& h, const block_layout& layout, std::size_t face) {
  return h.sections & section_bit::face_classes ? get<intptr_t>(data, layout.face_classes, face) : 0;
}

face_loops_entry face_loops_of(const std::byte* data, const header& h, const block_layout& layout, std::size_t face) {
  if (h.sections & section_bit::face_loops) return get<face_loops_entry>(data, layout.face_loops, face);
  return {.loops = 1, .outer_loop = 0};
}

bool weight_is_one(const vector_type0& point) {
  return std::bit_cast<std::uint64_t>(point.w) == std::bit_cast<std::uint64_t>(1.0);
}

/// Faces whose rings are walked side by side at a time.
constexpr std::size_t rings_side_by_side = 16;

struct record_counts {
  std::int32_t vertices = 0;
  std::int32_t faces = 0;
  std::int32_t edges = 0;
  std::int32_t halfedges = 0;
};

/// Asks for the memory of a record that a walk will come to, without waiting for it: a record may straddle two lines.
template <class Record>
void fetch_ahead(const Record* record) {
  __builtin_prefetch(record);
  __builtin_prefetch(reinterpret_cast<const char*>(record) + sizeof(Record) - 1);
}

/// The records of the solid, counted as its walks count them, several rings at a time. A solid that was made a while
/// ago lies in slots scattered over the memory, and a walk along one of its lists waits for each record in turn: here
/// the faces go first, the rings of a batch of them side by side, and each half-edge asks for its edge and its vertex
/// as it is passed, so that the lists of vertices and edges, walked side by side last, find their records at hand, and
/// so do the walks of the packing after it.
record_counts count_records(const solid_type& solid) {
  record_counts counts;
  std::array<const halfedge_type*, rings_side_by_side> first{};
  std::array<const halfedge_type*, rings_side_by_side> at{};
  std::size_t batch = 0;
  const auto walk_rings = [&] {
    for (bool going = batch > 0; going;) {
      going = false;
      for (std::size_t i = 0; i < batch; ++i) {
        if (!at[i]) continue;
        ++counts.halfedges;
        if (at[i]->edge) fetch_ahead(at[i]->edge);
        if (at[i]->vertex) fetch_ahead(at[i]->vertex);
        at[i] = at[i]->next;
        if (at[i] == first[i]) at[i] = nullptr;
        going = going || at[i];
      }
    }
    batch = 0;
  };
  for (const face_type* face = solid.faces; face; face = face->next == solid.faces ? nullptr : face->next) {
    ++counts.faces;
    for (const loop_type* loop : loops_of(face)) {
      if (!loop->first_halfedge) continue;
      first[batch] = at[batch] = loop->first_halfedge;
      if (++batch == rings_side_by_side) walk_rings();
    }
  }
  walk_rings();
  const vertex_type* vertex = solid.vertices;
  const edge_type* edge = solid.edges;
  while (vertex || edge) {
    if (vertex) {
      ++counts.vertices;
      vertex = vertex->next == solid.vertices ? nullptr : vertex->next;
    }
    if (edge) {
      ++counts.edges;
      edge = edge->next == solid.edges ? nullptr : edge->next;
    }
  }
  return counts;
}

/// The places of records, looked up by address in an open table of at least twice as many slots: a subdivision packs
/// thousands of cells, and a sorted array searched for each place took longer than the rest of the packing.
template <class Record>
class places {
 public:
  /// Holds no record, with room for `count`.
  void clear(std::int32_t count) {
    std::size_t size = least_slots;
    while (size < 2 * static_cast<std::size_t>(std::max(count, 0))) size *= 2;
    slots_.assign(size, {});
    shift_ = 64 - std::countr_zero(size);
    count_ = 0;
  }
  /// A record met twice keeps the place where it was met first.
  void add(const Record* record) {
    if (2 * static_cast<std::size_t>(count_ + 1) > slots_.size()) grow();
    if (insert(record, count_)) ++count_;
  }
  /// -1 for a record that is not there.
  std::int32_t of(const Record* record) const {
    if (!record) return -1;
    for (std::size_t i = slot_of(record);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].record == record) return slots_[i].place;
      if (!slots_[i].record) return -1;
    }
  }

 private:
  struct slot {
    const Record* record = nullptr;
    std::int32_t place = -1;
  };
  static constexpr std::size_t least_slots = 16;

  std::size_t slot_of(const Record* record) const {
    return static_cast<std::size_t>((std::bit_cast<std::uintptr_t>(record) * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  bool insert(const Record* record, std::int32_t place) {
    for (std::size_t i = slot_of(record);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].record == record) return false;
      if (!slots_[i].record) {
        slots_[i] = {record, place};
        return true;
      }
    }
  }
  void grow() {
    std::vector<slot> held = std::move(slots_);
    slots_.assign(held.size() * 2, {});
    --shift_;
    for (const slot& s : held) {
      if (s.record) insert(s.record, s.place);
    }
  }

  std::vector<slot> slots_;
  int shift_ = 64;
  std::int32_t count_ = 0;
};

/// The half-edges in the order of the block, the loops that they are in and the sections that the records ask for.
struct solid_walk {
  std::vector<const halfedge_type*> halfedges;
  std::vector<std::int32_t> ring_sizes;
  std::vector<face_loops_entry> face_loops;
  places<halfedge_type> halfedge_places;
  places<vertex_type> vertex_places;
  std::uint32_t sections = 0;
  std::int32_t loops = 0;
  bool consistent = true;

  void walk(const solid_type& solid, const record_counts& counts) {
    halfedges.clear();
    ring_sizes.clear();
    face_loops.clear();
    halfedges.reserve(static_cast<std::size_t>(counts.halfedges));
    face_loops.reserve(static_cast<std::size_t>(counts.faces));
    halfedge_places.clear(counts.halfedges);
    vertex_places.clear(counts.vertices);
    sections = 0;
    loops = 0;
    consistent = true;
    for (const vertex_type* vertex : vertices_of(&solid)) {
      vertex_places.add(vertex);
      if (vertex->tag() != 0) sections |= section_bit::vertex_tags;
      if (!weight_is_one(vertex->point)) sections |= section_bit::point_weights;
    }
    for (const face_type* face : faces_of(&solid)) {
      face_loops_entry entry;
      const loop_type* outer = face->outer_loop();
      for (const loop_type* loop : loops_of(face)) {
        if (loop == outer) entry.outer_loop = entry.loops;
        ++entry.loops;
        consistent = consistent && loop->face == face;
        std::int32_t size = 0;
        for (const halfedge_type* h : halfedges_of(loop)) {
          consistent = consistent && h->loop == loop && h->next->prev == h;
          halfedge_places.add(h);
          halfedges.push_back(h);
          ++size;
        }
        ring_sizes.push_back(size);
      }
      // An outer loop that is not among the face's loops.
      consistent = consistent && (!outer || entry.outer_loop >= 0);
      if (entry.loops != 1 || entry.outer_loop != 0) sections |= section_bit::face_loops;
      if (face->face_klasse != 0) sections |= section_bit::face_classes;
      if (face->aux_ref_1() || face->plane() || face->sphere()) sections |= section_bit::face_extras;
      loops += entry.loops;
      face_loops.push_back(entry);
    }
  }
};

}  // namespace

std::optional<packed_solid> packed_solid::pack(const solid_type& solid) {
  if (solid.lines || solid.b_splines() || solid.cloud_info()) return std::nullopt;
  const record_counts counts = count_records(solid);
  solid_walk walk;
  walk.walk(solid, counts);
  if (!walk.consistent) return std::nullopt;

  header h;
  h.vertices = counts.vertices;
  h.faces = counts.faces;
  h.sections = walk.sections;
  h.loops = walk.loops;
  h.halfedges = static_cast<std::int32_t>(walk.halfedges.size());
  h.edges = counts.edges;
  h.name_length = static_cast<std::int32_t>(solid.name.size());
  h.properties = solid.properties;
  h.serial = solid.serial;
  h.aux_int = solid.aux_int;
  h.kind = solid.kind;
  h.tag_char = solid.tag_char;
  h.attribute_flag = solid.attribute_flag;
  h.rounding_method = solid.rounding_method;
  h.face_equation_mode = solid.face_equation_mode;
  h.list = solid.list;
  const solid_references_entry references{solid.aux_ref_1(), solid.aux_ref_2(), solid.aux_ref_3()};
  if (references.aux_ref_1 || references.aux_ref_2 || references.aux_ref_3) {
    h.sections |= section_bit::solid_references;
  }
  if (h.halfedges >= narrow_places || h.vertices >= narrow_places) h.sections |= section_bit::wide_places;
  for (const edge_type* edge : edges_of(&solid)) {
    if (edge->line() || edge->chain() || edge->next_in_line() || edge->prev_in_line()) return std::nullopt;
    if (edge->sphere()) h.sections |= section_bit::edge_spheres;
  }
  if (solid.sphere) h.sections |= section_bit::solid_sphere;

  const block_layout layout(h);
  packed_solid packed(layout.size);
  std::byte* data = packed.data_.get();
  put(data, 0, 0, h);
  if (h.sections & section_bit::solid_references) put(data, layout.solid_references, 0, references);
  std::size_t i = 0;
  for (const vertex_type* vertex : vertices_of(&solid)) {
    std::int32_t halfedge = -1;
    if (vertex->halfedge) {
      halfedge = walk.halfedge_places.of(vertex->halfedge);
      if (halfedge < 0) return std::nullopt;
    }
    put_point(data, h.sections, layout.points, i, vertex->point);
    put_place(data, h, layout.vertex_halfedges, i, halfedge + 1);
    put(data, layout.vertex_flags, i, vertex->side_flags);
    if (h.sections & section_bit::vertex_tags) put(data, layout.vertex_tags, i, vertex->tag());
    ++i;
  }
  for (std::size_t loop = 0; loop < walk.ring_sizes.size(); ++loop) {
    put_place(data, h, layout.loop_sizes, loop, walk.ring_sizes[loop]);
  }
  i = 0;
  for (const face_type* face : faces_of(&solid)) {
    put(data, layout.faces, i,
        face_entry{.solid_serial = face->solid_serial, .state_code = face->state_code, .active = face->active});
    if (h.sections & section_bit::face_classes) put(data, layout.face_classes, i, face->face_klasse);
    if (h.sections & section_bit::face_loops) put(data, layout.face_loops, i, walk.face_loops[i]);
    if (h.sections & section_bit::face_extras) {
      face_extra extra{.aux_ref_1 = face->aux_ref_1(),
                       .has_plane = face->plane() != nullptr,
                       .has_sphere = face->sphere() != nullptr};
      if (face->plane()) extra.plane = *face->plane();
      if (face->sphere()) extra.sphere = *face->sphere();
      put(data, layout.face_extras, i, extra);
    }
    ++i;
  }
  for (std::size_t k = 0; k < walk.halfedges.size(); ++k) {
    const halfedge_type* halfedge = walk.halfedges[k];
    const std::int32_t vertex = walk.vertex_places.of(halfedge->vertex);
    if (vertex < 0) return std::nullopt;
    // A half-edge whose edge is not the solid's, or names it without being one of its two.
    if (halfedge->edge && halfedge->edge->he1 != halfedge && halfedge->edge->he2 != halfedge) return std::nullopt;
    put_place(data, h, layout.ring, k, vertex);
  }
  i = 0;
  for (const edge_type* edge : edges_of(&solid)) {
    const std::int32_t he1 = walk.halfedge_places.of(edge->he1);
    const std::int32_t he2 = walk.halfedge_places.of(edge->he2);
    if (he1 < 0 || he2 < 0 || edge->he1->edge != edge || edge->he2->edge != edge) return std::nullopt;
    put_place(data, h, layout.edges, 2 * i, he1);
    put_place(data, h, layout.edges, 2 * i + 1, he2);
    if (h.sections & section_bit::edge_spheres) {
      edge_sphere sphere{.has_sphere = edge->sphere() != nullptr};
      if (edge->sphere()) sphere.sphere = *edge->sphere();
      put(data, layout.edge_spheres, i, sphere);
    }
    ++i;
  }
  if (solid.sphere) put(data, layout.solid_sphere, 0, *solid.sphere);
  std::memcpy(data + layout.name, solid.name.data(), solid.name.size());
  return packed;
}

owned_solid packed_solid::unpack() const {
  const std::byte* data = data_.get();
  const auto h = get<header>(data, 0, 0);
  const block_layout layout(h);
  owned_solid solid = create_solid(h.list);
  solid->name.assign(reinterpret_cast<const char*>(data + layout.name), at(h.name_length));
  solid->properties = h.properties;
  solid->tag_char = h.tag_char;
  solid->attribute_flag = h.attribute_flag;
  solid->kind = h.kind;
  solid->serial = h.serial;
  solid->rounding_method = h.rounding_method;
  solid->face_equation_mode = h.face_equation_mode;
  solid->aux_int = h.aux_int;
  if (h.sections & section_bit::solid_references) {
    const auto references = get<solid_references_entry>(data, layout.solid_references, 0);
    solid_extras& extras = solid->extras();
    extras.aux_ref_1 = references.aux_ref_1;
    extras.aux_ref_2 = references.aux_ref_2;
    extras.aux_ref_3 = references.aux_ref_3;
  }
  if (h.sections & section_bit::solid_sphere) {
    solid->sphere = std::make_unique<space_type>(get<space_type>(data, layout.solid_sphere, 0));
  }

  // New records go to the head of their lists, so the lists are made from their ends.
  std::vector<vertex_type*> vertices(at(h.vertices));
  for (std::int32_t i = h.vertices; i-- > 0;) {
    vertex_type* vertex = vertices[at(i)] = new_vertex(solid.get());
    vertex->point = get_point(data, h.sections, layout.points, at(i));
    vertex->side_flags = get<std::int16_t>(data, layout.vertex_flags, at(i));
    if (h.sections & section_bit::vertex_tags) vertex->set_tag(get<intptr_t>(data, layout.vertex_tags, at(i)));
  }
  std::vector<halfedge_type*> halfedges(at(h.halfedges));
  for (halfedge_type*& made : halfedges) made = allocate_record<halfedge_type>();
  std::vector<face_type*> faces(at(h.faces));
  for (std::int32_t i = h.faces; i-- > 0;) faces[at(i)] = new_face(solid.get());

  std::size_t loop_index = 0;
  std::size_t first = 0;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    face_type* face = faces[f];
    const auto entry = get<face_entry>(data, layout.faces, f);
    const face_loops_entry loops = face_loops_of(data, h, layout, f);
    face->face_klasse = face_class_of(data, h, layout, f);
    face->solid_serial = entry.solid_serial;
    face->state_code = entry.state_code;
    face->active = entry.active;
    if (h.sections & section_bit::face_extras) {
      const auto extra = get<face_extra>(data, layout.face_extras, f);
      auto& extras = face->extras();
      extras.aux_ref_1 = extra.aux_ref_1;
      if (extra.has_plane) extras.plane = std::make_unique<vector_type0>(extra.plane);
      if (extra.has_sphere) extras.sphere = std::make_unique<space_type>(extra.sphere);
    }
    loop_type* last = nullptr;
    for (std::int32_t l = 0; l < loops.loops; ++l) {
      auto* loop = allocate_record<loop_type>();
      link_record(face->loops, loop, last);
      last = loop;
      loop->face = face;
      if (l == loops.outer_loop) face->outer_loop_place = l;
      const auto size = at(get_place(data, h, layout.loop_sizes, loop_index++));
      for (std::size_t k = 0; k < size; ++k) {
        halfedge_type* made = halfedges[first + k];
        made->vertex = vertices[at(get_place(data, h, layout.ring, first + k))];
        made->loop = loop;
        made->next = halfedges[first + (k + 1) % size];
        made->prev = halfedges[first + (k + size - 1) % size];
      }
      if (size > 0) loop->first_halfedge = halfedges[first];
      first += size;
    }
  }
  for (std::int32_t i = h.edges; i-- > 0;) {
    edge_type* edge = new_edge(solid.get());
    edge->he1 = halfedges[at(get_place(data, h, layout.edges, 2 * at(i)))];
    edge->he2 = halfedges[at(get_place(data, h, layout.edges, 2 * at(i) + 1))];
    edge->he1->edge = edge->he2->edge = edge;
    if (h.sections & section_bit::edge_spheres) {
      if (const auto sphere = get<edge_sphere>(data, layout.edge_spheres, at(i)); sphere.has_sphere) {
        edge->extras().sphere = std::make_unique<space_type>(sphere.sphere);
      }
    }
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const std::int32_t halfedge = get_place(data, h, layout.vertex_halfedges, i) - 1;
    vertices[i]->halfedge = halfedge < 0 ? nullptr : halfedges[at(halfedge)];
  }
  return solid;
}

void packed_solid::draw_unpacked_numbers() const {
  const auto h = get<header>(data_.get(), 0, 0);
  // The solid's record draws its number and a serial, then come its vertices and its faces.
  next_number(no_number, numbering.solids);
  next_number(no_number, solid_serial_counter());
  for (std::int32_t i = 0; i < h.vertices; ++i) next_number(no_number, numbering.vertices);
  for (std::int32_t i = 0; i < h.faces; ++i) next_number(no_number, numbering.faces);
}

packed_solid::numbers_drawn packed_solid::numbers_unpacking_draws() const {
  const auto h = get<header>(data_.get(), 0, 0);
  return {.solids = 1, .vertices = h.vertices, .faces = h.faces};
}

void packed_solid::draw_unpacked_numbers(const numbers_drawn& drawn) {
  const auto draw = [](std::int64_t count, number_counter& counter) {
    if (deferred_numbers::of_this_thread()) {
      // Each draw gets its stand-in, as one by one.
      for (std::int64_t i = 0; i < count; ++i) next_number(no_number, counter);
      return;
    }
    // The counters wrap as the draws one by one would.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    for (; count > 0; count -= most) {
      counter.fetch_add(static_cast<std::int32_t>(std::min(count, most)), std::memory_order_relaxed);
    }
  };
  draw(drawn.solids, numbering.solids);
  draw(drawn.solids, solid_serial_counter());
  draw(drawn.vertices, numbering.vertices);
  draw(drawn.faces, numbering.faces);
}

void packed_solid::renumber_as_unpacked(solid_type& solid) const {
  relist_as_made(solid);
  solid.number = next_number(no_number, numbering.solids);
  // `unpack` gives the solid its serial from the block, after drawing one.
  next_number(no_number, solid_serial_counter());
  // The records were made from the ends of their lists, and drew their numbers in that order.
  const auto from_the_end = [](auto* first, number_counter& counter) {
    auto* record = first;
    while (record && record->next) record = record->next;
    for (; record; record = record->prev) record->number = next_number(no_number, counter);
  };
  from_the_end(solid.vertices, numbering.vertices);
  from_the_end(solid.faces, numbering.faces);
}

owned_solid packed_solid::unpack_as_clone() const {
  const std::byte* data = data_.get();
  const auto h = get<header>(data, 0, 0);
  const block_layout layout(h);
  owned_solid copy = create_solid(h.list);
  copy->serial = h.serial;
  copy->rounding_method = h.rounding_method;

  std::vector<vertex_type*> vertices(at(h.vertices));
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = new_vertex(copy.get());
    vertices[i]->point = get_point(data, h.sections, layout.points, i);
  }
  // The edge of each half-edge of the block, and the copy's edges, made as the rings first come to them.
  std::vector<std::int32_t> edge_of(at(h.halfedges), -1);
  for (std::int32_t i = 0; i < h.edges; ++i) {
    edge_of[at(get_place(data, h, layout.edges, 2 * at(i)))] = i;
    edge_of[at(get_place(data, h, layout.edges, 2 * at(i) + 1))] = i;
  }
  std::vector<edge_type*> edges(at(h.edges), nullptr);
  const auto copy_ring = [&](std::size_t first, std::size_t size, loop_type* loop) {
    for (std::size_t k = first; k < first + size; ++k) {
      auto* made = allocate_record<halfedge_type>();
      if (!loop->first_halfedge) loop->first_halfedge = made->prev = made;
      halfedge_type* start = loop->first_halfedge;
      *made = {
          .vertex = vertices[at(get_place(data, h, layout.ring, k))], .loop = loop, .next = start, .prev = start->prev};
      made->vertex->halfedge = made->prev->next = made;
      start->prev = made;
      if (const std::int32_t e = edge_of[k]; e >= 0) {
        edge_type*& edge = edges[at(e)];
        if (!edge) edge = new_edge(copy.get());
        (edge->he1 ? edge->he2 : edge->he1) = made;
        made->edge = edge;
      }
    }
  };

  std::size_t loop_index = 0;
  std::size_t first = 0;
  std::vector<std::pair<std::size_t, std::size_t>> rings;
  for (std::int32_t f = 0; f < h.faces; ++f) {
    const auto entry = get<face_entry>(data, layout.faces, at(f));
    const face_loops_entry loops = face_loops_of(data, h, layout, at(f));
    face_type* made = new_face(copy.get());
    made->face_klasse = face_class_of(data, h, layout, at(f));
    made->solid_serial = entry.solid_serial;
    rings.clear();
    for (std::int32_t l = 0; l < loops.loops; ++l) {
      const auto size = at(get_place(data, h, layout.loop_sizes, loop_index++));
      rings.emplace_back(first, size);
      first += size;
    }
    // The outer loop first, then the others in their order.
    if (loops.outer_loop >= 0)
      copy_ring(rings[at(loops.outer_loop)].first, rings[at(loops.outer_loop)].second, new_loop(made));
    for (std::int32_t l = 0; l < loops.loops; ++l) {
      if (l != loops.outer_loop) copy_ring(rings[at(l)].first, rings[at(l)].second, new_loop(made));
    }
  }
  return copy;
}

std::int32_t packed_solid::vertex_count() const {
  std::int32_t count = 0;
  std::memcpy(&count, data_.get() + offsetof(header, vertices), sizeof count);
  return count;
}

vector_type0 packed_solid::point(std::int32_t index) const {
  // The points come first after the header, wherever the other arrays begin.
  std::uint32_t sections = 0;
  std::memcpy(&sections, data_.get() + offsetof(header, sections), sizeof sections);
  return get_point(data_.get(), sections, aligned(sizeof(header)), at(index));
}

std::size_t packed_solid::size() const { return data_ ? block_layout(get<header>(data_.get(), 0, 0)).size : 0; }

}  // namespace sombrelk
