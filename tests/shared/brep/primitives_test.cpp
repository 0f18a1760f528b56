/*
 * Checks the makers of simple solids and the operations that copy, sweep, mirror and transform
 * them. The tests build a shape, apply an operation and compare volume, element counts and links
 * with values worked out by hand. Volume carries a sign, so it also tells whether the faces look
 * outwards. Several expectations fix the order of faces and vertices in the solid's lists, so a
 * change in the order of building shows up here even when the shape stays right.
 */
#include "brep/shapes/primitives.hpp"

#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "brep/shapes/copy.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

using Primitives = brep_test;

int corner_number(const vertex_type* vertex) {
  // Reads the coordinates as binary digits, which numbers the corners of the unit cube 1 to 8: (1,
  // 0, 1) gives 4 + 1 + 1 = 6. It holds for coordinates of 0 and 1 only.
  return static_cast<int>(4 * vertex->point.x + 2 * vertex->point.y + vertex->point.z) + 1;
}

TEST_F(Primitives, ABoxHasItsSixLoopsInAFixedOrder) {
  const owned_solid solid = unit_box();
  std::string loops, vertices;
  for (const face_type* face : faces_of(solid.get())) {
    for (const halfedge_type* h : halfedges_of(face->outer_loop())) loops += std::to_string(corner_number(h->vertex));
    loops += ' ';
  }
  for (const vertex_type* vertex : vertices_of(solid.get())) vertices += std::to_string(corner_number(vertex));
  // Each group is one face. The first, 6215, goes through (1, 0, 1), (0, 0, 1), (0, 0, 0) and (1,
  // 0, 0): the side y = 0, anticlockwise seen from outside.
  EXPECT_EQ(loops, "6215 3751 7348 3124 2684 5786 ");
  EXPECT_EQ(vertices, "73841256");
  EXPECT_EQ(solid->name, "Hull");
  EXPECT_EQ(solid->properties, 11);
  EXPECT_TRUE(is_valid_with_volume(solid, 1));
  // The x range runs backwards, and the box is not put right: its links stay valid, but it is
  // inside out, with volume -2 × 3 × 4.
  EXPECT_TRUE(is_valid_with_volume(box({2, 0, 0}, {0, 3, 4}), -24));
}

TEST_F(Primitives, BoxesWithoutThicknessOrBeyondReasonKeepTheirLinksSound) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // Each size is tried in all three directions from three origins, 2187 boxes in all. Near -1e9
  // neighbouring doubles are about 1.2e-7 apart, so there the thin sizes are also rounded.
  const std::vector<double> sizes{0, 5e-5, 1.1e-4, 1, -1, 1e15, 1e200, infinity, std::nan("")};
  for (const double origin : {0.0, 0.1, -1e9})
    for (const double x : sizes)
      for (const double y : sizes)
        for (const double z : sizes) {
          const owned_solid solid = box({origin, origin, origin}, {origin + x, origin + y, origin + z});
          // Just the links are checked, since a flat, infinite or NaN box has no sensible volume.
          // Fewer than six faces are accepted, but more would mean that a flat side had been
          // divided.
          ASSERT_EQ(topology_defect(solid.get()), std::nullopt) << x << ' ' << y << ' ' << z;
          ASSERT_LE(euler_counts(solid.get()).faces, 6) << x << ' ' << y << ' ' << z;
        }
}

TEST_F(Primitives, ASlightlyTwistedSideBecomesTwoTriangles) {
  hexahedron_corners corners = box_corners({0, 0, 0}, {1, 1, 1});
  // Moving the corner along z keeps the two upright sides that meet there flat, and twists only
  // the top. One diagonal divides it, which makes 12 + 1 edges and 6 + 1 faces.
  corners[7].z += 0.002;
  const owned_solid solid = make_hexahedron_solid(corners);
  EXPECT_EQ(euler_counts(solid.get()), (element_counts{8, 13, 0, 7}));
  EXPECT_EQ(solid_defect(solid.get(), 1e-12), std::nullopt);
}

TEST_F(Primitives, TwistedSidesAreDividedUntilFlat) {
  // Under a bilinear deck the volume is the floor times the mean of the four heights.
  hexahedron_corners corners = box_corners({0, 0, 0}, {4, 2, 1});
  // The heights become 1, 1, 1 and 1.4, with a mean of 1.1 above a floor of 4 × 2. Flat pieces
  // only approach the curved deck, hence the wider margin of 0.005.
  corners[7].z += 0.4;
  EXPECT_TRUE(is_valid_with_volume(make_hexahedron_solid(corners), 8 * 1.1, 0.005));

  // The fixed seed repeats the same shapes from run to run, so a failure can be reproduced.
  std::mt19937 random(1);
  std::uniform_real_distribution shift(-0.2, 0.2);
  for (int round = 0; round < 20; ++round) {
    corners = box_corners({0, 0, 0}, {3, 2, 1});
    // Any side may twist now. The smallest measure is 1 and two facing corners approach each other
    // by at most 0.4, so the shape does not turn inside out.
    for (vector_type0& corner : corners) corner = vector_add(corner, {shift(random), shift(random), shift(random)});
    const owned_solid solid = make_hexahedron_solid(corners);
    ASSERT_EQ(solid_defect(solid.get(), 1e-7), std::nullopt);
    // Vertices added by the dividing must come out with tag 0 as well.
    ASSERT_TRUE(std::ranges::all_of(vertices_of(solid.get()), [](auto* vertex) { return vertex->tag() == 0; }));
  }
}

TEST_F(Primitives, TheUnitCubeCanCarryItsLines) {
  EXPECT_TRUE(is_valid_with_volume(make_unit_cube_solid(), 1));

  const owned_solid cube = make_unit_cube_solid("tank", line_recording::on);
  EXPECT_TRUE(is_valid_with_volume(cube, 1));
  EXPECT_EQ(cube->properties, 8);
  std::string lines;
  // Each entry reads name:edges/chains. Four rulings of one edge and two polygons of four edges
  // together cover the cube's 12 edges.
  for (const line_type* line : lines_of(cube.get()))
    lines +=
        line->name + ':' + std::to_string(edges_of(line).count()) + '/' + std::to_string(chains_of(line).count()) + ' ';
  EXPECT_EQ(lines,
            "Cylinder ruling #1:1/1 Cylinder ruling #2:1/1 Cylinder ruling #3:1/1 Cylinder ruling #4:1/1 "
            "Polygon:4/4 Polygon#2:4/4 ");
}

TEST_F(Primitives, ASweepHandsOnTagsAndMovesHolesToo) {
  int anchor = 0;
  const std::vector<polygon_corner> corners{{{0, 0, 0}, reinterpret_cast<intptr_t>(&anchor)}, {{2, 0, 0}}, {{0, 2, 0}}};
  const lamina triangle = make_polygon_solid(corners, "wedge", line_recording::on);
  // The sweep is slanted, but only its height counts for the volume: a triangle of area 2 times 3
  // is 6.
  sweep_face(triangle.second_face, {0, 1, 3});
  EXPECT_TRUE(is_valid_with_volume(triangle.solid, 6));
  // The tag of the first corner must be on the original vertex and on the one that the sweep made
  // from it.
  EXPECT_EQ(std::ranges::count(vertices_of(triangle.solid.get()), corners[0].tag, &vertex_type::tag), 2);
  for (const line_type* line : lines_of(triangle.solid.get()))
    EXPECT_EQ(edges_of(line).count(), line->name.starts_with("Polygon") ? 3 : 1) << line->name;

  const owned_solid pipe = tube();
  EXPECT_TRUE(is_valid_with_volume(pipe, 16));
  // The hole goes right through, so the count is that of a ring: 16 vertices - 24 edges + 10 faces
  // - 2 inner loops = 0.
  EXPECT_EQ(euler_counts(pipe.get()).characteristic(), 0);
  // Sweeping adds walls to the solid while its faces are being walked. They are upright, with z =
  // 0 in their normal, so they are not swept in turn. The volume becomes (9 - 1) × 3 = 24 only if
  // the hole grows along with the top.
  for (face_type* face : faces_of(pipe.get()))
    if (face_equation(face).z == 1) sweep_face(face, {0, 0, 1});
  EXPECT_TRUE(is_valid_with_volume(pipe, 24));

  // Two corners are enough for a closed outline: two edges, there and back, between two faces.
  EXPECT_EQ(euler_counts(make_polygon_solid(std::span(corners).first(2)).solid.get()), (element_counts{2, 2, 0, 2}));
}

TEST_F(Primitives, ACopyKeepsHolesAndOriginButNotTheName) {
  const owned_solid source = tube();
  source->name = "pipe";
  source->faces->face_klasse = 7;
  const owned_solid copy = copy_solid(source.get());
  EXPECT_TRUE(is_valid_with_volume(copy, 16));
  EXPECT_EQ(euler_counts(copy.get()), euler_counts(source.get()));
  EXPECT_EQ(copy->name, "");
  EXPECT_EQ(copy->properties, 0);
  EXPECT_EQ(copy->serial, source->serial);
  EXPECT_EQ(copy->faces->solid_serial, source->serial);

  // The mark was put on the first face of the source and turns up on the last face of the copy,
  // because copying reverses the list.
  const face_type* last = copy->faces;
  while (last->next) last = last->next;
  EXPECT_EQ(last->face_klasse, 7);
  EXPECT_EQ(source->faces->number, 1);
  EXPECT_EQ(source->vertices->next->number, 2);
  EXPECT_EQ(copy_solid(nullptr), nullptr);
}

TEST_F(Primitives, AMirrorImageStillLooksOutwards) {
  const owned_solid solid = tube();
  // Caching matters here: mirroring must also renew the stored planes, or the planarity check at
  // the end would measure the moved corners against the old ones.
  set_face_equation_mode(solid.get(), gewenste_face_equation_type::cached);
  const vertex_type* start = solid->edges->he1->vertex;
  mirror_solid(solid.get());
  // Mirroring alone would turn the solid inside out and give -16. The loops have to be reversed
  // too, while the first edge keeps its starting vertex.
  EXPECT_TRUE(is_valid_with_volume(solid, 16));
  EXPECT_EQ(solid->edges->he1->vertex, start);
  for_each_vertex_point(solid.get(), [](const vector_type0& point) { EXPECT_LE(point.y, 0); });
  for (const face_type* face : faces_of(solid.get())) EXPECT_TRUE(face_is_planar(face, 1e-12));
}

TEST_F(Primitives, ATransformationTakesPointsAsRowsAndDividesByW) {
  const owned_solid cube = make_unit_cube_solid({}, line_recording::on);
  int lines = 0;
  // The point is a row with w = 1 in front of the matrix: (1, 1, 1) becomes (24, 6, 2, 2), and
  // after division by w (12, 3, 1). The cube is thus scaled by 2, 3 and 1 to volume 6. The
  // callback runs once for each of the six lines, and counts those whose transformation gives that
  // point.
  transform_solid(cube.get(), {{{4, 0, 0, 0}, {0, 6, 0, 0}, {0, 0, 2, 0}, {20, 0, 0, 2}}},
                  [&](line_type*, const point_transformation& transform) {
                    vector_type0 point = vector_make(1, 1, 1);
                    transform(point);
                    lines += point == vector_make(12, 3, 1);
                  });
  EXPECT_EQ(lines, 6);
  EXPECT_TRUE(is_valid_with_volume(cube, 6));

  // The last column is all zeros, so every point would get w = 0, by which nothing can be divided.
  // The volume must stay 6 and the stored w must stay 1.
  transform_solid(cube.get(), {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}});
  EXPECT_TRUE(is_valid_with_volume(cube, 6));
  EXPECT_EQ(cube->vertices->point.w, 1);
}

}  // namespace
}  // namespace sombrelk
