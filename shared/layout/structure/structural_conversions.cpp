/*
 * Derives three things from the ship's settings and planes: a section name for a plane, a frame
 * range and a draught at a position. The name combines the direction of the plane's normal with
 * its ID and the rank of a node in the subdivision tree. The frame range falls back on an estimate
 * from the reference length, and the draught comes from a line fitted through points on the
 * draught marks. The functions don't depend on each other, but they read the global tree and
 * settings, which have to be filled before the calls.
 */
#include "layout/structure/structural_conversions.hpp"

#include <cmath>
#include <vector>

#include "base/project/frame_positions.hpp"
#include "base/text/translation.hpp"
#include "geom/least_squares.hpp"
#include "hull/models/current_ship.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// A normal whose x is smaller than this counts as lying in a transverse section.
constexpr double transverse_normal_tolerance = 0.001;

/// A segment of a draught-mark line whose rise is smaller than this (m per unit of its parameter) runs level.
constexpr double level_segment_tolerance = 2.22e-15;

std::int32_t rounded(double value) { return POX_whole_number(value); }

// The lists in the settings count from 1, and the limit at hi keeps a stored count that is too
// large from reading past the array.
bool checks_kind(const merk_type& mark, std::uint8_t check_kind) {
  for (std::int32_t i = 1; i <= std::min(mark.aantal_toetsingen, mark.toetsingen.hi); ++i)
    if (static_cast<std::uint8_t>(mark.toetsingen[i]) == check_kind) return true;
  return false;
}

}  // namespace

std::string poseidon_plane_section_name(FV_physical_plane_class& plane, const BSP_node_type* node) {
  // The x is tested first, so a slanted normal such as (0.6, 0.8, 0) still gives "O". A plane with
  // ID 7 and normal (0, 0, 1) becomes "D7", with (0, 1, 0) "L7".
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const char letter = std::abs(equation.x) > transverse_normal_tolerance ? 'O'
                      : !(std::abs(equation.z) < std::abs(equation.y))   ? 'D'
                                                                         : 'L';
  std::string name = letter + std::to_string(plane.ID);
  if (!node || node->physical_plane != &plane) return name;
  std::int32_t count = 0;
  std::int32_t found = 0;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& visited) {
    // Once the node is found the walk goes on, but this return keeps the count from changing
    // further. The second node split by plane "D7" gives "D7:2".
    if (found || visited.is_leaf() || visited.physical_plane != &plane) return;
    ++count;
    if (&visited == node) found = count;
  });
  if (found) name += ":" + std::to_string(found);
  return name;
}

frame_range poseidon_frame_range(std::string& message) {
  const bouwspanten_type& frames = Ruvoinstellingen.bouwspanten;
  frame_range range{frames.achterste_bouwspant, frames.voorste_bouwspant};
  // Equal frames, such as two zeros, also count as not given.
  if (range.aftmost < range.foremost) return range;
  message += translate("For this conversion the aftmost and foremost frames have to be specified explicitly,");
  message += "\r\n";
  message += translate("which has not been done. The conversion proceeds, but will probably be not useful.");
  message += "\r\n\r\n";
  // With a reference length that ends at frame 120 the range becomes -12 to 132.
  const double f = position_to_frame_number(integ_reference_length()).value;
  range.aftmost = -rounded(f / 10);
  range.foremost = rounded(f) + rounded(f / 10);
  return range;
}

float draught_from_scales(float x, std::uint8_t check_kind) {
  std::vector<double> xs;
  std::vector<double> zs;
  const diepgangsmerken_type& marks = Ruvoinstellingen.diepgangsmerken;
  for (std::int32_t m = 1; m <= std::min(marks.aantal_diepgangsmerken, marks.merken.hi); ++m) {
    const merk_type& mark = marks.merken[m];
    if (!checks_kind(mark, check_kind)) continue;
    const double h = check_kind == 3 ? mark.minimum_diepgang : mark.maximum_diepgang;
    for (std::int32_t l = 1; l <= std::min(mark.aantal_merklijnen, mark.merklijnen.hi); ++l) {
      const merklijn_type& line = mark.merklijnen[l];
      for (std::int32_t p = 2; p <= std::min(line.aantal_punten, line.punten.hi); ++p) {
        const vector_type0& a = line.punten[p - 1];
        const vector_type0& b = line.punten[p];
        const double rise = b.z - a.z;
        if (std::abs(rise) < level_segment_tolerance) continue;
        const double t = (h - a.z) / rise;
        // Written as a negation so that a t that is not a number is skipped too. For a.z 4, b.z 6
        // and h 5, t is 0.5, halfway along the segment.
        if (!(t >= 0 && t <= 1)) continue;
        xs.push_back(a.x + t * (b.x - a.x));
        zs.push_back(a.z + t * rise);
      }
    }
  }
  if (xs.empty()) return 0.0F;
  if (xs.size() == 1) return static_cast<float>(zs.front());
  const fitted_line line = leastsq(xs, zs);
  // Samples of 5 at x 10 and 7 at x 110 give 6 at x 60; outside the samples the line is extended.
  return static_cast<float>(line.c1 * x + line.c0);
}

}  // namespace sombrelk
