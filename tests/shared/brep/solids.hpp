#pragma once

// Solids for tests, and measures of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "brep/cuts/detail/moving.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/records.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/primitives.hpp"
#include "brep/shapes/transform.hpp"
#include "tests/support/meshes.hpp"

namespace sombrelk {

/// Points (x, y), counter-clockwise.
using outline = std::vector<std::array<double, 2>>;

inline owned_solid box(const vector_type0& low, const vector_type0& high) {
  return make_hexahedron_solid(box_corners(low, high));
}

inline owned_solid unit_box() { return box({0, 0, 0}, {1, 1, 1}); }

/// Draws an island in a face, at height z, and gives it: it looks the same way as the face, in which it leaves a hole.
inline face_type* draw_island(face_type* face, const outline& corners, double z) {
  halfedge_type* h = face->outer_loop()->first_halfedge;
  const vertex_type* first = LMEV(h, h, vector_make(corners[0][0], corners[0][1], z));
  const loop_type* ring = LKEMR(mate_halfedge(first->halfedge), first->halfedge);
  halfedge_type* tip = ring->first_halfedge;
  for (size_t i = 1; i < corners.size(); ++i)
    tip = LMEV(tip, tip, vector_make(corners[i][0], corners[i][1], z))->halfedge;
  return LMEF(first->halfedge, tip);
}

/// The prism from z = 0 up to `height`, with a shaft right through it for each of `holes`.
inline owned_solid prism(const outline& profile, double height, const std::vector<outline>& holes = {}) {
  std::vector<polygon_corner> corners;
  for (const auto& [x, y] : profile) corners.push_back({{x, y, 0}});
  lamina base = make_polygon_solid(corners);
  sweep_face(base.second_face, {0, 0, height});
  for (const outline& hole : holes) {
    face_type* plug = draw_island(base.second_face, hole, height);
    sweep_face(plug, {0, 0, -height});
    LKFMRH(base.first_face, plug);
  }
  return std::move(base.solid);
}

inline outline rectangle(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

/// 3 by 2 with a notch of 1 by 1 in the middle of the side y = 2: an area of 5.
inline const outline u_profile{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

/// 3 by 3 by 2, with a shaft of 1 by 1 in the middle.
inline owned_solid tube() { return prism(rectangle(0, 0, 3, 3), 2, {rectangle(1, 1, 2, 2)}); }

/// Turns a solid about the z, the x and again the z axis; in radians.
inline void rotate(solid_type* solid, double first, double second, double third) {
  const auto about_z = [](double a) {
    return matrix_4x4{
        {{std::cos(a), std::sin(a), 0, 0}, {-std::sin(a), std::cos(a), 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  };
  const double c = std::cos(second), s = std::sin(second);
  const matrix_4x4 about_x{{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
  transform_solid(solid, matrix_product(matrix_product(about_z(first), about_x), about_z(third)));
}

/// One solid of the shells of two.
inline owned_solid together(owned_solid first, const owned_solid& second) {
  while (second->faces) move_face_with_neighbours(second->faces, first.get());
  move_elements_to_face_solid(second.get(), first.get());
  return first;
}

/// The first face that looks straight up (1) or down (-1).
inline face_type* face_looking(const owned_solid& solid, double up) {
  return *std::ranges::find(faces_of(solid.get()), up, [](const face_type* face) { return face_equation(face).z; });
}

/// A slab with a tower and a pit, which gives faces with holes and hollow edges and corners of every kind.
inline owned_solid castle() {
  owned_solid solid = prism(rectangle(0, 0, 5, 3), 2);
  face_type* top = face_looking(solid, 1);
  sweep_face(draw_island(top, rectangle(1, 1, 2, 2), 2), {0, 0, 1});
  sweep_face(draw_island(top, {{3, 1}, {4, 1}, {4, 2}}, 2), {0, 0, -1});
  return solid;
}

inline double surface_area(const solid_type* solid) {
  double area = 0;
  if (solid)
    for (const face_type* face : faces_of(solid)) area += vector_length(face_area_vector(face));
  return area;
}

/// The faces of a solid for the files of a failing test. OBJ has no holes, so they are closed lines.
inline test_mesh mesh_of(const solid_type* solid) {
  test_mesh mesh;
  std::unordered_map<const vertex_type*, std::size_t> numbers;
  const auto number_of = [&](const vertex_type* vertex) {
    const auto [place, added] = numbers.try_emplace(vertex, mesh.points.size());
    if (added) mesh.add_point(vertex->point.x, vertex->point.y, vertex->point.z);
    return place->second;
  };
  if (solid)
    for (const face_type* face : faces_of(solid))
      for (const loop_type* loop : loops_of(face)) {
        std::vector<std::size_t> corners;
        for (const halfedge_type* h : halfedges_of(loop)) corners.push_back(number_of(h->vertex));
        if (loop == face->outer_loop() && corners.size() >= 3) {
          mesh.faces.push_back(corners);
        } else {
          corners.push_back(corners.front());
          mesh.lines.push_back(corners);
        }
      }
  return mesh;
}

inline void keep_solid(std::string_view name, const solid_type* solid) {
  keep_mesh(name, [&] { return mesh_of(solid); });
}

inline testing::AssertionResult is_valid(const owned_solid& solid) {
  keep_solid("checked", solid.get());
  if (!solid) return testing::AssertionFailure() << "there is no solid";
  if (const auto defect = solid_defect(solid.get())) return testing::AssertionFailure() << *defect;
  return testing::AssertionSuccess();
}

inline testing::AssertionResult is_valid_with_volume(const owned_solid& solid, double volume, double tolerance = 1e-9) {
  if (auto valid = is_valid(solid); !valid) return valid;
  if (std::abs(solid_volume(solid.get()) - volume) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the volume is " << solid_volume(solid.get()) << ", not " << volume;
}

/// Every point and link of a solid, to compare it with itself later. It does not depend on the order of the lists.
inline std::multiset<std::string> description(const solid_type* solid) {
  std::multiset<std::string> lines;
  for (const face_type* face : faces_of(solid))
    for (const loop_type* loop : loops_of(face))
      for (const halfedge_type* h : halfedges_of(loop)) {
        std::ostringstream line;
        line << face->number << " class " << face->face_klasse << (loop == face->outer_loop() ? " outer " : " inner ")
             << h->prev->vertex->number << ' ' << h->vertex->number << ' ' << h->next->vertex->number
             << (h->edge && h == h->edge->he1 ? " + " : " - ") << vector_to_text(start_point(h), 1, 12);
        lines.insert(line.str());
      }
  return lines;
}

/// The fixture of tests that must leave no record behind.
class brep_test : public testing::Test {
 protected:
  ~brep_test() override { EXPECT_EQ(records_in_use, records_before_) << "records are left"; }

 private:
  int64_t records_before_ = records_in_use;
};

}  // namespace sombrelk
