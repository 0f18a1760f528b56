#include "stability/cargo/detail/water_on_deck.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/numbers/arithmetic.hpp"
#include "base/text/translation.hpp"
#include "stability/contents/detail/content_volume.hpp"

namespace sombrelk {
namespace {

/// Metres by which a deck line may fall back unremarked.
constexpr double largest_setback = 0.001;
/// m². A segment spans an x if the product of its ends' distances to it is less.
constexpr double span_margin = 0.001;
/// Metres. A lesser height of water on deck is none.
constexpr double smallest_height = 1e-20;
/// Metres of freeboard of a ship without deck lines.
constexpr double unbounded_freeboard = 100000;

std::atomic<bool> order_was_reported;

bool falls_back(const vrmfile_auxlijn_type& line) {
  const auto setback = [](const auto& a, const auto& b) { return b.punt.x < a.punt.x - largest_setback; };
  const auto points = line.points();
  return std::ranges::adjacent_find(points, setback) != points.end();
}

/// The number of the first point of the last segment that spans `x`.
std::int32_t segment_at(const vrmfile_auxlijn_type& line, double x, std::int32_t if_none) {
  for (std::int32_t first = line.aantal_punten - 1; first >= 1; --first) {
    if ((x - line.punten[first].punt.x) * (x - line.punten[first + 1].punt.x) < span_margin) return first;
  }
  return if_none;
}

vector_type0 point_at(const vrmfile_auxlijn_type& line, std::int32_t segment, double x) {
  const vector_type0& from = line.punten[segment].punt;
  const vector_type0& to = line.punten[segment + 1].punt;
  return point_between(from, to, divide_or_zero(x - from.x, to.x - from.x));
}

/// How far the lowest point of the deck lines stands above `surface`, square to it.
double least_freeboard(const HYDLIB_MVO_type& model, const water_surface& surface) {
  // In a list of both sides, only its sign tells that a heel is to port.
  const bool to_port = model.MVO_hellingszijde == heel_side::port || surface.heel < 0;
  const water_surface to_starboard{surface.level, surface.trim, std::abs(surface.heel)};
  double freeboard = unbounded_freeboard;
  for (vrmfile_auxlijn_type line : ship_auxiliary_lines().lines()) {
    if (line.lijnsoort != vrmfile_auxlijnsoort::deck_line) continue;
    HYDLIB_clip_deckline(model.MVO_dekrand_x_achter, model.MVO_dekrand_x_voor, line, [](const std::string&) {});
    const bool on_low_side = (line.zijde == zijde_type::ps_only) == to_port;
    for (const vrmfile_punt_type& point : line.points()) {
      freeboard = std::min(freeboard, -HYDLIB_depth_below_liquid_plane(to_starboard, point.punt, on_low_side));
    }
  }
  return freeboard;
}

}  // namespace

void HYDLIB_clip_deckline(double aft, double forward, vrmfile_auxlijn_type& line,
                          const std::function<void(const std::string&)>& notice) {
  if (line.aantal_punten <= 1) return;
  if (!order_was_reported && falls_back(line) && !order_was_reported.exchange(true)) {
    notice(
        translate("At this calculation it is assumed that the coordinates of the deckline are longitudinally "
                  "increasing, but that is not the case here. Please correct this."));
  }
  const std::int32_t first = segment_at(line, aft, 1);
  const std::int32_t last = segment_at(line, forward, line.aantal_punten - 1);
  const vector_type0 start = point_at(line, first, aft);
  const vector_type0 end = point_at(line, last, forward);

  std::int32_t count = 1;
  line.punten[count].punt = start;
  for (std::int32_t inner = first + 1; inner <= last; ++inner) line.punten[++count] = line.punten[inner];
  line.punten[++count].punt = end;
  line.aantal_punten = count;
}

double HYDLIB_water_on_deck_level(const HYDLIB_MVO_type& model, const water_surface& surface) {
  if (!(model.MVO_water_op_dek_hoogte > smallest_height)) return surface.level;
  const double rise = model.MVO_water_op_dek_hoogte + std::max(least_freeboard(model, surface), 0.0);
  return surface.level + rise / heel_rotation(surface.heel).cos;
}

}  // namespace sombrelk
