#include "hull/bodies/detail/box_body.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "hull/bodies/detail/box_joining.hpp"
#include "hull/bodies/detail/cube_cut.hpp"
#include "hull/bodies/detail/wave_surface.hpp"

namespace sombrelk {
namespace {

/// Small enough that a cluster along the waterline holds few boxes that the plane misses, large enough that the
/// clusters cost less than the boxes.
constexpr std::uint32_t blocks_in_smallest_cluster = 16;

/// A waterline runs along the ship: a trim tilts the water by a few hundredths at most, a heel by any amount, so the
/// depth of a water plane changes far less along x than across the ship or up it. Clusters are made narrow across and
/// low first.
constexpr double longitudinal_weight = 0.02;

/// Where a corner of the unit cube lies on `box`.
vector_type0 corner_of(const extent& box, const vector_type0& unit) {
  return vector_make(unit.x > 0 ? box.high.x : box.low.x, unit.y > 0 ? box.high.y : box.low.y,
                     unit.z > 0 ? box.high.z : box.low.z);
}

/// Writes `box` to `place` straight to memory, where the processor can: the lines that it fills need not be taken
/// from the caches that hold them. Call `end_writes_past_caches` before another thread may read them.
void write_past_caches(placed_box& place, const placed_box& box) {
#if defined(__x86_64__)
  static_assert(sizeof(placed_box) == 8 * sizeof(double), "a field of a placed box that is not written below");
  const auto put = [](auto& to, auto value) {
    _mm_stream_si64(reinterpret_cast<long long*>(&to), std::bit_cast<long long>(value));
  };
  // The whole line, so that it goes to memory in one piece.
  put(place.centre.x, box.centre.x);
  put(place.centre.y, box.centre.y);
  put(place.centre.z, box.centre.z);
  put(place.whole.volume, box.whole.volume);
  put(place.whole.longitudinal, box.whole.longitudinal);
  put(place.whole.transverse, box.whole.transverse);
  put(place.whole.vertical, box.whole.vertical);
  put(place.size, box.size);
#else
  place = box;
#endif
}

/// Orders the writes past the caches before all that follow, for this thread and for the compiler.
void end_writes_past_caches() {
#if defined(__x86_64__)
  _mm_sfence();
#endif
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

/// The extent round boxes that `extent::include` gives, one after the other, in a form that stays in registers.
class growing_extent {
 public:
  void include(const extent& box) {
    low_x_ = std::min(low_x_, box.low.x);
    low_y_ = std::min(low_y_, box.low.y);
    low_z_ = std::min(low_z_, box.low.z);
    high_x_ = std::max(high_x_, box.high.x);
    high_y_ = std::max(high_y_, box.high.y);
    high_z_ = std::max(high_z_, box.high.z);
  }

  extent bounds() const { return {vector_make(low_x_, low_y_, low_z_), vector_make(high_x_, high_y_, high_z_)}; }

 private:
  double low_x_ = extent::unbounded;
  double low_y_ = extent::unbounded;
  double low_z_ = extent::unbounded;
  double high_x_ = -extent::unbounded;
  double high_y_ = -extent::unbounded;
  double high_z_ = -extent::unbounded;
};

/// Boxes of the most common sizes are cut with what their size and the plane give them, worked out once.
constexpr std::size_t most_sizes_ready = 16;

/// Relative. Boxes whose sizes differ by no more are cut as of one size: their corners were rounded apart.
constexpr double size_rounding = 1e-14;

bool is_rounding_of(const vector_type0& size, const vector_type0& other) {
  const auto near = [](double a, double b) { return std::abs(a - b) <= size_rounding * std::abs(a); };
  return near(size.x, other.x) && near(size.y, other.y) && near(size.z, other.z);
}

/// What a plane and a size of box give every box of that size: how the depth falls along the edges, and how the unit
/// cube is cut.
struct box_in_plane {
  box_in_plane() = default;  // left unset, as most of an array of them is never used
  box_in_plane(const vector_type0& half, const vector_type0& steepness, const vector_type0& shallow)
      : stretch{shallow.x * half.x, shallow.y * half.y, shallow.z * half.z} {
    const vector_type0 fall{steepness.x * half.x, steepness.y * half.y, steepness.z * half.z};
    reach = (fall.x + fall.y + fall.z) / 2;
    // The falls from the smallest to the greatest, and where each axis went.
    double a = fall.x, b = fall.y, c = fall.z;
    std::array<int, 3> axis{0, 1, 2};
    if (a > b) std::swap(a, b), std::swap(axis[0], axis[1]);
    if (b > c) std::swap(b, c), std::swap(axis[1], axis[2]);
    if (a > b) std::swap(a, b), std::swap(axis[0], axis[1]);
    cut = cube_cutter(a, b, c);
    for (int i = 0; i < 3; ++i) place[axis[i]] = i;
  }

  std::array<double, 3> stretch;  ///< metres along each axis per length of the box, towards the shallow side
  double reach;                   ///< the most by which the depth differs from that of the centre
  cube_cutter cut;                ///< the unit cube along the falls from the smallest
  std::array<int, 3> place;       ///< where x, y and z are among those
};

/// Where x, y and z are among the falls, as the size tells it.
struct places_of_size {
  const std::array<int, 3>& place;
  int operator[](int axis) const { return place[axis]; }
};

/// The same, known beforehand.
template <int X, int Y, int Z>
struct fixed_places {
  constexpr int operator[](int axis) const { return axis == 0 ? X : axis == 1 ? Y : Z; }
};

/// Adds the wet parts of boxes under one plane, one box at a time.
class wet_parts {
 public:
  wet_parts(const water_plane& plane, std::span<const vector_type0> sizes)
      : plane_(plane),
        sizes_(sizes),
        steepness_{2 * std::abs(plane.gradient.x), 2 * std::abs(plane.gradient.y), 2 * std::abs(plane.gradient.z)},
        shallow_{std::copysign(2, -plane.gradient.x), std::copysign(2, -plane.gradient.y),
                 std::copysign(2, -plane.gradient.z)} {
    for (std::size_t i = 0; i < ready_.size() && i < sizes.size(); ++i)
      ready_[i] = box_in_plane(sizes[i], steepness_, shallow_);
  }

  /// Whether every size is ready, with its axes in the same order among the falls, and which order that is.
  std::optional<std::array<int, 3>> common_places() const {
    if (sizes_.empty() || sizes_.size() > ready_.size()) return std::nullopt;
    for (std::size_t i = 1; i < sizes_.size(); ++i) {
      if (ready_[i].place != ready_[0].place) return std::nullopt;
    }
    return ready_[0].place;
  }

  [[gnu::always_inline]] void add(const placed_box& box, volume_moments& sum) const {
    add(box, sum, [](const box_in_plane&, auto, double, double) {});
  }

  /// For boxes of sizes that are all ready, with the axes in the order `places`.
  template <class Places>
  [[gnu::always_inline]] void add_ready(const placed_box& box, Places places, volume_moments& sum) const {
    add(box, ready_[box.size], places, sum, [](const box_in_plane&, auto, double, double) {});
  }

 protected:
  /// Also calls `cut_face(size, places, depth, corner_depth)` for a box that the plane cuts.
  template <class Face>
  [[gnu::always_inline]] void add(const placed_box& box, volume_moments& sum, const Face& cut_face) const {
    if (box.size < ready_.size()) {
      const box_in_plane& size = ready_[box.size];
      add(box, size, places_of_size{size.place}, sum, cut_face);
    } else {
      const box_in_plane size(sizes_[box.size], steepness_, shallow_);
      add(box, size, places_of_size{size.place}, sum, cut_face);
    }
  }

  template <class Places, class Face>
  [[gnu::always_inline]] void add(const placed_box& box, const box_in_plane& size, Places places, volume_moments& sum,
                                  const Face& cut_face) const {
    const double depth = plane_.depth(vector_make(box.centre.x, box.centre.y, box.centre.z));
    if (std::abs(depth) >= size.reach) {
      if (depth > 0) sum += box.whole;
      return;
    }
    // Cut off the smaller part. If that is the dry one, the wet part is the rest of its mirror image: the same moments.
    const double corner_depth = size.reach - std::abs(depth);
    const cube_part part = size.cut(corner_depth);
    // The moments about the centre in lengths of the box, towards the shallow side.
    const std::array<double, 3> moment{part.u - part.volume / 2, part.v - part.volume / 2, part.w - part.volume / 2};
    const double wet = depth > 0 ? 1 - part.volume : part.volume;
    sum += box.whole.volume * volume_moments{wet, wet * box.centre.x + moment[places[0]] * size.stretch[0],
                                             wet * box.centre.y + moment[places[1]] * size.stretch[1],
                                             wet * box.centre.z + moment[places[2]] * size.stretch[2]};
    cut_face(size, places, depth, corner_depth);
  }

  const water_plane& plane_;
  const std::span<const vector_type0> sizes_;
  const vector_type0 steepness_;
  const vector_type0 shallow_;
  std::array<box_in_plane, most_sizes_ready> ready_;
};

/// The same, with the faces that the plane cuts out of the boxes: the waterplane.
class wet_parts_and_waterplane : public wet_parts {
 public:
  wet_parts_and_waterplane(const water_plane& plane, std::span<const vector_type0> sizes,
                           waterplane_moments& waterplane)
      : wet_parts(plane, sizes), waterplane_(waterplane) {}

 private:
  /// Adds the face that the plane cuts out of one box.
  struct face_of {
    const placed_box& box;
    waterplane_moments& waterplane;

    template <class Places>
    [[gnu::always_inline]] void operator()(const box_in_plane& size, Places places, double depth,
                                           double corner_depth) const {
      // The face lies over the square across the greatest fall: there the depth falls by that per box length. Metres
      // of x and of y per length of the box count from the corner that is cut off: a wet corner is the deepest, a dry
      // one the shallowest.
      const auto [along, across] = size.cut.faces(corner_depth, places[0], places[1]);
      const auto moments = [depth](double centre, double stretch_to_shallow, const cube_section& face) {
        const double stretch = depth > 0 ? -stretch_to_shallow : stretch_to_shallow;
        const double first = centre * face.area + stretch * face.first;
        return std::pair{first, centre * (first + stretch * face.first) + stretch * stretch * face.second};
      };
      const auto [x, xx] = moments(box.centre.x, size.stretch[0], along);
      const auto [y, yy] = moments(box.centre.y, size.stretch[1], across);
      waterplane += box.whole.volume / size.cut.c() * waterplane_moments{along.area, x, xx, y, yy};
    }
  };

 public:
  [[gnu::always_inline]] void add(const placed_box& box, volume_moments& sum) const {
    wet_parts::add(box, sum, face_of{box, waterplane_});
  }

  template <class Places>
  [[gnu::always_inline]] void add_ready(const placed_box& box, Places places, volume_moments& sum) const {
    wet_parts::add(box, ready_[box.size], places, sum, face_of{box, waterplane_});
  }

 private:
  waterplane_moments& waterplane_;
};

/// Boxes of one size, or of sizes much alike, have their axes in the same order among the falls: that order is then
/// fixed beforehand.
template <class Parts, class Places>
class parts_in_order {
 public:
  explicit parts_in_order(const Parts& parts) : parts_(parts) {}

  [[gnu::always_inline]] void add(const placed_box& box, volume_moments& sum) const {
    parts_.add_ready(box, Places{}, sum);
  }

 private:
  const Parts& parts_;
};

/// Calls `cut` with `parts`, or with the same in a fixed order of the axes where that is known.
template <class Parts, class Cut>
void cut_with(const Parts& parts, const Cut& cut) {
  const std::optional<std::array<int, 3>> place = parts.common_places();
  if (!place) return cut(parts);
  switch (3 * (*place)[0] + (*place)[1]) {
    case 1:
      return cut(parts_in_order<Parts, fixed_places<0, 1, 2>>(parts));
    case 2:
      return cut(parts_in_order<Parts, fixed_places<0, 2, 1>>(parts));
    case 3:
      return cut(parts_in_order<Parts, fixed_places<1, 0, 2>>(parts));
    case 5:
      return cut(parts_in_order<Parts, fixed_places<1, 2, 0>>(parts));
    case 6:
      return cut(parts_in_order<Parts, fixed_places<2, 0, 1>>(parts));
    default:
      return cut(parts_in_order<Parts, fixed_places<2, 1, 0>>(parts));
  }
}

}  // namespace

/// A block's centre where the clusters are sorted, beside the block, so that a selection moves them together.
struct box_body::centre_of_block {
  std::array<double, 3> centre;
  std::uint32_t block;
};

box_body::box_body(std::span<const box_bounds> boxes, double factor) : factor_(factor), boxes_(joined_boxes(boxes)) {
  volume_moments sum;
  growing_extent bounds;
  blocks_.resize(boxes_.size());
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const centred_box box(boxes_[i]);
    const double volume = 8 * box.half.x * box.half.y * box.half.z * factor;
    blocks_[i] = {box, volume * volume_moments{1, box.centre.x, box.centre.y, box.centre.z}};
    sum += blocks_[i].whole;
    bounds.include(boxes_[i]);
  }
  std::vector<centre_of_block> order(blocks_.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    const vector_type0& centre = blocks_[i].box.centre;
    order[i] = {{centre.x, centre.y, centre.z}, i};
  }
  if (!order.empty()) {
    std::vector<extent> bounds_of_clusters;
    add_clusters(order, bounds_of_clusters, 0, static_cast<std::uint32_t>(order.size()));
  }
  // The workers that share the angles of a large body read these boxes from every core, and the next body of the same
  // size gets the same memory. Stores through the caches would wait for each of those cores to drop its copy: with
  // eight workers that made this loop five times as slow.
  grouped_storage_.reset(static_cast<placed_box*>(
      ::operator new (order.size() * sizeof(placed_box), std::align_val_t{alignof(placed_box)})));
  placed_box* const grouped = grouped_storage_.get();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const block& each = blocks_[order[k].block];
    const auto common = sizes_.begin() + static_cast<std::ptrdiff_t>(std::min(sizes_.size(), most_sizes_ready));
    const auto known = std::find_if(sizes_.begin(), common,
                                    [&](const vector_type0& size) { return is_rounding_of(size, each.box.half); });
    const auto size = static_cast<std::uint64_t>(known == common ? sizes_.size() : known - sizes_.begin());
    if (known == common) sizes_.push_back(each.box.half);
    const vector_type0& centre = each.box.centre;
    write_past_caches(grouped[k], {{centre.x, centre.y, centre.z}, each.whole, size});
  }
  end_writes_past_caches();
  grouped_ = {grouped, order.size()};
  set_totals(sum, bounds.bounds());
}

void box_body::add_clusters(std::vector<centre_of_block>& order, std::vector<extent>& bounds, std::uint32_t first_block,
                            std::uint32_t end_block) {
  const std::size_t place = clusters_.size();
  clusters_.push_back({.first_block = first_block, .end_block = end_block});
  bounds.emplace_back();
  if (end_block - first_block <= blocks_in_smallest_cluster) {
    volume_moments whole;
    growing_extent around;
    for (std::uint32_t i = first_block; i < end_block; ++i) {
      whole += blocks_[order[i].block].whole;
      around.include(boxes_[order[i].block]);
    }
    clusters_[place].whole = whole;
    bounds[place] = around.bounds();
  } else {
    growing_extent middles;
    for (std::uint32_t i = first_block; i < end_block; ++i) {
      const auto& [x, y, z] = order[i].centre;
      middles.include({vector_make(x, y, z), vector_make(x, y, z)});
    }
    vector_type0 spread = centred_box(middles.bounds()).half;
    spread.x *= longitudinal_weight;
    const int axis = vector_dominant_axis(spread);
    const std::uint32_t middle = first_block + (end_block - first_block) / 2;
    std::nth_element(
        order.begin() + first_block, order.begin() + middle, order.begin() + end_block,
        [axis](const centre_of_block& a, const centre_of_block& b) { return a.centre[axis] < b.centre[axis]; });
    const std::size_t lower = place + 1;
    add_clusters(order, bounds, first_block, middle);
    const std::size_t upper = clusters_.size();
    add_clusters(order, bounds, middle, end_block);
    clusters_[place].whole = clusters_[lower].whole;
    clusters_[place].whole += clusters_[upper].whole;
    bounds[place] = bounds[lower];
    bounds[place].include(bounds[upper]);
  }
  const centred_box box(bounds[place]);
  clusters_[place].centre = {box.centre.x, box.centre.y, box.centre.z};
  clusters_[place].half = {box.half.x, box.half.y, box.half.z};
  clusters_[place].next = static_cast<std::uint32_t>(clusters_.size());
}

facet_mesh box_body::mesh() const {
  facet_mesh mesh;
  for (const extent& box : boxes_) {
    const auto first = static_cast<std::uint32_t>(mesh.points.size());
    for (const vector_type0& unit : unit_cube().points) mesh.points.push_back(corner_of(box, unit));
    for (const auto& [a, b, c] : unit_cube().triangles) mesh.triangles.push_back({first + a, first + b, first + c});
  }
  return mesh;
}

void box_body::for_each_point(const point_visitor& visit) const {
  for (const extent& box : boxes_) {
    for (const vector_type0& unit : unit_cube().points) visit(corner_of(box, unit));
  }
}

template <class Parts>
void box_body::cut_one_by_one(const Parts& wet, volume_moments& sum) const {
  for (const placed_box& box : grouped_) wet.add(box, sum);
}

template <class Parts>
void box_body::cut_by_clusters(const water_plane& plane, const Parts& wet, volume_moments& sum) const {
  for (std::uint32_t i = 1; i < clusters_.size();) {
    const cluster& here = clusters_[i];
    const double depth = plane.depth(vector_make(here.centre.x, here.centre.y, here.centre.z));
    // As `centred_box::reach` has it.
    const double reach = std::abs(plane.gradient.x) * here.half.x + std::abs(plane.gradient.y) * here.half.y +
                         std::abs(plane.gradient.z) * here.half.z;
    if (depth >= reach) {
      sum += here.whole;
    } else if (!(depth <= -reach)) {  // cut, or not a number
      if (here.next != i + 1) {
        ++i;
        continue;
      }
      for (std::uint32_t b = here.first_block; b < here.end_block; ++b) wet.add(grouped_[b], sum);
    }
    i = here.next;
  }
}

template <class Parts>
volume_moments box_body::cut_by(const water_plane& plane, const Parts& wet) const {
  volume_moments sum;
  cut_with(wet, [&](const auto& parts) {
    // The body has held its bounds against the plane already, and those are the first cluster's.
    clusters_.size() == 1 ? cut_one_by_one(parts, sum) : cut_by_clusters(plane, parts, sum);
  });
  return sum;
}

volume_moments box_body::cut_by(const water_plane& plane) const { return cut_by(plane, wet_parts(plane, sizes_)); }

volume_moments box_body::cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const {
  waterplane.emplace();
  return cut_by(plane, wet_parts_and_waterplane(plane, sizes_, *waterplane));
}

volume_moments box_body::cut_by(const wave_surface& wave) const {
  const facet_mesh& cube = unit_cube();
  volume_moments sum;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const wave_surface::depth_range depths = wave.depths_in(blocks_[i].box);
    if (depths.least >= 0) {
      sum += blocks_[i].whole;
    } else if (depths.most > 0) {
      const auto corner = [&](std::uint32_t index) { return corner_of(boxes_[i], cube.points[index]); };
      for (const auto& [a, b, c] : cube.triangles) sum += factor_ * wave.water_above({corner(a), corner(b), corner(c)});
    }
  }
  return sum;
}

}  // namespace sombrelk
