#include <gtest/gtest.h>

#include "brep/shapes/primitives.hpp"
#include "hull/bodies/facet_body.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

TEST(Solids, AHexahedronHasTheVolumeOfItsClosedForm) {
  hexahedron_corners corners = box_corners(vector_make(0, -10, 0), vector_make(100, 10, 12));
  expect_same(solid_volume_and_centroid(*make_hexahedron_solid(corners)), centred_at(24000, 50, 0, 6), 24000);

  corners[5].z = corners[7].z = 24;  // the deck rises forward
  expect_same(solid_volume_and_centroid(*make_hexahedron_solid(corners)), centred_at(36000, 500.0 / 9, 0, 28.0 / 3),
              36000);
}

TEST(Solids, ConcaveFacesAreIntegratedExactly) {
  // An L of a 4 × 1 foot and a 1 × 2 leg, from a corner that does not see all the others.
  const polygon_corner corners[] = {{{0, 4, 1, 1}}, {{0, 1, 1, 1}}, {{0, 1, 3, 1}},
                                    {{0, 0, 3, 1}}, {{0, 0, 0, 1}}, {{0, 4, 0, 1}}};
  const lamina section = make_polygon_solid(corners);
  sweep_face(section.second_face, vector_make(10, 0, 0));
  expect_same(solid_volume_and_centroid(*section.solid), {60, 300, 90, 60}, 60);
  expect_same(facet_body(facets_of(*section.solid)).immersed(water_plane({2}, 10)), {50, 250, 85, 35}, 50);
}

}  // namespace
}  // namespace sombrelk
