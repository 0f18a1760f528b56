#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/shapes/primitives.hpp"
#include "hull/bodies/body.hpp"
#include "hull/files/frames_file.hpp"
#include "hull/files/tri_file.hpp"
#include "hull/models/current_ship.hpp"
#include "settings/store.hpp"
#include "tests/shared/hull/test_bodies.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {

/// The parabolic hull of 100 × 10 m with a draught of 6.25 m, with upright sides from there to a deck at 10 m.
namespace wigley {

inline constexpr double draught = 6.25;
inline constexpr double depth = 10;
inline constexpr double displacement = 4.0 / 9 * 100 * 10 * draught;
inline constexpr double waterplane = 2.0 / 3 * 100 * 10;
inline constexpr double volume = displacement + waterplane * (depth - draught);

inline double half_breadth(double x, double z = draught) {
  return 5 * (1 - std::pow(x / 50 - 1, 2)) * (1 - std::pow(1 - std::min(z, draught) / draught, 2));
}

/// From the keel up to the deck edge.
inline std::vector<Tpoly_vertex> offsets(double x, int waterlines) {
  std::vector<Tpoly_vertex> points;
  for (int j = 0; j <= waterlines; ++j) {
    const double z = draught * j / waterlines;
    points.push_back({half_breadth(x, z), z});
  }
  points.push_back({half_breadth(x), depth});
  return points;
}

inline hydfile_spanten_type polyline_frames(int bays = 80, int waterlines = 40) {
  hydfile_spanten_type form;
  for (int i = 0; i <= bays; ++i) {
    const double x = 100.0 * i / bays;
    std::vector<Tpoly_vertex> points = offsets(x, waterlines);
    points.push_back({0, depth});
    form.frames.push_back({static_cast<float>(x), {{{points}}}});
  }
  return form;
}

/// A parabola is the quadratic B-spline of three vertices.
inline hydfile_spanten_type spline_frames(int bays = 50) {
  std::vector<bspline_spant_type> curves;
  for (int i = 0; i <= bays; ++i) {
    const float x = 100.0f * static_cast<float>(i) / static_cast<float>(bays);
    const auto breadth = static_cast<float>(half_breadth(x));
    curves.push_back(
        {x,
         2,
         {{0, 0}, {breadth, draught / 2}, {.breadth = breadth, .height = draught, .knuckle = true}, {breadth, depth}}});
  }
  return hull_form_of_splines(std::move(curves));
}

/// Both sides and the deck between the stations `aft` and `fore` (m), moved so that `aft` lies at x = 0, in
/// 2 · `bays` · (2 · `waterlines` + 3) triangles. Each ring of points runs up the starboard side, over the deck and
/// down to port.
inline facet_mesh triangles_between(double aft, double fore, unsigned bays, int waterlines) {
  facet_mesh mesh;
  for (unsigned i = 0; i <= bays; ++i) {
    const double x = (fore - aft) * i / bays;
    const std::vector<Tpoly_vertex> side = offsets(aft + x, waterlines);
    for (const Tpoly_vertex& point : side) mesh.points.push_back(vector_make(x, point.x, point.y));
    for (std::size_t j = side.size() - 1; j > 0; --j) mesh.points.push_back(vector_make(x, -side[j].x, side[j].y));
  }
  const auto count = static_cast<std::uint32_t>(mesh.points.size() / (bays + 1));
  for (std::uint32_t a = 0; a < count * bays; ++a) {
    const std::uint32_t b = a - a % count + (a + 1) % count;
    if (a % count < count / 2) {
      mesh.triangles.insert(mesh.triangles.end(), {{a, b, b + count}, {a, b + count, a + count}});
    } else {  // the diagonals of the port side mirror those of the starboard side
      mesh.triangles.insert(mesh.triangles.end(), {{a, b, a + count}, {b, b + count, a + count}});
    }
  }
  return mesh;
}

/// Both sides and the deck of the whole hull, in 2 · `bays` · (2 · `waterlines` + 3) triangles.
inline facet_mesh triangles(unsigned bays = 100, int waterlines = 49) {
  return triangles_between(0, 100, bays, waterlines);
}

}  // namespace wigley

inline Tpoly_vertex_list rectangle(double inner, double outer, double bottom, double top, bool hole = false) {
  return {{{inner, bottom}, {outer, bottom}, {outer, top}, {inner, top}}, hole};
}

inline hydfile_spanten_type box_frames(float length, double half_breadth, double depth) {
  const Tpoly_polygon section{{rectangle(0, half_breadth, 0, depth)}};
  return {{{0, section}, {length, section}}};
}

inline owned_solid box_solid(const box_bounds& box) {
  return make_hexahedron_solid(
      box_corners(vector_make(box.x_from, box.y_from, box.z_from), vector_make(box.x_to, box.y_to, box.z_to)));
}

inline double volume_of(const integ_model& model) { return model ? model.shape()->whole().volume : 0; }

/// A ship "ship" of 100 m in fresh water, in a folder of its own, that has no files yet.
class shipyard {
 public:
  shipyard() {
    Ruvoinstellingen.algemeen.soortelijk_gewicht = 1;
    Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen = 100;
  }

  ~shipyard() {
    Ruvoinstellingen.algemeen = {};
    Ruvoinstellingen.globale_Ruvoparameters = {};
    Ruvoinstellingen.asymmetrisch_schip = {};
    Ruvoinstellingen.meervormen = {};
    integ_release_all_models();
    integ_initialise();
  }

  static void prefer(vormrepresentatie_file_type kind) { Ruvoinstellingen.algemeen.vormrepresentatie_file = kind; }

  integ_model launch(const hydfile_spanten_type& form) {
    prefer(vormrepresentatie_file_type::frames);
    write_frames_file(ship, form);
    return integ_setup_hullform_model(ship);
  }

  integ_model launch(const facet_mesh& mesh) {
    keep_mesh("hull", [&] { return mesh_of(mesh); });
    prefer(vormrepresentatie_file_type::triangulated_surface);
    write_tri_file(ship, tri_file_of(mesh));
    return integ_setup_hullform_model(ship);
  }

  temporary_folder folder;
  std::string ship = folder / "ship";
  scoped_project project{ship};
  scripted_user user;
};

}  // namespace sombrelk
