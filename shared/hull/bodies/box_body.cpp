#include "hull/bodies/detail/box_body.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <tuple>

#include "hull/bodies/detail/cube_cut.hpp"
#include "hull/bodies/detail/wave_surface.hpp"

namespace sombrelk {
namespace {

/// Small enough that a cluster along the waterline holds few boxes that the plane misses, large enough that the
/// clusters cost less than the boxes.
constexpr std::uint32_t blocks_in_smallest_cluster = 8;

/// A waterline runs along the ship: a trim tilts the water by a few hundredths at most, a heel by any amount, so the
/// depth of a water plane changes far less along x than across the ship or up it. Clusters are made narrow across and
/// low first.
constexpr double longitudinal_weight = 0.02;

/// Where a corner of the unit cube lies on `box`.
vector_type0 corner_of(const extent& box, const vector_type0& unit) {
  return vector_make(unit.x > 0 ? box.high.x : box.low.x, unit.y > 0 ? box.high.y : box.low.y,
                     unit.z > 0 ? box.high.z : box.low.z);
}

bool is_finite(const box_bounds& box) {
  return std::isfinite((box.x_to - box.x_from) + (box.y_to - box.y_from) + (box.z_to - box.z_from));
}

/// Makes one of every row of boxes along `Along` that have the same section and touch.
template <auto Along, auto Across, auto Up>
void join_rows(std::vector<extent>& boxes) {
  const auto section = [](const extent& box) {
    return std::tie(box.low.*Across, box.low.*Up, box.high.*Across, box.high.*Up);
  };
  std::ranges::sort(boxes, [](const extent& a, const extent& b) {
    if (a.low.*Across != b.low.*Across) return a.low.*Across < b.low.*Across;
    if (a.low.*Up != b.low.*Up) return a.low.*Up < b.low.*Up;
    return a.low.*Along < b.low.*Along;
  });
  auto row = boxes.begin();
  for (auto next = row + 1; next != boxes.end(); ++next) {
    if (next->low.*Along == row->high.*Along && section(*next) == section(*row)) {
      row->high.*Along = next->high.*Along;
    } else {
      *++row = *next;
    }
  }
  boxes.erase(row + 1, boxes.end());
}

/// Whether a box of `boxes` begins along `Along` where another ends, which a join along it needs. The coordinates are
/// finite.
template <auto Along>
bool may_join_along(const std::vector<extent>& boxes) {
  // An open-addressing set of the beginnings, at most half full; a free slot holds NaN.
  std::size_t slots = 1;
  while (slots < 2 * boxes.size()) slots *= 2;
  std::vector<double> beginnings(slots, std::numeric_limits<double>::quiet_NaN());
  const auto slot_of = [&](double coordinate) {
    const double plain = coordinate + 0.0;  // -0 and 0 begin and end at the same place
    std::uint64_t bits = 0;
    std::memcpy(&bits, &plain, sizeof bits);
    std::size_t slot = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15) >> 32) & (slots - 1);
    while (!std::isnan(beginnings[slot]) && beginnings[slot] != plain) slot = (slot + 1) & (slots - 1);
    return slot;
  };
  for (const extent& box : boxes) beginnings[slot_of(box.low.*Along)] = box.low.*Along + 0.0;
  return std::ranges::any_of(boxes,
                             [&](const extent& box) { return !std::isnan(beginnings[slot_of(box.high.*Along)]); });
}

/// Whether two of the sorted `boxes` begin at the same corner.
bool share_a_corner(const std::vector<extent>& boxes) {
  return std::ranges::adjacent_find(boxes, [](const extent& a, const extent& b) {
           return a.low.x == b.low.x && a.low.y == b.low.y && a.low.z == b.low.z;
         }) != boxes.end();
}

std::vector<extent> extents_of(std::span<const box_bounds> bounds) {
  std::vector<extent> boxes;
  boxes.reserve(bounds.size());
  for (const auto& [x_from, x_to, y_from, y_to, z_from, z_to] : bounds) {
    if (x_from == x_to || y_from == y_to || z_from == z_to) continue;
    extent& box = boxes.emplace_back();
    box.include(vector_make(x_from, y_from, z_from));
    box.include(vector_make(x_to, y_to, z_to));
  }
  return boxes;
}

/// The same volume in as few boxes as is quickly had. Bodies are often built up of like bricks.
std::vector<extent> joined(std::span<const box_bounds> bounds) {
  if (!std::ranges::all_of(bounds, is_finite)) return {{vector_undefined(), vector_undefined()}};

  std::vector<extent> boxes = extents_of(bounds);
  if (boxes.size() <= 1) return boxes;
  constexpr auto x = &vector_type0::x, y = &vector_type0::y, z = &vector_type0::z;
  // Where nothing joins up or across, only the last sort and its joins along the ship change the boxes. Whatever order
  // the others leave, it gives the only one there is when no two boxes begin at the same corner.
  if (!may_join_along<z>(boxes) && !may_join_along<y>(boxes)) {
    join_rows<x, y, z>(boxes);
    if (!share_a_corner(boxes)) return boxes;
    boxes = extents_of(bounds);
  }
  join_rows<z, x, y>(boxes);
  join_rows<y, x, z>(boxes);
  join_rows<x, y, z>(boxes);
  return boxes;
}

/// The share of a box that is wet, and its moments about the centre in lengths of the box, towards the shallow side.
/// `fall` is the depth lost along each edge, and `depth` that of the centre.
[[gnu::always_inline]] inline cube_part wet_share(const vector_type0& fall, double depth) {
  // Cut off the smaller part. If that is the dry one, the wet part is the rest of its mirror image: the same moments.
  const double corner_depth = (fall.x + fall.y + fall.z) / 2 - std::abs(depth);

  std::array<int, 3> axis{0, 1, 2};
  double a = fall.x, b = fall.y, c = fall.z;
  if (a > b) std::swap(a, b), std::swap(axis[0], axis[1]);
  if (b > c) std::swap(b, c), std::swap(axis[1], axis[2]);
  if (a > b) std::swap(a, b), std::swap(axis[0], axis[1]);

  const cube_part part = cube_cut(a, b, c, corner_depth);
  std::array<double, 3> moment;
  moment[axis[0]] = part.u - part.volume / 2;
  moment[axis[1]] = part.v - part.volume / 2;
  moment[axis[2]] = part.w - part.volume / 2;
  return {depth > 0 ? 1 - part.volume : part.volume, moment[0], moment[1], moment[2]};
}

/// Adds the wet parts of boxes under one plane, one box at a time.
class wet_parts {
 public:
  explicit wet_parts(const water_plane& plane)
      : plane_(plane),
        steepness_{2 * std::abs(plane.gradient.x), 2 * std::abs(plane.gradient.y), 2 * std::abs(plane.gradient.z)},
        shallow_{std::copysign(2, -plane.gradient.x), std::copysign(2, -plane.gradient.y),
                 std::copysign(2, -plane.gradient.z)} {}

  [[gnu::always_inline]] void add(const centred_box& box, const volume_moments& whole, volume_moments& sum) const {
    const double depth = plane_.depth(box.centre);
    const vector_type0 fall{steepness_.x * box.half.x, steepness_.y * box.half.y, steepness_.z * box.half.z};
    if (std::abs(depth) >= (fall.x + fall.y + fall.z) / 2) {
      if (depth > 0) sum += whole;
      return;
    }
    const cube_part wet = wet_share(fall, depth);
    sum += whole.volume * volume_moments{wet.volume, wet.volume * box.centre.x + wet.u * shallow_.x * box.half.x,
                                         wet.volume * box.centre.y + wet.v * shallow_.y * box.half.y,
                                         wet.volume * box.centre.z + wet.w * shallow_.z * box.half.z};
  }

 private:
  const water_plane& plane_;
  const vector_type0 steepness_;
  const vector_type0 shallow_;
};

}  // namespace

box_body::box_body(std::span<const box_bounds> boxes, double factor) : factor_(factor), boxes_(joined(boxes)) {
  volume_moments whole;
  extent bounds;
  blocks_.reserve(boxes_.size());
  for (const extent& each : boxes_) {
    const centred_box box(each);
    const double volume = 8 * box.half.x * box.half.y * box.half.z * factor;
    blocks_.push_back({box, volume * volume_moments{1, box.centre.x, box.centre.y, box.centre.z}});
    whole += blocks_.back().whole;
    bounds.include(each);
  }
  std::vector<std::uint32_t> order(blocks_.size());
  std::iota(order.begin(), order.end(), 0);
  if (!order.empty()) {
    std::vector<extent> bounds_of_clusters;
    add_clusters(order, bounds_of_clusters, 0, static_cast<std::uint32_t>(order.size()));
  }
  grouped_.reserve(order.size());
  for (const std::uint32_t i : order) grouped_.push_back(blocks_[i]);
  set_totals(whole, bounds);
}

void box_body::add_clusters(std::vector<std::uint32_t>& order, std::vector<extent>& bounds, std::uint32_t first_block,
                            std::uint32_t end_block) {
  const std::size_t place = clusters_.size();
  clusters_.push_back({.first_block = first_block, .end_block = end_block});
  bounds.emplace_back();
  if (end_block - first_block <= blocks_in_smallest_cluster) {
    for (std::uint32_t i = first_block; i < end_block; ++i) {
      clusters_[place].whole += blocks_[order[i]].whole;
      bounds[place].include(boxes_[order[i]]);
    }
  } else {
    extent middles;
    for (std::uint32_t i = first_block; i < end_block; ++i) middles.include(blocks_[order[i]].box.centre);
    vector_type0 spread = centred_box(middles).half;
    spread.x *= longitudinal_weight;
    const int axis = vector_dominant_axis(spread);
    const auto coordinate = axis == 0 ? &vector_type0::x : axis == 1 ? &vector_type0::y : &vector_type0::z;
    const std::uint32_t middle = first_block + (end_block - first_block) / 2;
    std::ranges::nth_element(order.begin() + first_block, order.begin() + middle, order.begin() + end_block, {},
                             [&](std::uint32_t i) { return blocks_[i].box.centre.*coordinate; });
    const std::size_t lower = place + 1;
    add_clusters(order, bounds, first_block, middle);
    const std::size_t upper = clusters_.size();
    add_clusters(order, bounds, middle, end_block);
    clusters_[place].whole = clusters_[lower].whole;
    clusters_[place].whole += clusters_[upper].whole;
    bounds[place] = bounds[lower];
    bounds[place].include(bounds[upper]);
  }
  clusters_[place].box = centred_box(bounds[place]);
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

volume_moments box_body::cut_by(const water_plane& plane) const {
  // The body has held its bounds against the plane already, and those are the first cluster's.
  return clusters_.size() == 1 ? cut_one_by_one(plane) : cut_by_clusters(plane);
}

volume_moments box_body::cut_one_by_one(const water_plane& plane) const {
  const wet_parts wet(plane);
  volume_moments sum;
  for (const auto& [box, whole] : grouped_) wet.add(box, whole, sum);
  return sum;
}

volume_moments box_body::cut_by_clusters(const water_plane& plane) const {
  const wet_parts wet(plane);
  volume_moments sum;
  for (std::uint32_t i = 1; i < clusters_.size();) {
    const cluster& here = clusters_[i];
    const double depth = plane.depth(here.box.centre);
    const double reach = here.box.reach(plane.gradient);
    if (depth >= reach) {
      sum += here.whole;
    } else if (!(depth <= -reach)) {  // cut, or not a number
      if (here.next != i + 1) {
        ++i;
        continue;
      }
      for (std::uint32_t b = here.first_block; b < here.end_block; ++b)
        wet.add(grouped_[b].box, grouped_[b].whole, sum);
    }
    i = here.next;
  }
  return sum;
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
