#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "brep/geometry/face_planes.hpp"
#include "brep/shapes/primitives.hpp"
#include "brep/shapes/transform.hpp"
#include "hull/models/integration.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/stability_views.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

/// A subdivision of one space, which every derived shape owns.
class one_space : public BSP_functies_class {
 public:
  explicit one_space(owned_solid solid) {
    space.solid = std::move(solid);
    space.time = next_change_stamp();
  }

  // Hands out the address of the member, so it stays valid only while this object is installed.
  RV_solid_en_tijd_opslag_type* space_of_subcompartment(const CP_subcompartment_class&) override { return &space; }

  RV_solid_en_tijd_opslag_type space;
};

class DerivedShapes : public LayoutModel, protected shipyard {
 protected:
  // The model is cleared while the subdivision still exists, because a shape's current_solid can
  // point into its space.
  ~DerivedShapes() override {
    clear();
    BSP_install_functions(nullptr);
  }
};

/// A prism along x of a regular polygon of `corners` corners and radius 1 round (y, z) = (0, 5).
owned_solid regular_prism(int corners, double x_from, double x_to) {
  std::vector<polygon_corner> ring;
  for (int i = 0; i < corners; ++i) {
    const double angle = 2 * std::numbers::pi * i / corners;
    ring.push_back({vector_make(x_from, std::cos(angle), 5 + std::sin(angle))});
  }
  lamina section = make_polygon_solid(ring);
  sweep_face(section.second_face, vector_make(x_to - x_from, 0, 0));
  // A negative volume means that the faces point inwards; turning them makes the result
  // independent of the direction of the sweep.
  if (solid_volume(section.solid.get()) < 0) invert_solid(section.solid.get());
  // A member of a local is not moved implicitly on return, hence the explicit move.
  return std::move(section.solid);
}

TEST_F(DerivedShapes, TakeTheirSolidFromTheSubdivisionAndAreCutByTheHull) {
  launch(box_frames(100, 10, 10));
  // The raw pointer lets the test change the space after ownership has passed on. The box reaches
  // z 12, 2 m above the deck.
  auto* subdivision = new one_space(make_hexahedron_solid(box_corners(vector_make(20, -4, 6), vector_make(30, 4, 12))));
  BSP_install_functions(std::unique_ptr<BSP_functies_class>(subdivision));
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& s = CP_new_subcompartment(c, 1, true);
  s.shape->shape_type = CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;
  CP_include_hull_in_extents(true);

  const compartment_view view = CP_compartment_view(c);
  ASSERT_EQ(view.subcompartments.size(), 1U);
  volume_moments sums;
  integ_sum_part_properties(view.subcompartments[0].integration_model, 1, {100}, sums);
  EXPECT_NEAR(sums.volume, 10 * 8 * 4, 1e-9) << "above the deck at 10 m it is cut off";
  EXPECT_EQ(s.shape->current_solid, &subdivision->space);
  EXPECT_EQ(s.shape->frustum_kind, CP_frustum_soorten::frustum_box);
  EXPECT_EQ(s.shape->number_of_point_pairs, 4);

  // Its identification point is the centre of the space, kept inside the ship.
  vector_type0 centre;
  // The height of 9 is the middle of the uncut box, (6 + 12) / 2; the part below the deck would
  // give 8.
  ASSERT_TRUE(RV_point_of_3_planes(s.shape->identification_point, centre));
  EXPECT_NEAR(centre.x, 25, 1e-9);
  EXPECT_NEAR(centre.y, 0, 1e-9);
  EXPECT_NEAR(centre.z, 9, 1e-9);

  // A space that is no single frustum is cut into pieces for its body.
  subdivision->space.solid = regular_prism(16, 40, 50);
  // The address of the space stays the same, so a new stamp must mark the new solid.
  subdivision->space.time = next_change_stamp();
  CP_update_subcompartment_solid(s, update_stage::integrated, update_mode::body);
  EXPECT_EQ(s.shape->frustum_kind, CP_frustum_soorten::frustum_not_single);
  // Sixteen triangles with two sides of 1 give 8 sin 22.5° ≈ 3.06 m², thus about 30.6 m³ over 10
  // m.
  const double area = 16.0 / 2 * std::sin(2 * std::numbers::pi / 16);
  volume_moments pieces;
  integ_sum_part_properties(s.shape->body().integration_model, 1, {100}, pieces);
  EXPECT_NEAR(pieces.volume, 10 * area, 1e-6);
}

TEST_F(DerivedShapes, ASectionOfThirteenCornersIsNoSingleFrustum) {
  const owned_solid prism = regular_prism(13, 0, 10);
  CP_subcompartment_shape_type shape;
  CP_classify_into(prism.get(), {.set_frustum_kind = true}, shape);
  EXPECT_EQ(shape.frustum_kind, CP_frustum_soorten::frustum_not_single);
  EXPECT_EQ(shape.number_of_point_pairs, 12);
  EXPECT_EQ(shape.shape_type, CP_subcompartment_shape_types::shapetype_frustum);

  const owned_solid square = regular_prism(4, 0, 10);
  CP_classify_into(square.get(), {}, shape);
  EXPECT_EQ(shape.frustum_kind, CP_frustum_soorten::frustum_four_pairs);
  // The corners lie 1 from the centre, so the diagonals are 2, the area 2 and the volume 20.
  EXPECT_NEAR(solid_volume(CP_frustum_piece_solid(shape, false).get()), 20, 1e-9);

  // The same shape is used again, so the zero point also shows that nothing of the square remains
  // there.
  CP_classify_into(nullptr, {}, shape);
  EXPECT_EQ(shape.side, zijde_type::sb_only);
  EXPECT_EQ(CP_frustum_point(shape, 3, forward_end), vector_make(0, 0, 0));
}

}  // namespace
}  // namespace sombrelk
