/*
 * Tests the steps that ready a solid for a set operation: cutting bent faces into flat ones,
 * rounding corners to a grid, and turning a solid inside out. Each test takes a small solid, often
 * with some corners moved, runs one step on it in place, and checks what is left by its counts,
 * volume, area or defects.
 */
#include "brep/boolean/prepare/detail/rounding.hpp"
#include "brep/boolean/prepare/nonplanar_faces.hpp"
#include "tests/shared/brep/solids.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using Preparation = brep_test;

// A vertex must lie within 0.01 of the place, for the result of the search is dereferenced without
// a check.
vertex_type* vertex_at(const owned_solid& solid, double x, double y, double z) {
  return *std::ranges::find_if(vertices_of(solid.get()), [&](const vertex_type* vertex) {
    return point_distance(vertex->point, vector_make(x, y, z)) < 0.01;
  });
}

TEST_F(Preparation, ATwistedFaceIsCutAlongADiagonalOrMoreFinelyIfItIsBentFarther) {
  const auto twisted = [] {
    owned_solid solid = unit_box();
    vertex_at(solid, 1, 1, 1)->point.z = 1.1;
    return solid;
  };
  const owned_solid coarse = twisted();
  // One diagonal adds one edge and one face to the 12 and 6 of a box: 8 - 13 + 7 = 2.
  split_nonplanar_faces(coarse.get(), 1);
  EXPECT_EQ(euler_counts(coarse.get()), (element_counts{8, 13, 0, 7}));

  const owned_solid fine = twisted();
  // The rise is 0.1, so the ruled surface gives 1.025 and the diagonals 1.017 and 1.033. The
  // tolerance of 0.002 shuts out both diagonals, so only a finer cut passes.
  split_nonplanar_faces(fine.get(), 0.001F);
  // The ruled surface adds a quarter of the rise; the two diagonals a sixth and a third.
  EXPECT_TRUE(is_valid_with_volume(fine, 1.025, 0.002));
}

TEST_F(Preparation, TheCutsStayWithinAHollowFaceAndClearOfItsHoles) {
  for (const owned_solid& solid : {prism(u_profile, 2), tube()}) {
    const double area = surface_area(solid.get());
    for (vertex_type* vertex : vertices_of(solid.get()))
      if (vertex->point.z == 2) vertex->point.z += 1e-5 * std::sin(3 * vertex->point.x * vertex->point.y);
    split_nonplanar_faces(solid.get(), 1);
    EXPECT_EQ(solid_defect(solid.get(), 1e-10), std::nullopt);
    // A cut that ran outside the hollow outline or over a hole would add area far beyond this
    // tolerance.
    EXPECT_NEAR(surface_area(solid.get()), area, 1e-3);
  }
}

TEST_F(Preparation, AFaceThatCannotBeCutIsReportedAndLeft) {
  scripted_user user;
  const std::vector<polygon_corner> corners{{{0, 0, 0}}, {{1e-5, 0, 0}}, {{1e-5, 1e-5, 1e-6}}, {{0, 1e-5, 0}}};
  const lamina speck = make_polygon_solid(corners);
  split_nonplanar_face(speck.first_face, 1);
  EXPECT_TRUE(user.was_told("Splitsen van nietvlak face mislukt"));
  EXPECT_EQ(euler_counts(speck.solid.get()).faces, 2);
}

TEST_F(Preparation, RoundingSquaresUpFacesAndTakesHalvesAwayFromZero) {
  const owned_solid rough = box({0, 0, 0}, {1, 1, 2.00003});
  // With one corner 1e-5 higher than the other three, the top is no longer flat; rounding to steps
  // of 1e-4 brings all four to 2.
  vertex_at(rough, 1, 1, 2)->point.z = 2.00004;
  round_solid_geometry(rough.get(), 1e-4, 1e-7);
  EXPECT_TRUE(is_valid_with_volume(rough, 2, 1e-12));

  // In steps of 0.5, -0.75 goes to -1 and 0.75 to 1, while 0.6 goes to 0.5: the sides become 2,
  // 2.5 and 2.
  const owned_solid coarse = box({-0.75, 0.6, 0}, {0.75, 3, 2});
  round_solid_geometry(coarse.get(), 0.5, 1e-7);
  EXPECT_TRUE(is_valid_with_volume(coarse, 2 * 2.5 * 2, 1e-12));
}

TEST_F(Preparation, RoundingLeavesSlantingFacesFlat) {
  const vector_type0 apex = vector_make(0.30003, 0.60002, 1.00001);
  const owned_solid pyramid =
      make_hexahedron_solid({{{0, 0, 0}, apex, {0, 1, 0}, apex, {1, 0, 0}, apex, {1, 1, 0}, apex}});
  const owned_solid tilted = unit_box();
  rotate(tilted.get(), 0.3, 0.5, 0.7);
  for (solid_type* solid : {pyramid.get(), tilted.get()}) {
    const double volume = solid_volume(solid);
    round_solid_geometry(solid, 1e-4, 1e-7);
    // Rounding each corner by itself could bend a slanting face by about the step of 1e-4, a
    // thousand times what is allowed here.
    EXPECT_EQ(solid_defect(solid, 1e-7), std::nullopt);
    EXPECT_NEAR(solid_volume(solid), volume, 3e-4);
  }
  EXPECT_NEAR(vertex_at(pyramid, 0.3, 0.6, 1)->point.x, 0.3, 1e-9);
}

TEST_F(Preparation, InvertingTurnsLoopsAndCachedPlanesRound) {
  const owned_solid solid = tube();
  set_face_equation_mode(solid.get(), gewenste_face_equation_type::cached);
  const auto before = description(solid.get());
  invert_solid(solid.get());
  EXPECT_TRUE(is_valid_with_volume(solid, -16));
  for (const face_type* face : faces_of(solid.get())) EXPECT_EQ(*face->plane(), compute_face_plane(face));
  invert_solid(solid.get());
  EXPECT_EQ(description(solid.get()), before);
}

}  // namespace
}  // namespace sombrelk
