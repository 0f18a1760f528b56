/*
 * Writes the stored sweeps of the weakest axis search as a table and as a solid model. Both
 * outputs cover the upright angle and those after it, and draw an inclination as a point whose
 * distance from the centre is the angle and whose height is the arm. Joined round, the points of
 * one angle form a ring, and the chosen points of successive angles form a path on each side.
 * Nothing is calculated afresh, so the search must be complete before the dump is written.
 */
#include "stability/heeling/detail/weakest_axis_dump.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/safe_save.hpp"
#include "base/numbers/angles.hpp"
#include "base/project/project_name.hpp"
#include "compat/files/text_file.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

using combination = MVO_resultaten_per_hoek_azimuth_combinatie;
using sweep = MVO_tussenresultaten_zwakste_as_type;
/// The upright angle and those of its side, which have intermediate results of their own.
using searched_angles = std::span<const HYDLIB_resultaat_per_hoek_type>;

struct column {
  std::string_view title;
  int width;
  int decimals;
  double combination::*value;
};

// Both the heading and the rows run through this table, so a new column needs only a line here and
// the two stay aligned.
constexpr column columns[] = {
    {"psi", 7, 2, &combination::psi},
    {"alpha", 7, 2, &combination::alpha},
    {"TransComp.", 11, 2, &combination::dwarscomponent},
    {"LongComp.", 11, 2, &combination::langscomponent},
    {"Trim", 9, 3, &combination::trim},
    {"Azimuth", 9, 2, &combination::azimuth},
    {"GZ", 9, 3, &combination::GZ},
    {"ld", 9, 5, &combination::ld},
    {"le", 9, 3, &combination::le},
};

constexpr heel_side sides[] = {heel_side::starboard, heel_side::port};

std::string_view label_of(heel_side side) { return side == heel_side::starboard ? "SB" : "PS"; }

/// The inclination as a polar vector, with the arm for its height.
vector_type0 point_of(const combination& inclined) {
  // Psi 0 lies along positive y and psi 90 along negative x: an inclination of 10 degrees at psi
  // 90 with an arm of 0.4 becomes (-10, 0, 0.4).
  const auto [sine, cosine] = sin_cos_degrees(inclined.psi);
  return vector_make(-inclined.alpha * sine, inclined.alpha * cosine, inclined.GZ);
}

/// Place 0 repeats the last one, which closes the ring.
vector_type0 ring_point(const HYDLIB_resultaat_per_hoek_type& angle, std::int32_t place) {
  return point_of(angle.zwakste_as_tussenresultaten->per_azimuth[place == 0 ? sweep::azimuths : place]);
}

vector_type0 path_point(const HYDLIB_resultaat_per_hoek_type& angle, heel_side side) {
  return point_of(angle.zwakste_as_tussenresultaten->weakest(side));
}

std::string point_text(const vector_type0& point, int width) {
  return format_fixed(point.x, width, 3) + format_fixed(point.y, width, 3) + format_fixed(point.z, width, 3);
}

std::string row_text(const combination& inclined) {
  std::string row;
  for (const column& each : columns) row += format_fixed(inclined.*each.value, each.width, each.decimals);
  return row;
}

void write_sweep(text_file& file, const sweep& found) {
  for (const column& each : columns) file.write(fmt::format("{:>{}}", each.title, each.width));
  file.writeln();
  for (const combination& inclined : found.per_azimuth) file.writeln(row_text(inclined));
  // The two chosen combinations follow the sweep as extra rows. Being refined, they usually lie
  // between the azimuths listed above them.
  for (const heel_side side : sides) file.writeln(row_text(found.weakest(side)), "  <== ", label_of(side), "result");
}

void write_tables(text_file& file, searched_angles angles) {
  constexpr int width = 10;
  file.writeln("Full intermediate results");
  for (const auto& angle : angles) {
    file.writeln();
    write_sweep(file, *angle.zwakste_as_tussenresultaten);
  }
  file.writeln();
  file.writeln("Iso-alpha (=iso-inclination) curves");
  for (const auto& angle : angles) {
    file.writeln("X,Y,Z of curve for alpha=", format_fixed(angle.hoek, 3, 2));
    // One point more than there are azimuths, since the curve begins with the last one and ends on
    // it.
    for (std::int32_t place = 0; place <= sweep::azimuths; ++place) {
      file.writeln(point_text(ring_point(angle, place), width));
    }
  }
  for (const heel_side side : sides) {
    file.writeln();
    file.writeln(label_of(side), " equilibrium path");
    for (const auto& angle : angles) file.writeln(point_text(path_point(angle, side), width));
  }
}

// The corners must be given in order round the edge. The two triangles then share the diagonal
// from a to c; in another order they would overlap or leave a gap.
void write_quadrangle(text_file& file, const vector_type0& a, const vector_type0& b, const vector_type0& c,
                      const vector_type0& d) {
  for (const auto& triangle : {std::array{a, b, c}, std::array{c, d, a}}) {
    file.writeln("  facet normal 0 0 0");
    file.writeln("    outer loop");
    // No separator is written after the keyword. The blanks come from padding each number to eight
    // places, so 10.000 is preceded by two.
    for (const vector_type0& corner : triangle) file.writeln("      vertex", point_text(corner, 8));
    file.writeln("    endloop");
    file.writeln("  endfacet");
  }
}

/// Of the ribbons that mark the paths: a fifth of the largest arm.
double ribbon_height(searched_angles angles) {
  // The starting value keeps the ribbons visible when all arms are tiny or negative. A largest arm
  // of 2.5 gives a height of 0.5.
  double height = 0.01;
  for (const auto& angle : angles) {
    const sweep& found = *angle.zwakste_as_tussenresultaten;
    for (const combination& inclined : found.per_azimuth) height = std::max(height, inclined.GZ / 5);
    for (const combination& inclined : found.paar) height = std::max(height, inclined.GZ / 5);
  }
  return height;
}

void write_surfaces(text_file& file, searched_angles angles, std::string_view name) {
  file.writeln("solid valley", name);
  // Each pair of neighbouring angles gives one closed band of quadrangles. With the upright angle
  // alone there is no pair, and the solids stay empty.
  for (std::size_t i = 1; i < angles.size(); ++i) {
    for (std::int32_t k = 1; k <= sweep::azimuths; ++k) {
      write_quadrangle(file, ring_point(angles[i - 1], k - 1), ring_point(angles[i], k - 1), ring_point(angles[i], k),
                       ring_point(angles[i - 1], k));
    }
  }
  file.writeln("endsolid");

  const vector_type0 to_top = vector_make(0, 0, ribbon_height(angles));
  // The ribbon also reaches a twentieth of its height below the path. For a height of 0.5 it runs
  // from 0.025 under the path to 0.5 above it, and so cuts through the surface instead of just
  // touching it.
  const vector_type0 to_foot = vector_divide(to_top, -20);
  for (const heel_side side : sides) {
    file.writeln("solid path", name);
    for (std::size_t i = 1; i < angles.size(); ++i) {
      const vector_type0 outer = path_point(angles[i], side);
      const vector_type0 inner = path_point(angles[i - 1], side);
      write_quadrangle(file, vector_add(outer, to_foot), vector_add(inner, to_foot), vector_add(inner, to_top),
                       vector_add(outer, to_top));
    }
    file.writeln("endsolid");
  }
}

void write_or_skip(const std::string& name, const std::function<void(text_file&)>& write) {
  try {
    file_replacement replacement(name);
    text_file file;
    // All text goes to a temporary name first. On this return, or if writing throws, commit is not
    // reached.
    if (!file.rewrite(replacement.temporary_name())) return;
    write(file);
    // Closed before the commit, so that all buffered text is in the file when it takes its final
    // name.
    file.close();
    replacement.commit();
  } catch (const recoverable_error&) {
    // A developer's dump is no reason to stop the calculation.
  }
}

}  // namespace

void HYDLIB_write_weakest_axis_dump(const HYDLIB_MVO_type& model) {
  // Places in the results count from 1 and those of the span from 0, so upright at place 4 is
  // offset 3. The port angles before it are left out, because they borrow their twin's sweep and
  // have none of their own.
  const searched_angles angles = model.angles().subspan(model.MVO_evenwichtsindex - 1);
  // The writers follow each angle's pointer without testing it, so one check here covers them all.
  require(std::ranges::all_of(angles, [](const auto& angle) { return angle.zwakste_as_tussenresultaten != nullptr; }),
          "the weakest axis has not been searched");
  write_or_skip(project_name() + ".weakest.txt", [&](text_file& file) { write_tables(file, angles); });
  write_or_skip(project_name() + ".weakest.stl",
                [&](text_file& file) { write_surfaces(file, angles, model.MVO_naam); });
}

}  // namespace sombrelk
