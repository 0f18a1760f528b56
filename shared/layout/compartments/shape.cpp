/*
 * Keeps the point pairs of a frustum in little storage and turns them into a solid. Pairs, single
 * points and the body of solids get storage of their own only when asked for writing; until then
 * reads fall back on a shared or default value. A solid is made by sweeping the aft section and
 * moving the swept corners to the forward points. Normalising settles the side, then the running
 * order, then the first pair, since each step can change what the next one reads.
 */
#include "layout/compartments/detail/shape.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>
#include <utility>
#include <vector>

#include "base/threads/critical_section.hpp"
#include "brep/boolean/prepare/nonplanar_faces.hpp"
#include "brep/boolean/set_operation.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/primitives.hpp"
#include "brep/shapes/transform.hpp"
#include "compat/errors.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

void release_stores(CP_subcompartment_shape_type& shape) {
  CP_shape_body_type* body = shape.body_if_held();
  if (!body) return;
  if (body->integrated_solid.solid.get() == body->starboard_part_solid.solid.get() ||
      body->integrated_solid.solid.get() == body->port_part_solid.solid.get()) {
    RV_empty_stored_solid(body->integrated_solid);
  }
  if (body->port_part_solid.solid.get() == body->starboard_part_solid.solid.get()) {
    RV_empty_stored_solid(body->port_part_solid);
  }
  if (body->sided_solid.solid.get() == body->defined_solid.solid.get()) RV_empty_stored_solid(body->sided_solid);
}

/// A frustum of less volume (m³) is no frustum.
constexpr double least_frustum_volume = 0.001;
/// Faces bent by more than this (m) are split into flat ones.
constexpr float flat_face_tolerance = 0.01F;
/// A y (m) this close to the centre plane lies on it.
constexpr double on_centre_plane = 1e-10;
/// A squared distance (m²) within which a point has its mirror image.
constexpr double mirror_partner_distance = 1e-7;
/// Sections whose cross sum (m²) is this small are judged by the other end.
constexpr double degenerate_section = 0.001;
constexpr double reversed_section = 1e-7;

int pairs_in_use(const CP_subcompartment_shape_type& shape) {
  return std::clamp(shape.number_of_point_pairs, 0, maximum_point_pairs);
}

/// Twice the area of an end's section in (y, z), negative when it runs counter-clockwise.
double section_cross_sum(CP_subcompartment_shape_type& shape, int end) {
  const int n = pairs_in_use(shape);
  double sum = 0;
  for (int i = 1; i <= n; ++i) {
    // The last corner is followed by the first: with n = 4, j runs 2, 3, 4, 1. The unit square (0,
    // 0), (1, 0), (1, 1), (0, 1) in (y, z) runs counter-clockwise and sums to -2.
    const int j = i % n + 1;
    const vector_type0 a = CP_frustum_point(shape, i, end);
    const vector_type0 b = CP_frustum_point(shape, j, end);
    sum += (b.y - a.y) * (a.z + b.z);
  }
  return sum;
}

/// Pair i takes the former pair `from(i)`.
template <class Source>
void rearrange_pairs(CP_subcompartment_shape_type& shape, Source from) {
  const int n = pairs_in_use(shape);
  // The pairs are copied before any is written, since a reversal reads pairs that it has already
  // overwritten.
  std::vector<CP_point_pair> former;
  for (int i = 1; i <= n; ++i) former.push_back(std::as_const(shape.frustum_points)[i]);
  for (int i = 1; i <= n; ++i) {
    for (int end = aft_end; end <= forward_end; ++end)
      shape.point(i, end) = former[static_cast<std::size_t>(from(i) - 1)][end];
  }
}

const CP_point_pair& pair_as_made() {
  static const CP_point_pair pair;
  return pair;
}

/// The same positions, whatever their resolution times.
bool same_but_resolution_times(const CP_point_pair& a, const CP_point_pair& b) {
  for (int end = aft_end; end <= forward_end; ++end) {
    for (int axis = 0; axis < 3; ++axis) {
      const RV_extended_real_type& p = a[end][axis];
      const RV_extended_real_type& q = b[end][axis];
      // Bits are compared, so 0 and -0 differ. A reference GUID on either side makes the pairs
      // differ, even where both have the same one.
      if (std::bit_cast<std::uint64_t>(p.value) != std::bit_cast<std::uint64_t>(q.value) ||
          p.reference != q.reference || p.kind != q.kind || p.axis_in_point != q.axis_in_point ||
          p.has_reference_GUID || q.has_reference_GUID ||
          std::bit_cast<std::uint64_t>(p.resolved) != std::bit_cast<std::uint64_t>(q.resolved)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::size_t CP_frustum_pairs::slot(std::int64_t pair) {
  require(pair >= lo && pair <= hi, "a frustum has 12 point pairs");
  return static_cast<std::size_t>(pair - lo);
}

std::uint64_t CP_frustum_pairs::fresh_version() {
  // Each run has the low half of the number to count in, and a run that is spent takes the next.
  static std::atomic<std::uint64_t> runs = 1;
  // Run 1 starts at 4,294,967,296 and run 2 at twice that, so their numbers do not meet. Relaxed
  // order is enough, as only the uniqueness of the run matters.
  return runs.fetch_add(1, std::memory_order_relaxed) << 32;
}

void CP_frustum_pairs::note_access() {
  // Once the low half has wrapped to zero, the number is the start of the next run, which another
  // object may be counting in: 0x1FFFFFFFF + 1 is 0x200000000.
  if ((++version_ & 0xFFFFFFFFU) == 0) version_ = fresh_version();
}

void CP_frustum_pairs::release(std::size_t slot) {
  held_ &= static_cast<std::uint16_t>(~(1U << slot));
  const std::size_t first = slot - slot % pairs_per_block;
  // The block goes only when none of its pairs is held, as the others are still read from it.
  if ((held_ >> first & ((1U << pairs_per_block) - 1)) == 0) blocks_[first / pairs_per_block].reset();
}

CP_frustum_pairs& CP_frustum_pairs::operator=(const CP_frustum_pairs& other) {
  if (this == &other) return *this;
  // The version goes on from this object's own number, so the assignment shows as a change. The
  // blocks are copied, while the shared pair is only pointed to.
  note_access();
  shared_ = other.shared_;
  held_ = other.held_;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    blocks_[b] = other.blocks_[b] ? std::make_unique<block>(*other.blocks_[b]) : nullptr;
  }
  return *this;
}

CP_frustum_pairs& CP_frustum_pairs::operator=(const StaticArray<CP_point_pair, lo, hi>& pairs) {
  for (std::int32_t pair = lo; pair <= hi; ++pair) (*this)[pair] = pairs[pair];
  return *this;
}

const CP_point_pair& CP_frustum_pairs::operator[](std::int64_t pair) const {
  const std::size_t s = slot(pair);
  if (held_ >> s & 1U) return storage(s);
  return shared_ ? *shared_ : pair_as_made();
}

CP_point_pair& CP_frustum_pairs::operator[](std::int64_t pair) {
  // Counted on every call, since the caller may write through the reference it gets. Code that
  // only reads should use the const overload, which neither counts nor allocates.
  note_access();
  const std::size_t s = slot(pair);
  if (held_ >> s & 1U) return storage(s);
  const CP_point_pair& shared = shared_ ? *shared_ : pair_as_made();
  std::unique_ptr<block>& held = blocks_[s / pairs_per_block];
  if (!held) held = std::make_unique<block>();
  CP_point_pair& own = storage(s);
  own = shared;
  held_ |= static_cast<std::uint16_t>(1U << s);
  return own;
}

void CP_frustum_pairs::share_pairs_like(const CP_point_pair& shared) {
  // What a pair without storage reads as changes: each keeps what it read before, unless that is `shared`.
  for (std::int32_t pair = lo; pair <= hi; ++pair) {
    // The bare index expression is there for its effect: it copies the pair's present value into
    // storage of its own.
    if (!same_but_resolution_times(std::as_const(*this)[pair], shared)) (*this)[pair];
  }
  note_access();
  // Only the address is kept, so `shared` has to outlive this object and its copies for as long as
  // they point to it.
  shared_ = &shared;
  for (std::size_t s = 0; s < maximum_point_pairs; ++s) {
    if ((held_ >> s & 1U) && same_but_resolution_times(storage(s), shared)) release(s);
  }
}

const CP_shape_body_type& CP_subcompartment_shape_type::body() const {
  // Shapes without a body all read this one empty body, and nothing is allocated. A reference to
  // it does not turn into the shape's own body once `held_body` makes one.
  static const CP_shape_body_type none;
  return body_ ? *body_ : none;
}

CP_shape_body_type& CP_subcompartment_shape_type::held_body() {
  if (!body_) body_ = std::make_unique<CP_shape_body_type>();
  return *body_;
}

const RV_point& CP_point_held_on_use::value() const {
  static const RV_point as_made;
  if (held_) return *held_;
  return shared_ ? *shared_ : as_made;
}

RV_point& CP_point_held_on_use::held() {
  if (!held_) held_ = std::make_unique<RV_point>(value());
  return *held_;
}

CP_point_held_on_use& CP_point_held_on_use::operator=(const CP_point_held_on_use& other) {
  if (this == &other) return *this;
  if (other.held_) {
    held() = *other.held_;
  } else {
    held_.reset();
    shared_ = other.shared_;
  }
  return *this;
}

// Unlike a pair, a point is shared only when its resolution times match too. Where anything
// differs, its present value is kept in its own storage.
void CP_point_held_on_use::share_if_same(const RV_point& shared) {
  const RV_point& now = value();
  for (int axis = 0; axis < 3; ++axis) {
    const RV_extended_real_type& p = now[axis];
    const RV_extended_real_type& q = shared[axis];
    if (std::bit_cast<std::uint64_t>(p.value) != std::bit_cast<std::uint64_t>(q.value) || p.reference != q.reference ||
        p.kind != q.kind || p.has_reference_GUID || q.has_reference_GUID ||
        std::bit_cast<std::uint64_t>(p.resolved) != std::bit_cast<std::uint64_t>(q.resolved) ||
        !(p.resolved_at == q.resolved_at)) {
      held();
      return;
    }
  }
  held_.reset();
  shared_ = &shared;
}

CP_subcompartment_shape_type::~CP_subcompartment_shape_type() {
  release_stores(*this);
  CP_free_piece_chain(next_piece);
}

void CP_free_piece_chain(std::unique_ptr<CP_subcompartment_shape_type>& head) {
  // Destroying a piece runs its destructor, which calls this function again on the same thread
  // with an empty chain, so the lock has to be one that its holder can take again.
  std::lock_guard lock(general_critical_section);
  // One by one, so that a long chain does not recurse.
  while (head) {
    std::unique_ptr<CP_subcompartment_shape_type> next = std::move(head->next_piece);
    head = std::move(next);
  }
}

vector_type0 CP_frustum_point(CP_subcompartment_shape_type& shape, int pair, int end) {
  vector_type0 point = vector_zero();
  RV_point_of_3_planes(shape.point(pair, end), point);
  return point;
}

owned_solid CP_frustum_piece_solid(CP_subcompartment_shape_type& shape, bool repair) {
  CP_check_frustum_points(shape);
  using enum CP_frustum_soorten;
  if (shape.frustum_kind == frustum_box) shape.number_of_point_pairs = 4;
  if (is_single_frustum(shape.frustum_kind)) {
    CP_copy_end_x(shape, aft_end);
    CP_copy_end_x(shape, forward_end);
  }
  const int n = pairs_in_use(shape);
  if (n == 0 || shape.inconsistent_pairs) return nullptr;

  std::vector<polygon_corner> corners;
  // Each corner carries its pair number as a tag, by which the forward end finds its points after
  // the sweep.
  for (int i = 1; i <= n; ++i) corners.push_back({CP_frustum_point(shape, i, aft_end), i});
  lamina aft_section = make_polygon_solid(corners);
  // The face whose loop runs with the corners is swept forward; the other stays as the aft end.
  face_type* swept = aft_section.second_face;
  // The length of the sweep does not last: each tagged corner of the swept face is then moved to
  // its pair's forward point.
  sweep_face(swept, vector_along_axis(0));
  for (const halfedge_type* h : halfedges_of(swept->outer_loop())) {
    if (h->vertex->tag() >= 1 && h->vertex->tag() <= n) {
      h->vertex->point = CP_frustum_point(shape, static_cast<int>(h->vertex->tag()), forward_end);
    }
  }
  owned_solid solid = std::move(aft_section.solid);
  for (vertex_type* vertex : vertices_of(solid.get())) vertex->set_tag(0);
  // Planes worked out before the corners moved would no longer fit the faces.
  for (face_type* face : faces_of(solid.get())) face->forget_plane();
  if (repair) {
    kill_short_edges(solid.get());
    check_coinciding_opposite_faces(solid.get());
    kill_short_edges(solid.get());
  }
  split_nonplanar_faces(solid.get(), flat_face_tolerance);
  // A negative volume means that the faces look inward. Only kinds from `frustum_general` on are
  // turned round; for the others it falls below the least volume and gives no solid.
  if (solid_volume(solid.get()) < 0 && shape.frustum_kind >= frustum_general) invert_solid(solid.get());
  if (solid_volume(solid.get()) < least_frustum_volume) return nullptr;
  return solid;
}

void CP_frustum_chain_solid(CP_subcompartment_shape_type* first, owned_solid& solid, bool repair) {
  for (CP_subcompartment_shape_type* piece = first; piece; piece = piece->next_piece.get()) {
    owned_solid piece_solid = CP_frustum_piece_solid(*piece, repair);
    solid = boolean_of_solids(std::move(solid), std::move(piece_solid)).solid;
  }
}

frustum_point_check CP_check_frustum_points(CP_subcompartment_shape_type& shape) {
  frustum_point_check check;
  shape.inconsistent_pairs = false;
  const int n = pairs_in_use(shape);
  if (shape.is(CP_subcompartment_shape_types::shapetype_frustum)) {
    for (int i = 1; i <= n; ++i) {
      for (int axis = 1; axis <= 2; ++axis) {
        if (shape.point(i, aft_end)[axis].kind != shape.point(i, forward_end)[axis].kind) {
          shape.inconsistent_pairs = true;
        }
      }
    }
  }
  for (int end = aft_end; end <= forward_end; ++end) {
    for (int i = 1; i <= n; ++i) {
      const vector_type0 p = CP_frustum_point(shape, i, end);
      // A y within 1e-10 m of the plane breaks neither flag, so a frustum wholly on the centre
      // plane passes as both.
      if (p.y < -on_centre_plane) check.all_y_non_negative = false;
      if (p.y > on_centre_plane) check.all_y_non_positive = false;
      const vector_type0 mirrored = vector_make(p.x, -p.y, p.z);
      bool partnered = false;
      for (int j = 1; j <= n && !partnered; ++j) {
        // The limit is a squared distance: 1e-7 m² is about 0.32 mm. A point on the centre plane
        // is its own partner.
        partnered = point_distance_squared(CP_frustum_point(shape, j, end), mirrored) < mirror_partner_distance;
      }
      if (!partnered) check.symmetric = false;
    }
  }
  return check;
}

void CP_orient_frustum(CP_subcompartment_shape_type& shape) {
  using enum CP_subcompartment_shape_types;
  if (!shape.is(shapetype_derived_from_physical_planes) && !shape.is(shapetype_frustum)) return;
  // A degenerate aft section is judged by the forward one. The larger of the two would choose the aft section again
  // once the pairs were reversed, where the ends run opposite ways, and each save would reverse them back; so would a
  // section without a sum, of points at infinity.
  double a = section_cross_sum(shape, aft_end);
  if (std::abs(a) < degenerate_section) a = section_cross_sum(shape, forward_end);
  if (!(a > reversed_section)) return;
  // The new stamp makes solids built from the former order stale, so that they are built again.
  shape.modification_time = next_change_stamp();
  const int n = pairs_in_use(shape);
  rearrange_pairs(shape, [n](int k) { return n - k + 1; });
}

void CP_normalise_frustum(CP_subcompartment_shape_type& shape) {
  if (shape.number_of_point_pairs <= 1) return;
  const int n = pairs_in_use(shape);
  if (shape.side == zijde_type::no_specific_side) {
    const frustum_point_check check = CP_check_frustum_points(shape);
    // Tested before the starboard case, so a frustum on the centre plane counts as port. The
    // points are mirrored to positive y, -5 becoming 5, and `ps_only` records that they stand for
    // the port side.
    if (check.all_y_non_positive) {
      for (int i = 1; i <= n; ++i) {
        for (int end = aft_end; end <= forward_end; ++end) {
          RV_extended_real_type& y = shape.point(i, end)[1];
          const double mirrored = -RV_absolute_coordinate(y);
          const RV_oneindig_type kind = y.kind;
          RV_set_absolute_position(y, mirrored, -1);
          if (kind == RV_oneindig_type::minus_infinite) y.kind = RV_oneindig_type::plus_infinite;
        }
      }
      shape.side = zijde_type::ps_only;
    } else if (check.all_y_non_negative) {
      shape.side = zijde_type::sb_only;
    } else if (check.symmetric) {
      for (int i = 1; i <= n; ++i) {
        for (int end = aft_end; end <= forward_end; ++end) {
          RV_extended_real_type& y = shape.point(i, end)[1];
          // Only the starboard half is kept: corners at y = -5 and 5 become 0 and 5, and
          // `sb_and_ps` has the port half made by mirroring.
          if (RV_absolute_coordinate(y) < 0) {
            RV_set_absolute_position(y, 0, -1);
            y.kind = RV_oneindig_type::finite;
          }
        }
      }
      shape.side = zijde_type::sb_and_ps;
    }
  }
  // Comes after the side is settled, because mirroring y turns the running order round.
  CP_orient_frustum(shape);
  const vector_type0 lowest_to_port = vector_make(0, -1500, -1500);
  int k = 1;
  double best = 0;
  for (int i = 1; i <= n; ++i) {
    // The sum is twice the midpoint of the pair's two points, so both ends weigh in. The nearest
    // pair wins, and the first among equals.
    const vector_type0 sum = vector_add(CP_frustum_point(shape, i, aft_end), CP_frustum_point(shape, i, forward_end));
    const double d = point_distance_squared(sum, lowest_to_port);
    if (i == 1 || d < best) {
      best = d;
      k = i;
    }
  }
  // A cyclic shift, which keeps the running order: with n = 4 and k = 3, pairs 1, 2, 3, 4 take the
  // former 3, 4, 1, 2.
  if (k > 1) rearrange_pairs(shape, [n, k](int i) { return (i + k - 2) % n + 1; });
}

}  // namespace sombrelk
