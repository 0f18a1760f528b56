#include "layout/compartments/detail/solid_update.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/files/file_names.hpp"
#include "base/text/translation.hpp"
#include "base/threads/critical_section.hpp"
#include "base/threads/parallel_for.hpp"
#include "brep/boolean/set_operation.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/copy.hpp"
#include "brep/shapes/transform.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/hull_forms.hpp"
#include "hull/models/parts.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

using enum CP_subcompartment_shape_types;

/// Sections closer than this (m) are one frame.
constexpr double same_frame = 0.0001;
/// How far (m) an identification point keeps from the sides of the ship's box.
constexpr double identification_inset = 0.01;

/// The body of what lies both in the solid and in the hull; none without either.
owned_model hull_body(const solid_type* solid, zijde_type side, preparation_level level) {
  const integ_model& hull = layout_hull();
  if (!solid || !hull) return {};
  return owned_model(integ_prepare_solid(hull, *solid, side, level));
}

bool store_is_later(const RV_solid_en_tijd_opslag_type& a, const RV_solid_en_tijd_opslag_type& b) {
  return stamp_is_later(a.time, b.time);
}

void apply_second_name(const CP_subcompartment_class& s) {
  // Most layouts have no automatic second names, and the compartment is found by a walk of the list.
  if (!CP_automatic_second_names_on()) return;
  if (CP_compartment_class* compartment = CP_compartment_of_subcompartment(&s))
    CP_apply_automatic_second_name(*compartment);
}

void update_derived_shape(CP_subcompartment_class& s) {
  CP_subcompartment_shape_type& shape = *s.shape;
  RV_solid_en_tijd_opslag_type* space = BSP_functions().space_of_subcompartment(s);
  if (!space) return;
  shape.current_solid = space;
  if (stamp_is_set(space->time) && !stamp_is_later(space->time, shape.modification_time)) return;
  CP_classify_solid_as_frustum(shape, *space);
  CP_update_identification_point(s);
  apply_second_name(s);
}

void update_defined_solid(CP_subcompartment_class& s) {
  CP_subcompartment_shape_type& shape = *s.shape;
  const RV_solid_en_tijd_opslag_type& defined = shape.body().defined_solid;
  if (stamp_is_set(defined.time) && !stamp_is_later(shape.modification_time, defined.time)) return;
  CP_release_shape_solids(s);
  owned_solid solid;
  if (shape.number_of_pieces > 0) {
    CP_frustum_chain_solid(shape.next_piece.get(), solid, true);
  } else {
    solid = CP_frustum_piece_solid(shape, true);
  }
  CP_shape_body_type& body = shape.held_body();
  body.defined_solid.solid = std::move(solid);
  body.defined_solid.time = next_change_stamp();
}

void update_sided_solid(CP_subcompartment_class& s) {
  CP_subcompartment_shape_type& shape = *s.shape;
  const RV_solid_en_tijd_opslag_type& sided = shape.body().sided_solid;
  if (stamp_is_set(sided.time) && !stamp_is_later(shape.modification_time, sided.time)) return;
  update_defined_solid(s);
  CP_shape_body_type& body = shape.held_body();
  const solid_type* defined = body.defined_solid.solid.get();
  owned_solid as_defined;
  owned_solid mirrored;
  if (defined && shape.side != zijde_type::ps_only) as_defined = clone_solid(defined);
  if (defined && (shape.side == zijde_type::ps_only || shape.side == zijde_type::sb_and_ps)) {
    mirrored = clone_solid(defined);
    mirror_solid(mirrored.get());
  }
  body.sided_solid.solid = boolean_of_solids(std::move(as_defined), std::move(mirrored)).solid;
  body.sided_solid.time = next_change_stamp();
  shape.current_solid = &body.sided_solid;
  apply_second_name(s);
}

void update_definition(CP_subcompartment_class& s, update_stage stage) {
  CP_subcompartment_shape_type& shape = *s.shape;
  if (shape.is(shapetype_derived_from_physical_planes)) {
    update_derived_shape(s);
  } else if (shape.is(shapetype_frustum)) {
    if (stage == update_stage::defined) {
      update_defined_solid(s);
    } else {
      update_sided_solid(s);
    }
  }
}

std::string external_message_prefix(const CP_subcompartment_class& s) {
  const CP_compartment_class* compartment = CP_compartment_of_subcompartment(&s);
  const std::string compartment_name = compartment ? std::string(compartment->name) : std::string();
  return translate("Message related to subcomp. ") + '"' + s.shape->name + '"' + translate(" of comp. ") + '"' +
         compartment_name + '"' + " : ";
}

void read_external_body(CP_subcompartment_class& s, update_mode& mode) {
  CP_subcompartment_shape_type& shape = *s.shape;
  const CP_shape_body_type& read = shape.body();
  const FILETIME body_time = read.integration_model.get() ? integ_body_time(read.integration_model) : FILETIME{};
  if (!stamp_is_later(shape.modification_time, read.external_file_time) &&
      !stamp_is_later(body_time, read.external_file_time)) {
    return;
  }
  CP_clear_subcompartment_solids(s);
  CP_shape_body_type& body = shape.held_body();
  const std::string name = expand_file_name(shape.external_file_name);
  if (!name.empty()) {
    vector_type0 shift = vector_zero();
    RV_point_of_3_planes(shape.shift_vector.held(), shift);
    if (shape.side == zijde_type::sb_and_ps) shift.y = 0;
    const vector_type0 single_shift =
        vector_make(static_cast<float>(shift.x), static_cast<float>(shift.y), static_cast<float>(shift.z));
    body.integration_model =
        owned_model(integ_read_external_body(name, shape.side, single_shift, 1.0, external_message_prefix(s)));
  }
  body.external_file_time = next_change_stamp();
  note_change_stamp(integ_body_time(body.integration_model));
  if (body.integration_model.get()) mode = CP_adjust_update_mode(body.integration_model, mode);
}

/// The parts' solids of a new body, each in the store of its side.
void store_part_solids(CP_subcompartment_shape_type& shape) {
  CP_shape_body_type& body = shape.held_body();
  integ_for_each_part(body.integration_model, [&](zijde_type side, const integ_model& part) {
    owned_solid solid = integ_part_solid(part);
    if (!solid) return;
    const bool starboard = side == zijde_type::sb_only || side == zijde_type::sb_and_ps;
    const bool port = side == zijde_type::ps_only || side == zijde_type::sb_and_ps;
    if (starboard && port) body.port_part_solid.solid = clone_solid(solid.get());
    if (starboard) body.starboard_part_solid.solid = std::move(solid);
    if (port && !starboard) body.port_part_solid.solid = std::move(solid);
  });
  const FILETIME now = next_change_stamp();
  body.starboard_part_solid.time = now;
  body.port_part_solid.time = now;
}

void unite_part_solids(CP_subcompartment_shape_type& shape) {
  const CP_shape_body_type& read = shape.body();
  const FILETIME t = later_stamp(read.starboard_part_solid.time, read.port_part_solid.time);
  if (!stamp_is_later(t, read.integrated_solid.time)) return;
  CP_shape_body_type& body = shape.held_body();
  RV_release_stored_solid(body.integrated_solid);
  owned_solid starboard =
      body.starboard_part_solid.solid ? clone_solid(body.starboard_part_solid.solid.get()) : nullptr;
  owned_solid port = body.port_part_solid.solid ? clone_solid(body.port_part_solid.solid.get()) : nullptr;
  body.integrated_solid.solid = boolean_of_solids(std::move(starboard), std::move(port)).solid;
  body.integrated_solid.time = next_change_stamp();
}

void update_part_solids(CP_subcompartment_class& s, update_stage stage) {
  CP_subcompartment_shape_type& shape = *s.shape;
  update_definition(s, update_stage::sided);
  bool as_derived = shape.is(shapetype_derived_from_physical_planes);
  if (shape.is(shapetype_frustum) && shape.side == zijde_type::no_specific_side) {
    as_derived = true;
    shape.current_solid = &shape.held_body().sided_solid;
  }
  if (as_derived) {
    const RV_solid_en_tijd_opslag_type* current = shape.current_solid;
    if (current && (store_is_later(*current, shape.body().starboard_part_solid) ||
                    store_is_later(*current, shape.body().port_part_solid))) {
      CP_release_shape_part_solids(s, false);
      if (shape.number_of_pieces == 0) {
        shape.held_body().integration_model =
            hull_body(current->solid.get(), zijde_type::no_specific_side, preparation_level::sections_and_solids);
      } else {
        shape.held_body().integration_model =
            owned_model(CP_piece_chain_model(shape.next_piece.get(), preparation_level::sections_and_solids));
      }
      store_part_solids(shape);
    }
    if (stage == update_stage::integrated) unite_part_solids(shape);
  } else if (shape.is(shapetype_frustum)) {
    if (store_is_later(shape.body().defined_solid, shape.body().starboard_part_solid) ||
        store_is_later(shape.body().defined_solid, shape.body().port_part_solid)) {
      CP_release_shape_part_solids(s, true);
      shape.held_body().integration_model =
          hull_body(shape.body().defined_solid.solid.get(), shape.side, preparation_level::sections_and_solids);
      store_part_solids(shape);
    }
    if (stage == update_stage::integrated && shape.side == zijde_type::sb_and_ps) unite_part_solids(shape);
    update_definition(s, update_stage::sided);
  }
}

void collect_frame_contours(CP_shape_body_type& body) {
  integ_for_each_section(body.integration_model, [&](double x, const Tpoly_polygon& polygon) {
    const double position = static_cast<float>(x);
    for (const auto& contour : body.frame_contours) {
      if (std::abs(contour->position - position) < same_frame) {
        contour->polygon = poly_polygon_clip_eps(clip_operation::unite, contour->polygon, polygon, 0);
        return;
      }
    }
    std::lock_guard lock(general_critical_section);
    auto contour = std::make_unique<CP_2Dspantcontour_type>();
    contour->position = position;
    contour->polygon = polygon;
    body.frame_contours.push_back(std::move(contour));
  });
}

void build_body(CP_subcompartment_class& s) {
  CP_subcompartment_shape_type& shape = *s.shape;
  CP_release_shape_body(shape);
  const bool derived = shape.is(shapetype_derived_from_physical_planes);
  if (derived || (shape.number_of_pieces > 0 && !CP_planes_loaded)) {
    if (!shape.current_solid) return;
    CP_shape_body_type& body = shape.held_body();
    if (is_single_frustum(shape.frustum_kind) && shape.number_of_pieces == 0) {
      body.integration_model =
          hull_body(shape.current_solid->solid.get(), zijde_type::no_specific_side, preparation_level::sections);
    } else if (shape.number_of_pieces > 0) {
      body.integration_model = owned_model(CP_piece_chain_model(shape.next_piece.get(), preparation_level::sections));
    } else {
      std::unique_ptr<CP_subcompartment_shape_type> pieces;
      CP_decompose_into_frustums(shape.current_solid->solid.get(), 0, decomposition_mode::pieces, {}, pieces);
      body.integration_model = owned_model(CP_piece_chain_model(pieces.get(), preparation_level::sections));
      CP_free_piece_chain(pieces);
    }
  } else {
    shape.held_body().integration_model =
        hull_body(shape.body().defined_solid.solid.get(), shape.side, preparation_level::sections);
  }
}

void update_body(CP_subcompartment_class& s) {
  CP_subcompartment_shape_type& shape = *s.shape;
  const CP_shape_body_type& read = shape.body();
  if (stamp_is_set(read.integration_time) && !stamp_is_later(shape.modification_time, read.integration_time)) return;
  update_definition(s, update_stage::sided);
  CP_shape_body_type& body = shape.held_body();
  {
    std::lock_guard lock(general_critical_section);
    body.frame_contours.clear();
  }
  shape.has_body = !(CP_planes_loaded && shape.current_solid && !shape.current_solid->solid);
  if (shape.has_body) {
    if (shape.is(shapetype_derived_from_physical_planes) || shape.is(shapetype_frustum)) build_body(s);
    if (body.integration_model.get()) collect_frame_contours(body);
    if (!shape.is(shapetype_external_file)) {
      shape.has_body = !NOHULL_flag() && body.integration_model.get() && integ_body_usable(body.integration_model);
      if (shape.has_body) update_definition(s, update_stage::sided);
    }
  }
  body.integration_time = next_change_stamp();
}

}  // namespace

update_mode CP_adjust_update_mode(const integ_model& body, update_mode mode) {
  const bool solids = integ_body_has_solids(body);
  const bool sections = integ_body_has_sections(body);
  if (mode == update_mode::body) return sections ? update_mode::body : update_mode::part_solids;
  return solids ? update_mode::part_solids : update_mode::body;
}

void CP_update_subcompartment_solid(CP_subcompartment_class& s, update_stage stage, update_mode mode) {
  if (!s.shape || s.shape->is(shapetype_solidmodel)) return;
  if (layout_hull()) mode = CP_adjust_update_mode(hull_integration_model, mode);
  if (stage == update_stage::defined || stage == update_stage::sided) {
    update_definition(s, stage);
    return;
  }
  // A new space solid reclassifies the shape, which makes what was built of the old one stale.
  if (s.shape->is(shapetype_derived_from_physical_planes)) update_derived_shape(s);
  if (s.shape->is(shapetype_external_file)) read_external_body(s, mode);
  if (mode == update_mode::part_solids) {
    update_part_solids(s, stage);
  } else if (stage == update_stage::integrated) {
    update_body(s);
  }
}

namespace {

/// Sets the automatic identification point at the centre. A space of the subdivision is convex and lies in the ship's
/// box, so its centre lies in it and tells it; any other shape's point is kept inside the box. Kept from the box's
/// sides, the centre of a space thinner than that against a side would lie in its neighbour.
/// With `stamps`, the point is set at once (`RV_point_set_at_once`) with those for x, y and z.
void place_identification_point(CP_subcompartment_shape_type& shape, const double (&centre)[3],
                                const std::array<FILETIME, 3>* stamps = nullptr) {
  const bool of_a_space = shape.is(shapetype_derived_from_physical_planes);
  double values[3];
  for (int axis = 0; axis < 3; ++axis) {
    values[axis] = centre[axis];
    const double low = ship_extents.minimum[axis] + identification_inset;
    const double high = ship_extents.maximum[axis] - identification_inset;
    if (!of_a_space && low <= high) values[axis] = std::clamp(values[axis], low, high);
  }
  if (stamps) {
    RV_set_absolute_point_at_once(shape.identification_point, values, *stamps);
  } else {
    RV_set_absolute_point(shape.identification_point, values);
  }
  shape.classified = false;
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_bits(const vector_type0& a, const vector_type0& b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z);
}

/// A number for the ship's box as it is now, the same for boxes of the same bits: a memo keeps it in the place of the
/// box. The boxes seen are few, one or two to a ship.
std::uint32_t ship_box_number() {
  using box = std::array<double, 6>;
  const box now = {ship_extents.minimum.x, ship_extents.minimum.y, ship_extents.minimum.z,
                   ship_extents.maximum.x, ship_extents.maximum.y, ship_extents.maximum.z};
  const auto same = [](const box& a, const box& b) { return std::memcmp(a.data(), b.data(), sizeof(box)) == 0; };
  thread_local box last_box{};
  thread_local std::uint32_t last_number = 0;
  if (last_number != 0 && same(now, last_box)) return last_number;
  static std::mutex boxes_lock;
  static std::vector<box> boxes;
  std::lock_guard lock(boxes_lock);
  const auto found = std::ranges::find_if(boxes, [&](const box& b) { return same(b, now); });
  const auto index = static_cast<std::size_t>(found - boxes.begin());
  if (index == boxes.size()) boxes.push_back(now);
  last_box = now;
  last_number = static_cast<std::uint32_t>(index + 1);
  return last_number;
}

/// The shape's memo, or null while it holds none.
const CP_space_classification_memo* memo_of(const CP_subcompartment_shape_type& shape) {
  return shape.space_memo.held ? &shape.space_memo : nullptr;
}

bool memo_is_of(const CP_space_classification_memo* memo, const RV_solid_en_tijd_opslag_type& space) {
  return memo && memo->solid == space.solid.get() && space.solid && memo->solid_number == space.solid->number &&
         memo->time == space.time;
}

/// A digest of the frustum points up to the count, with the kind and the count; none when a point still waits for
/// its reference plane by GUID, which the classification never leaves.
std::optional<std::uint64_t> points_digest(const CP_subcompartment_shape_type& shape) {
  // Each word goes into the state by a step that is one to one, so that a digest of points of which one word changed
  // since is always another; points that changed in more words give the same digest but once in 2^64.
  std::uint64_t h = 1469598103934665603ULL;
  const auto add = [&h](std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  };
  add(static_cast<std::uint64_t>(shape.frustum_kind));
  add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(shape.number_of_point_pairs)));
  for (int pair = 1; pair <= std::clamp(shape.number_of_point_pairs, 0, maximum_point_pairs); ++pair) {
    for (int end = aft_end; end <= forward_end; ++end) {
      for (int axis = 0; axis < 3; ++axis) {
        const RV_extended_real_type& e = shape.frustum_points[pair][end][axis];
        if (e.has_reference_GUID) return std::nullopt;
        add(std::bit_cast<std::uint64_t>(e.value));
        add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.reference)) << 8) |
            static_cast<std::uint64_t>(e.kind));
      }
    }
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  return h ^ (h >> 33);
}

/// Whether classifying the shape from the space again would change nothing: the memo is of this very solid, computed
/// no later, in the same ship's box, and the shape still holds what the classification wrote.
bool classification_holds(const CP_subcompartment_shape_type& shape, const RV_solid_en_tijd_opslag_type& space,
                          const std::optional<bool>& points_kept) {
  const CP_space_classification_memo* memo = memo_of(shape);
  if (!memo_is_of(memo, space) || memo->ship_box != ship_box_number()) return false;
  return points_kept ? *points_kept : CP_shape_keeps_classified_points(shape);
}

/// The places of records of one kind of a solid, by their addresses, in a table of open addressing: the solids of
/// spaces hold a few dozen, and their digests are taken by the tens of thousands.
template <class Record>
class places_of {
 public:
  /// Empties the table, made for some `count` records; it grows past that as needed.
  void clear(std::size_t count) {
    std::size_t size = 64;
    while (size < 2 * count) size *= 2;
    if (slots_.size() < size) slots_.resize(size);
    mask_ = size - 1;
    std::fill_n(slots_.begin(), size, slot{});
    count_ = 0;
  }

  /// The record's place: the next one when it is new.
  std::uint32_t place(const Record* record) {
    for (std::size_t at = start(record);; at = (at + 1) & mask_) {
      slot& s = slots_[at];
      if (s.record == record) return s.place;
      if (s.record) continue;
      // Kept at most half full, a search ends soon.
      if (2 * (count_ + 1) > mask_ + 1) {
        grow();
        return place(record);
      }
      s = {record, count_};
      return count_++;
    }
  }

 private:
  /// Records lie some 64 bytes apart: the bits below tell none from another.
  std::size_t start(const Record* record) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(record) >> 6) * 0x9E3779B97F4A7C15ULL >> 32) &
           mask_;
  }

  void grow() {
    std::vector<slot> held(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(mask_ + 1));
    const std::size_t size = 2 * (mask_ + 1);
    slots_.assign(size, slot{});
    mask_ = size - 1;
    for (const slot& s : held) {
      if (!s.record) continue;
      std::size_t at = start(s.record);
      while (slots_[at].record) at = (at + 1) & mask_;
      slots_[at] = s;
    }
  }

  struct slot {
    const Record* record = nullptr;
    std::uint32_t place = 0;
  };
  std::vector<slot> slots_;
  std::size_t mask_ = 0;
  std::uint32_t count_ = 0;
};

void remember_classification(CP_subcompartment_shape_type& shape, const RV_solid_en_tijd_opslag_type& space,
                             std::uint64_t solid_digest, std::uint32_t ship_box) {
  const std::optional<std::uint64_t> digest = points_digest(shape);
  if (!digest) {
    shape.space_memo = {};
    return;
  }
  CP_space_classification_memo& memo = shape.space_memo;
  memo.held = true;
  memo.solid = space.solid.get();
  memo.solid_number = space.solid ? space.solid->number : 0;
  memo.time = space.time;
  memo.ship_box = ship_box;
  memo.frustum_kind = shape.frustum_kind;
  memo.number_of_point_pairs = shape.number_of_point_pairs;
  memo.points_digest = *digest;
  memo.solid_digest = solid_digest;
  memo.centred = false;
}

}  // namespace

std::uint64_t CP_solid_make_digest(const solid_type& solid) {
  // The classification reads a copy, whose lists and rings follow from the solid's: its vertices from the list's,
  // its faces from theirs, each with its outer loop first. The centre reads the solid's loops in the order of their
  // list. The copy joins the halfedges of an edge of the solid into one edge, so what counts of the edges is which
  // halfedges share one: an edge's place is the order in which the rings first reach it.
  thread_local places_of<vertex_type> vertices;
  thread_local places_of<edge_type> edges;
  std::uint64_t h = 0x6a09e667f3bcc909ULL;
  const auto add = [&h](std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  };
  add(static_cast<std::uint64_t>(solid.rounding_method));
  std::size_t count = 0;
  for ([[maybe_unused]] const vertex_type* v : vertices_of(&solid)) ++count;
  vertices.clear(count);
  // A closed solid of flat faces has fewer than three edges to a vertex.
  edges.clear(3 * count);
  for (const vertex_type* v : vertices_of(&solid)) {
    vertices.place(v);
    for (int axis = 0; axis < 3; ++axis) add(std::bit_cast<std::uint64_t>(v->point[axis]));
  }
  // A word that no place reaches parts the lists, and the rings of one list.
  constexpr std::uint64_t face_mark = ~std::uint64_t{0};
  constexpr std::uint64_t loop_mark = face_mark - 1;
  constexpr std::uint64_t no_edge = face_mark - 2;
  for (const face_type* face : faces_of(&solid)) {
    add(face_mark);
    add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(face->outer_loop_place)));
    add(face->face_klasse == deck_face_klasse ? 1 : 0);
    for (const loop_type* loop : loops_of(face)) {
      add(loop_mark);
      for (const halfedge_type* side : halfedges_of(loop)) {
        add(vertices.place(side->vertex));
        add(side->edge ? edges.place(side->edge) : no_edge);
      }
    }
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  return h ^ (h >> 33);
}

namespace {

/// Walks the lists or rings, each from its first record, one step at a time, each in turn, calling `visit` with every
/// record.
template <class Record, class Visit>
void walk_side_by_side(std::vector<std::pair<const Record*, const Record*>>& walks, Visit&& visit) {
  while (!walks.empty()) {
    for (std::size_t w = 0; w < walks.size();) {
      auto& [first, at] = walks[w];
      visit(*at);
      const Record* next = at->next;
      if (next && next != first) {
        at = next;
        ++w;
        continue;
      }
      walks[w] = walks.back();
      walks.pop_back();
    }
  }
}

}  // namespace

void CP_fetch_for_make_digests(std::span<const solid_type* const> solids) {
  thread_local std::vector<std::pair<const vertex_type*, const vertex_type*>> vertices;
  thread_local std::vector<std::pair<const face_type*, const face_type*>> faces;
  thread_local std::vector<std::pair<const loop_type*, const loop_type*>> loops;
  thread_local std::vector<std::pair<const halfedge_type*, const halfedge_type*>> sides;
  for (const solid_type* solid : solids) {
    if (solid->vertices) vertices.emplace_back(solid->vertices, solid->vertices);
    if (solid->faces) faces.emplace_back(solid->faces, solid->faces);
  }
  // A record's successor is read with it: what the steps read is what the digest reads, but for the halfedges'
  // vertices and edges, whose places it takes by their addresses alone.
  walk_side_by_side(vertices, [](const vertex_type&) {});
  walk_side_by_side(faces, [](const face_type& face) {
    if (face.loops) loops.emplace_back(face.loops, face.loops);
  });
  walk_side_by_side(loops, [](const loop_type& loop) {
    if (loop.first_halfedge) sides.emplace_back(loop.first_halfedge, loop.first_halfedge);
  });
  walk_side_by_side(sides, [](const halfedge_type&) {});
}

bool CP_shape_keeps_classified_points(const CP_subcompartment_shape_type& shape) {
  const CP_space_classification_memo* memo = memo_of(shape);
  if (!memo || shape.frustum_kind != memo->frustum_kind || shape.number_of_point_pairs != memo->number_of_point_pairs) {
    return false;
  }
  // The pairs past the count are left as they are by a classification, so only those up to it count.
  const std::optional<std::uint64_t> digest = points_digest(shape);
  return digest && *digest == memo->points_digest;
}

namespace {

void centre_of(const solid_type& solid, double (&centre)[3]) {
  const volume_moments moments = solid_volume_and_centroid(solid);
  const double sums[3] = {moments.longitudinal, moments.transverse, moments.vertical};
  for (int axis = 0; axis < 3; ++axis) centre[axis] = moments.volume != 0 ? sums[axis] / moments.volume : 0;
}

/// Places the automatic identification point of a shape whose current solid has this centre.
void place_at_centre(CP_subcompartment_shape_type& shape, const double (&centre)[3],
                     const std::array<FILETIME, 3>* stamps = nullptr) {
  if (memo_is_of(memo_of(shape), *shape.current_solid)) {
    shape.space_memo.centred = true;
    std::copy(std::begin(centre), std::end(centre), std::begin(shape.space_memo.centre));
  }
  place_identification_point(shape, centre, stamps);
}

bool found_in_this_box(const CP_space_classified_ahead& ahead, const RV_solid_en_tijd_opslag_type& space) {
  return ahead.solid == space.solid.get() && same_bits(ahead.extents_minimum, ship_extents.minimum) &&
         same_bits(ahead.extents_maximum, ship_extents.maximum);
}

}  // namespace

void CP_update_identification_point(CP_subcompartment_class& s) {
  if (!s.shape || !s.shape->identification_point_automatic) return;
  CP_subcompartment_shape_type& shape = *s.shape;
  if (!shape.current_solid || !shape.current_solid->solid) return;
  // A new space's point is set twice over, once by its classification and once after it: its centre is found once.
  struct last_centre {
    const solid_type* solid = nullptr;
    std::int32_t number = 0;
    FILETIME time;
    double centre[3] = {};
  };
  thread_local last_centre last;
  const RV_solid_en_tijd_opslag_type& space = *shape.current_solid;
  if (last.solid != space.solid.get() || last.number != space.solid->number || !(last.time == space.time)) {
    centre_of(*space.solid, last.centre);
    last.solid = space.solid.get();
    last.number = space.solid->number;
    last.time = space.time;
  }
  place_at_centre(shape, last.centre);
}

bool CP_space_classification_holds(const CP_subcompartment_shape_type& shape, const RV_solid_en_tijd_opslag_type& space,
                                   std::optional<bool> points_kept) {
  return CP_reuse_space_classifications && space.solid && classification_holds(shape, space, points_kept);
}

bool CP_space_classification_holds_by_make(const CP_subcompartment_shape_type& shape,
                                           const RV_solid_en_tijd_opslag_type& space, std::optional<bool> points_kept,
                                           std::optional<std::uint64_t>* digest) {
  if (!CP_reuse_space_classifications || !space.solid) return false;
  const CP_space_classification_memo* memo = memo_of(shape);
  if (!memo || !memo->solid || memo->ship_box != ship_box_number()) return false;
  if (!(points_kept ? *points_kept : CP_shape_keeps_classified_points(shape))) return false;
  const std::uint64_t made = CP_solid_make_digest(*space.solid);
  if (digest) *digest = made;
  return memo->solid_digest == made;
}

CP_space_classified_ahead CP_classify_space_ahead(const solid_type& solid, CP_subcompartment_shape_type& scratch) {
  CP_space_classified_ahead ahead;
  ahead.solid = &solid;
  ahead.extents_minimum = ship_extents.minimum;
  ahead.extents_maximum = ship_extents.maximum;
  ahead.classification = CP_classify_solid_aside(solid, scratch);
  centre_of(solid, ahead.centre);
  return ahead;
}

void CP_classify_space_and_place(CP_subcompartment_class& s, RV_solid_en_tijd_opslag_type& space,
                                 const std::function<void()>& between, std::optional<bool> points_kept,
                                 const CP_space_classified_ahead* ahead) {
  CP_subcompartment_shape_type& shape = *s.shape;
  if (!CP_space_classification_holds(shape, space, points_kept)) {
    if (ahead && found_in_this_box(*ahead, space)) {
      CP_apply_frustum_classification(shape, space, ahead->classification);
      remember_classification(shape, space,
                              ahead->solid_digest ? *ahead->solid_digest : CP_solid_make_digest(*space.solid),
                              ship_box_number());
      between();
      if (shape.identification_point_automatic) place_at_centre(shape, ahead->centre);
      return;
    }
    CP_classify_solid_as_frustum(shape, space);
    remember_classification(shape, space, space.solid ? CP_solid_make_digest(*space.solid) : 0, ship_box_number());
    between();
    CP_update_identification_point(s);
    return;
  }
  ++CP_space_classifications_reused;
  shape.current_solid = &space;
  shape.classified = true;
  between();
  if (!shape.identification_point_automatic) return;
  if (!shape.space_memo.centred) {
    CP_update_identification_point(s);
    return;
  }
  place_identification_point(shape, shape.space_memo.centre);
}

bool CP_space_placed_as_found_ahead(const CP_subcompartment_shape_type& shape,
                                    const RV_solid_en_tijd_opslag_type& space, std::optional<bool> points_kept,
                                    const CP_space_classified_ahead& ahead) {
  return !CP_space_classification_holds(shape, space, points_kept) && found_in_this_box(ahead, space) &&
         (!shape.identification_point_automatic || RV_point_set_at_once(shape.identification_point));
}

std::uint8_t CP_stamps_to_take_space_again(const CP_subcompartment_shape_type& shape) {
  if (!shape.is(shapetype_derived_from_physical_planes)) return 0;
  if (!shape.identification_point_automatic) return 1;
  return shape.space_memo.centred && RV_point_set_at_once(shape.identification_point) ? 4 : 0;
}

void CP_take_spaces_again(std::span<const CP_space_retaking> retakings) {
  constexpr std::size_t block = 512;
  std::atomic<std::size_t> by_make = 0;
  parallel_for((retakings.size() + block - 1) / block, [retakings, &by_make](std::size_t b) {
    std::size_t others = 0;
    for (std::size_t k = b * block; k < std::min(retakings.size(), (b + 1) * block); ++k) {
      const CP_space_retaking& r = retakings[k];
      CP_subcompartment_shape_type& shape = *r.subcompartment->shape;
      shape.current_solid = r.space;
      // A space of the same make as the one the memo was of takes its place there.
      CP_space_classification_memo& memo = shape.space_memo;
      if (memo.solid != r.space->solid.get()) ++others;
      memo.solid = r.space->solid.get();
      memo.solid_number = r.space->solid->number;
      memo.time = r.space->time;
      // The touch, but for the compartment's stamp.
      shape.modification_time = r.stamps[0];
      r.subcompartment->modification_time = r.stamps[0];
      shape.classified = r.count == 1;
      // The point of a space is its centre, which the ship's box does not move.
      if (r.count == 4) {
        RV_set_absolute_point_at_once(shape.identification_point, shape.space_memo.centre,
                                      std::span(r.stamps).subspan<1, 3>());
      }
    }
    by_make.fetch_add(others, std::memory_order_relaxed);
  });
  CP_space_classifications_reused += retakings.size();
  CP_space_classifications_reused_by_make += by_make.load(std::memory_order_relaxed);
}

std::size_t CP_stamps_to_place_as_found_ahead(const CP_subcompartment_shape_type& shape,
                                              const CP_space_classified_ahead& ahead) {
  return static_cast<std::size_t>(std::max(ahead.classification.records, 0)) + 1 +
         (shape.identification_point_automatic ? 3 : 0);
}

std::uint32_t CP_ship_box_number() { return ship_box_number(); }

void CP_place_spaces_as_found_ahead(std::span<CP_space_placing> placings) {
  constexpr std::size_t block = 256;
  parallel_for((placings.size() + block - 1) / block, [placings](std::size_t b) {
    for (std::size_t k = b * block; k < std::min(placings.size(), (b + 1) * block); ++k) {
      CP_space_placing& p = placings[k];
      CP_subcompartment_shape_type& shape = *p.subcompartment->shape;
      const CP_space_classified_ahead& ahead = *p.ahead;
      CP_write_frustum_classification(shape, *p.space, ahead.classification, p.last_record);
      remember_classification(shape, *p.space,
                              ahead.solid_digest ? *ahead.solid_digest : CP_solid_make_digest(*p.space->solid),
                              p.ship_box);
      // The touch, but for the compartment's stamp.
      shape.modification_time = p.touch;
      p.subcompartment->modification_time = p.touch;
      if (shape.identification_point_automatic) place_at_centre(shape, ahead.centre, &p.point);
      p.ahead.reset();
    }
  });
  CP_spaces_placed_aside += placings.size();
}

void CP_update_given_space(CP_subcompartment_class& s, const CP_space_classified_ahead* ahead) {
  if (!ahead || !s.shape || !s.shape->is(shapetype_derived_from_physical_planes)) {
    CP_update_subcompartment_solid(s, update_stage::sided, update_mode::part_solids);
    CP_update_identification_point(s);
    return;
  }
  CP_subcompartment_shape_type& shape = *s.shape;
  // The point at the centre found ahead while the shape's solid is the one it was found of.
  const auto place = [&] {
    if (shape.identification_point_automatic && shape.current_solid &&
        shape.current_solid->solid.get() == ahead->solid && ahead->solid) {
      place_at_centre(shape, ahead->centre);
    } else {
      CP_update_identification_point(s);
    }
  };
  if (RV_solid_en_tijd_opslag_type* space = BSP_functions().space_of_subcompartment(s)) {
    shape.current_solid = space;
    if (!stamp_is_set(space->time) || stamp_is_later(space->time, shape.modification_time)) {
      if (found_in_this_box(*ahead, *space)) {
        CP_apply_frustum_classification(shape, *space, ahead->classification);
        place();
      } else {
        CP_classify_solid_as_frustum(shape, *space);
        CP_update_identification_point(s);
      }
      apply_second_name(s);
    }
  }
  place();
}

integ_model CP_piece_chain_model(CP_subcompartment_shape_type* chain, preparation_level level) {
  std::vector<integ_model> bodies;
  for (CP_subcompartment_shape_type* piece = chain; piece; piece = piece->next_piece.get()) {
    const owned_solid solid = CP_frustum_piece_solid(*piece, false);
    if (!solid || !layout_hull()) continue;
    integ_model body = integ_prepare_solid(hull_integration_model, *solid, zijde_type::no_specific_side, level);
    if (body) bodies.push_back(std::move(body));
  }
  return bodies.empty() ? integ_model() : integ_compose_model(bodies);
}

}  // namespace sombrelk
