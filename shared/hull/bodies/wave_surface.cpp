#include "hull/bodies/detail/wave_surface.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "settings/record/wave.hpp"

namespace sombrelk {
namespace {

using std::numbers::pi;

constexpr double most_strips = 1e6;
constexpr double parabola_strip_width = 0.25;  // metres

/// The two places in a strip, from its middle, through which the line passes that best fits any cubic.
constexpr double gauss_offset = std::numbers::inv_sqrt3 / 2;

/// The height over the amplitude at `phase` (radians from the crest) of a trochoid that is drawn by a point at
/// `steepness` times the radius of its rolling circle. Without steepness that is a sine.
double trochoid_height(double phase, double steepness) {
  double turn = steepness == 0 ? phase : pi;  // Newton's method converges from half a turn for every phase
  for (double step = steepness; std::abs(step) > 1e-12; turn -= step) {
    step = (turn - steepness * std::sin(turn) - phase) / (1 - steepness * std::cos(turn));
  }
  return std::cos(turn) + steepness / 2;
}

struct column_corner {
  vector_type0 point;
  double place;  // in strips
  double depth;
};

/// A facet as it is clipped. It gains one corner with each of three cuts, and may gain half as many again by rounding.
struct clipped_facet {
  std::array<column_corner, 9> corners;
  int count = 0;

  /// The part where `margin`, which is linear, is positive.
  clipped_facet where(const auto& margin) const {
    clipped_facet kept;
    for (int i = 0; i < count; ++i) {
      const column_corner& from = corners[i];
      const column_corner& to = corners[i + 1 < count ? i + 1 : 0];
      const double here = margin(from);
      const double there = margin(to);
      if (here > 0) kept.corners[kept.count++] = from;
      if ((here > 0) == (there > 0)) continue;
      const double share = here / (here - there);
      kept.corners[kept.count++] = {point_between(from.point, to.point, share), std::lerp(from.place, to.place, share),
                                    std::lerp(from.depth, to.depth, share)};
    }
    return kept;
  }
};

/// The column on a wet triangle, up to the plane from which its depths are measured along `down`.
volume_moments column_on(const std::array<column_corner, 3>& base, const vector_type0& down) {
  const vector_type0 normal = vector_cross_product(vector_subtract(base[1].point, base[0].point),
                                                   vector_subtract(base[2].point, base[0].point));
  const double area = vector_dot_product(normal, down) / 2;
  const double depths = base[0].depth + base[1].depth + base[2].depth;
  volume_moments column;
  for (const column_corner& corner : base) {
    const vector_type0 middle = vector_subtract(corner.point, vector_scale(down, corner.depth / 2));
    column += area * (depths + corner.depth) / 12 * volume_moments{1, middle.x, middle.y, middle.z};
  }
  return column;
}

}  // namespace

bool disturbs_the_surface(const golfgegevens_type& wave) {
  const bool has_size = wave.golf_amplitude != 0 && wave.golf_lengte > 0 && std::isfinite(wave.golf_lengte);
  return wave.met_golf && (has_size || wave.golfvorm == golfvorm_type::parabolic);
}

wave_surface::wave_surface(const water_plane& calm, const golfgegevens_type& wave)
    : calm_(calm), is_parabola_(wave.golfvorm == golfvorm_type::parabolic) {
  const double width = is_parabola_ ? parabola_strip_width : wave.golf_lengte / double{strips_per_wave};
  const double direction = wave.golf_richting * (pi / 180);
  const double forward = std::cos(direction) / width;
  const double sideways = std::sin(direction) / width;
  const vector_type0 down = calm.down();
  along_ = {forward, -sideways * down.z, sideways * down.y, is_parabola_ ? 0 : -wave.plaats_golftop / width};

  if (is_parabola_) {
    parabola_ = {wave.A_parabool * width * width, wave.B_parabool * width, wave.C_parabool};
    return;
  }
  const double amplitude = std::abs(wave.golf_amplitude);
  if (wave.golf_amplitude < 0) along_.w += strips_per_wave / 2;  // a trough in the place of the crest
  // A trochoid steeper than a cycloid would loop.
  const double steepness =
      wave.golfvorm == golfvorm_type::trochoidal ? std::min(2 * pi * amplitude / wave.golf_lengte, 1.0) : 0;
  const auto height = [&](double strips) {
    return amplitude * trochoid_height(2 * pi * strips / strips_per_wave, steepness);
  };
  for (int strip = 0; strip < strips_per_wave / 2; ++strip) {
    const double before = height(strip + 0.5 - gauss_offset);
    const double after = height(strip + 0.5 + gauss_offset);
    const strip_line line{(before + after) / 2, (after - before) / (2 * gauss_offset)};
    period_[strip] = line;
    period_[strips_per_wave - 1 - strip] = {line.middle, -line.rise};
    highest_ = std::max(std::abs(line.middle) + std::abs(line.rise) / 2, highest_);
  }
}

double wave_surface::parabola_at(double strips) const {
  return (parabola_[0] * strips + parabola_[1]) * strips + parabola_[2];
}

wave_surface::strip_line wave_surface::line_in(std::int64_t strip) const {
  if (!is_parabola_) return period_[static_cast<std::uint64_t>(strip) % strips_per_wave];
  const double middle = static_cast<double>(strip) + 0.5;
  return {parabola_at(middle) + parabola_[0] / 12, 2 * parabola_[0] * middle + parabola_[1]};
}

wave_surface::depth_range wave_surface::depths_in(const centred_box& box) const {
  double depth = calm_.depth(box.centre);
  double spread = box.reach(calm_.gradient) + highest_;
  if (is_parabola_) {
    const double place = strips_to(box.centre);
    const double strips = box.reach(along_) + 1;
    depth += parabola_at(place);
    spread += (std::abs(2 * parabola_[0] * place + parabola_[1]) + std::abs(parabola_[0]) * strips) * strips;
  }
  return {depth - spread, depth + spread};
}

bool wave_surface::resolves(const centred_box& box) const {
  constexpr double countable = 1e15;
  return 2 * box.reach(along_) < most_strips && std::abs(strips_to(box.centre)) < countable;
}

volume_moments wave_surface::water_above(const facet& corners) const {
  clipped_facet whole;
  for (const vector_type0& point : corners)
    whole.corners[whole.count++] = {point, strips_to(point), calm_.depth(point)};
  const auto [first, last] = std::minmax({whole.corners[0].place, whole.corners[1].place, whole.corners[2].place});

  volume_moments sum;
  for (double edge = std::floor(first); edge < last; ++edge) {
    clipped_facet piece = whole.where([edge](const column_corner& corner) { return corner.place - edge; })
                              .where([edge](const column_corner& corner) { return edge + 1 - corner.place; });
    const strip_line line = line_in(static_cast<std::int64_t>(edge));
    for (int i = 0; i < piece.count; ++i) {
      piece.corners[i].depth += line.middle + line.rise * (piece.corners[i].place - edge - 0.5);
    }
    const clipped_facet wet = piece.where([](const column_corner& corner) { return corner.depth; });
    for (int i = 2; i < wet.count; ++i) {
      sum += column_on({wet.corners[0], wet.corners[i - 1], wet.corners[i]}, calm_.down());
    }
  }
  return sum;
}

}  // namespace sombrelk
