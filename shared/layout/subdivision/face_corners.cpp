#include "layout/subdivision/detail/face_corners.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace sombrelk {

namespace {

// Most pairs of a face's lines cross where a third line puts the crossing outside: only the lines that come near the
// face can give its corners. The face's region, widened, is clipped from a square by the lines in doubles, and a pair
// is tried only when both of its lines reach that region, or when the screen cannot vouch for the crossing that the
// pair would give. Every pair that is tried is tested against every line as before, and in the same order: the corners,
// and which of several close ones is kept, are those of trying every pair.
//
// Why a pair that is not tried gives no corner. Let the lines be tame (below) and their normals at least
// `least_crossing` apart. The crossing of two tame lines then lies within `search_box` of the origin, at most some
// 1e-8 m from each line of the pair however it is rounded, and the distance that a line measures there is off by as
// little. A corner lies inside every other line by -`face_corner_on_line`, so inside every line by far less than
// `widening`: in the region clipped with the lines widened so, which the rounding of the clip, many times finer still,
// does not shrink past it. A line whose side of the region lies wholly farther than `reach` passes some 1e-6 m clear
// of every point of the region, and so of every corner, which lies on it within 1e-8 m. The pairs left to try are
// found among the lines' directions: the lines of parallel planes share one, and give no corner with each other.

/// The lines are widened by this (m) in the clip of the region.
constexpr double widening = 1e-6;
/// A line that comes no nearer than this (m) to the widened region gives none of its corners.
constexpr double reach = 1e-6;
/// A line whose distance from the origin is below this (m) is tame: its distances are measured to some 1e-11 m within
/// the box. The others are always tried, and do not clip the region.
constexpr double tame_offset = 1e4;
/// Two lines whose unit normals' cross product is below this might cross far from where doubles would put them:
/// their pair is always tried. Two thousandths of a radian, twice the bound on which the argument rests.
constexpr double least_crossing = 2e-3;
/// The crossing of two tame lines whose unit normals cross by more than half `least_crossing` lies within this of the
/// origin (m): their distances from it summed, over that cross product.
constexpr double search_box = 3e7;

struct region_point {
  double u, v;
};

/// A line as the screen sees it: its unit normal towards the face and its offset, a u + b v + c, and the lines whose
/// normals are its own.
struct screened_line {
  double a, b, c;
  std::size_t direction;
  bool tame;
  bool reaches;
};

/// The normals of lines as given, turned to point right or up, with their lengths. Two lines whose normals turned so
/// are equal give no corner: the two products of their cross product are equal, and their difference is nought. Such
/// are the lines of parallel planes, which a ship's layout is full of. Their unit normals are equal too, or opposite,
/// and the cross products of their normals with any other line's are equal or opposite, to the bit.
struct direction {
  double x, y, length;
  std::size_t line;  ///< the first line with this normal
  bool has_near;     ///< whether the normal of another direction lies within `least_crossing` of it
};

struct scratch {
  std::vector<screened_line> lines;
  std::vector<std::size_t> partners;
  std::vector<direction> directions;
  /// Whether the lines of two directions, by their numbers, are not parallel as the search tells, but their normals
  /// lie within `least_crossing`.
  std::vector<unsigned char> near;
  std::vector<region_point> region;
  std::vector<region_point> clipped;
  std::vector<double> values;
};

/// Keeps of the region the part where a u + b v + c >= 0.
void clip_region(scratch& s, double a, double b, double c) {
  std::vector<region_point>& region = s.region;
  const std::size_t m = region.size();
  s.values.resize(m);
  bool all_inside = true;
  for (std::size_t i = 0; i < m; ++i) {
    s.values[i] = a * region[i].u + b * region[i].v + c;
    all_inside = all_inside && s.values[i] >= 0;
  }
  if (all_inside) return;
  s.clipped.clear();
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t next = i + 1 == m ? 0 : i + 1;
    const double here = s.values[i];
    const double there = s.values[next];
    if (here >= 0) s.clipped.push_back(region[i]);
    if ((here >= 0) != (there >= 0)) {
      // On the side between them: the rounding moves the point along the side, which lies on the line there.
      const double t = here / (here - there);
      const region_point& p = region[i];
      const region_point& q = region[next];
      s.clipped.push_back({p.u + t * (q.u - p.u), p.v + t * (q.v - p.v)});
    }
  }
  std::swap(s.region, s.clipped);
}

/// Marks the lines that reach the widened region. False where the region is gone: the face is no more than a sliver,
/// and every pair is tried.
bool screen_lines(scratch& s, std::span<const grens_lijn_type> lines, std::span<const double> lengths) {
  const std::size_t n = lines.size();
  s.lines.resize(n);
  s.directions.clear();
  s.region.assign(
      {{-search_box, -search_box}, {search_box, -search_box}, {search_box, search_box}, {-search_box, search_box}});
  for (std::size_t k = 0; k < n; ++k) {
    const double scale = lines[k].side() / lengths[k];
    screened_line& line = s.lines[k];
    line.a = lines[k].line.x * scale;
    line.b = lines[k].line.y * scale;
    line.c = lines[k].line.w * scale;
    line.tame = lengths[k] > 0 && std::isfinite(line.a) && std::isfinite(line.b) && std::abs(line.c) <= tame_offset;
    const bool turned = !(lines[k].line.x > 0 || (lines[k].line.x == 0 && lines[k].line.y > 0));
    const double x = turned ? -lines[k].line.x : lines[k].line.x;
    const double y = turned ? -lines[k].line.y : lines[k].line.y;
    const double length = lengths[k];
    const auto same = std::find_if(s.directions.begin(), s.directions.end(), [x, y, length](const direction& d) {
      return d.x == x && d.y == y && d.length == length;
    });
    line.direction = static_cast<std::size_t>(same - s.directions.begin());
    if (same == s.directions.end()) s.directions.push_back({x, y, length, k, false});
    if (line.tame) clip_region(s, line.a, line.b, line.c + widening);
    if (s.region.size() < 3) return false;
  }
  const std::size_t m = s.directions.size();
  s.near.assign(m * m, 0);
  for (std::size_t d = 0; d < m; ++d) {
    const direction& one = s.directions[d];
    const screened_line& first = s.lines[one.line];
    for (std::size_t e = d + 1; e < m; ++e) {
      const direction& other = s.directions[e];
      const screened_line& second = s.lines[other.line];
      // Parallel as the search tells for every two of their lines, whose cross products are these, or their opposites,
      // against a limit that the search may round the other way: only where it is clearly below it.
      const double det = one.x * other.y - one.y * other.x;
      if (std::abs(det) <= face_parallel_limit * one.length * other.length * (1 - 1e-12)) continue;
      if (std::abs(first.a * second.b - first.b * second.a) < least_crossing) {
        s.near[d * m + e] = s.near[e * m + d] = 1;
        s.directions[d].has_near = s.directions[e].has_near = true;
      }
    }
  }
  for (screened_line& line : s.lines) {
    line.reaches = !line.tame || std::any_of(s.region.begin(), s.region.end(), [&line](const region_point& p) {
      return !(line.a * p.u + line.b * p.v + line.c > reach);
    });
  }
  return true;
}

/// The lines after `i` whose crossings with it may be corners, as far as the screen can tell, in their order: those
/// that reach the region with it, those of directions near its own, and all where one of the two is not tame.
void partners_of(scratch& s, std::size_t i, bool all_tame) {
  const std::size_t n = s.lines.size();
  const screened_line& first = s.lines[i];
  s.partners.clear();
  if (all_tame && !first.reaches && !s.directions[first.direction].has_near) return;
  s.partners.resize(n);
  const unsigned char* near = &s.near[first.direction * s.directions.size()];
  std::size_t count = 0;
  for (std::size_t j = i + 1; j < n; ++j) {
    const screened_line& second = s.lines[j];
    const bool worth = (first.reaches & second.reaches) | !first.tame | !second.tame | (near[second.direction] != 0);
    // Written down every time, counted only when worth it: the loop does not branch.
    s.partners[count] = j;
    count += worth ? 1 : 0;
  }
  s.partners.resize(count);
}

}  // namespace

void BSP_face_corners(std::span<const grens_lijn_type> lines, std::span<const double> lengths,
                      std::vector<BSP_face_corner>& corners) {
  thread_local scratch s;
  const bool screened = screen_lines(s, lines, lengths);
  const bool all_tame = screened && std::ranges::all_of(s.lines, &screened_line::tame);
  corners.clear();
  const std::size_t n = lines.size();
  // The line that last put a crossing outside is asked first: most crossings lie outside a few near lines.
  std::size_t last_outside = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (screened) {
      partners_of(s, i, all_tame);
    } else {
      s.partners.resize(n - i - 1);
      for (std::size_t j = i + 1; j < n; ++j) s.partners[j - i - 1] = j;
    }
    for (const std::size_t j : s.partners) {
      const grens_lijn_type::coefficients& a = lines[i].line;
      const grens_lijn_type::coefficients& b = lines[j].line;
      const double det = a.x * b.y - a.y * b.x;
      if (std::abs(det) <= face_parallel_limit * lengths[i] * lengths[j]) continue;
      const double u = (-a.w * b.y + b.w * a.y) / det;
      const double v = (-b.w * a.x + a.w * b.x) / det;
      const auto puts_outside = [&](std::size_t k) {
        return k != i && k != j && BSP_inside_distance(lines[k], lengths[k], u, v) < -face_corner_on_line;
      };
      bool outside = puts_outside(last_outside);
      for (std::size_t k = 0; k < n && !outside; ++k) {
        if (k != last_outside && puts_outside(k)) {
          outside = true;
          last_outside = k;
        }
      }
      if (outside) continue;
      // Corners twice as far apart along either axis are farther apart than that however `hypot` rounds.
      const bool known = std::any_of(corners.begin(), corners.end(), [&](const BSP_face_corner& c) {
        return std::abs(c.u - u) < 2 * face_same_corner && std::abs(c.v - v) < 2 * face_same_corner &&
               std::hypot(c.u - u, c.v - v) < face_same_corner;
      });
      if (!known) corners.push_back({u, v});
    }
  }
}

}  // namespace sombrelk
