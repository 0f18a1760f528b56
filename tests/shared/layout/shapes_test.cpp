#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <thread>
#include <tuple>

#include "brep/boolean/set_operation.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/copy.hpp"
#include "brep/shapes/primitives.hpp"
#include "compat/records/codec.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "layout/compartments/detail/compartment_solids.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

using Shapes = LayoutModel;

/// A frustum of these (y, z) corners, the same at both ends, from x = 0 to x = 10.
void set_prism(CP_subcompartment_shape_type& shape, std::initializer_list<std::pair<double, double>> corners,
               double forward_scale = 1) {
  shape.frustum_kind = CP_frustum_soorten::frustum_general;
  shape.number_of_point_pairs = static_cast<std::int32_t>(corners.size());
  int pair = 0;
  for (const auto& [y, z] : corners) {
    ++pair;
    shape.point(pair, aft_end) = RV_point_as_absolute_constraints(0, y, z);
    shape.point(pair, forward_end) = RV_point_as_absolute_constraints(10, forward_scale * y, forward_scale * z);
  }
  shape.side = zijde_type::no_specific_side;
}

TEST_F(Shapes, AFrustumOfPointPairsIsAClosedSolidOfItsVolume) {
  CP_subcompartment_shape_type shape;
  // A pentagon of 10.5 m² that does not change along its length, and a square that grows to twice its size.
  set_prism(shape, {{0, 0}, {3, 0}, {3, 3}, {1, 4}, {0, 3}});
  owned_solid prism = CP_frustum_piece_solid(shape, true);
  ASSERT_NE(prism, nullptr);
  EXPECT_NEAR(solid_volume(prism.get()), 10 * 10.5, 1e-9);
  EXPECT_EQ(solid_defect(prism.get()), std::nullopt);
  EXPECT_EQ(count_shells(prism.get()), 1);

  set_prism(shape, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 2);
  owned_solid flared = CP_frustum_piece_solid(shape, true);
  ASSERT_NE(flared, nullptr);
  EXPECT_GT(solid_volume(flared.get()), 10);

  // The pairs the other way round give the same solid, turned outside in first.
  set_prism(shape, {{0, 3}, {1, 4}, {3, 3}, {3, 0}, {0, 0}});
  EXPECT_NEAR(solid_volume(CP_frustum_piece_solid(shape, true).get()), 105, 1e-9);

  // A twisted frustum: its bent sides are split into flat faces, and it stays closed.
  set_prism(shape, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  shape.point(3, forward_end) = RV_point_as_absolute_constraints(10, 3, 3);
  owned_solid twisted = CP_frustum_piece_solid(shape, true);
  ASSERT_NE(twisted, nullptr);
  EXPECT_EQ(solid_defect(twisted.get(), 0.01), std::nullopt);
  // Sections of 4 m² aft, 5 m² halfway and 6 m² forward give 50 m³ between ruled sides; flat faces differ a little.
  EXPECT_NEAR(solid_volume(twisted.get()), 50, 1);

  // Corners that coincide, or a section without area.
  set_prism(shape, {{0, 0}, {0, 0}, {1, 0}, {1, 1}});
  owned_solid doubled = CP_frustum_piece_solid(shape, true);
  ASSERT_NE(doubled, nullptr);
  EXPECT_NEAR(solid_volume(doubled.get()), 5, 1e-6);
  set_prism(shape, {{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(CP_frustum_piece_solid(shape, true), nullptr);

  // Ends that differ in the kind of a coordinate: no solid.
  shape.point(2, forward_end)[1].kind = RV_oneindig_type::plus_infinite;
  EXPECT_EQ(CP_frustum_piece_solid(shape, true), nullptr);
  EXPECT_TRUE(shape.inconsistent_pairs);
}

TEST_F(Shapes, NewShapesShareThePairsPastTheirBoxUntilOneOfThemIsWritten) {
  const std::shared_ptr<CP_subcompartment_shape_type> a = CP_make_default_shape();
  const std::shared_ptr<CP_subcompartment_shape_type> b = CP_make_default_shape();
  const CP_subcompartment_shape_type& read_a = *a;
  const CP_subcompartment_shape_type& read_b = *b;
  for (int pair = 1; pair <= maximum_point_pairs; ++pair) {
    EXPECT_EQ(a->frustum_points.holds(pair), pair <= 4) << pair;
    // Every pair of a new box has the box's ends, from x = 0 to x = 1.
    EXPECT_EQ(read_a.frustum_points[pair][aft_end][0].value, 0) << pair;
    EXPECT_EQ(read_a.frustum_points[pair][forward_end][0].value, 1) << pair;
    EXPECT_EQ(read_a.frustum_points[pair][aft_end][1].kind, read_b.frustum_points[pair][aft_end][1].kind) << pair;
  }

  a->point(9, forward_end)[0].value = 7;
  EXPECT_TRUE(a->frustum_points.holds(9));
  EXPECT_FALSE(a->frustum_points.holds(10));
  EXPECT_EQ(read_a.frustum_points[9][forward_end][0].value, 7);
  EXPECT_EQ(read_a.frustum_points[10][forward_end][0].value, 1);
  EXPECT_EQ(read_b.frustum_points[9][forward_end][0].value, 1);

  CP_subcompartment_shape_type copy;
  copy.frustum_points = a->frustum_points;
  const CP_subcompartment_shape_type& read_copy = copy;
  EXPECT_EQ(read_copy.frustum_points[9][forward_end][0].value, 7);
  EXPECT_EQ(read_copy.frustum_points[11][forward_end][0].value, 1);
  EXPECT_FALSE(copy.frustum_points.holds(11));
  // A shape made otherwise reads its pairs as made.
  const CP_subcompartment_shape_type plain;
  EXPECT_EQ(plain.frustum_points[11][forward_end][0].kind, RV_oneindig_type::not_set);
}

TEST_F(Shapes, NewShapesShareTheirShiftVectorUntilOneIsWrittenAndStoreThePointThatTheyReadAs) {
  const std::shared_ptr<CP_subcompartment_shape_type> a = CP_make_default_shape();
  const std::shared_ptr<CP_subcompartment_shape_type> b = CP_make_default_shape();
  const CP_subcompartment_shape_type& read_a = *a;
  const CP_subcompartment_shape_type& read_b = *b;
  RV_point initialised;
  CP_init_coordinate(initialised);
  EXPECT_FALSE(a->shift_vector.holds());
  EXPECT_EQ(read_a.shift_vector[1].reference, principal_reference(1));
  EXPECT_EQ(encoded(read_a.shift_vector), encoded(initialised));

  a->shift_vector[2].value = 9;
  RV_point written = initialised;
  written[2].value = 9;
  EXPECT_TRUE(a->shift_vector.holds());
  EXPECT_FALSE(b->shift_vector.holds());
  EXPECT_EQ(encoded(read_a.shift_vector), encoded(written));
  EXPECT_EQ(read_b.shift_vector[2].value, 0);

  // A copy holds what it copies; a shape made otherwise reads its point as made.
  CP_subcompartment_shape_type copy;
  copy.shift_vector = a->shift_vector;
  EXPECT_EQ(encoded(std::as_const(copy).shift_vector), encoded(written));
  const CP_subcompartment_shape_type plain;
  EXPECT_EQ(encoded(plain.shift_vector), encoded(RV_point()));
}

TEST_F(Shapes, AChainOfPiecesIsTheUnionOfThoseThatHaveASolid) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_shape_type& head = *add_box(c, vector_make(0, 0, 0), vector_make(2, 1, 1)).shape;
  head.next_piece = std::make_unique<CP_subcompartment_shape_type>();
  CP_subcompartment_shape_type& broken = *head.next_piece;
  set_prism(broken, {{0, 0}, {1, 0}, {1, 1}});
  broken.point(1, forward_end)[2].kind = RV_oneindig_type::plus_infinite;
  broken.next_piece = std::make_unique<CP_subcompartment_shape_type>();
  set_prism(*broken.next_piece, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  owned_solid solid;
  CP_frustum_chain_solid(&head, solid, true);
  ASSERT_NE(solid, nullptr);
  EXPECT_NEAR(solid_volume(solid.get()), 10, 1e-6) << "the box lies within the last piece";
  owned_solid kept = make_hexahedron_solid(box_corners(vector_make(0, 0, 0), vector_make(1, 1, 1)));
  CP_frustum_chain_solid(nullptr, kept, true);
  EXPECT_NEAR(solid_volume(kept.get()), 1, 1e-12);
}

TEST_F(Shapes, NormalisingFixesTheSideOrientsThePairsAndStartsLowToPort) {
  CP_subcompartment_shape_type shape;
  set_prism(shape, {{-1, 0}, {-1, 2}, {-3, 2}, {-3, 0}});
  CP_normalise_frustum(shape);
  EXPECT_EQ(shape.side, zijde_type::ps_only);
  EXPECT_EQ(CP_frustum_point(shape, 1, aft_end).y, 1);
  EXPECT_EQ(CP_frustum_point(shape, 1, aft_end).z, 0);
  // Now counter-clockwise in (y, z).
  EXPECT_EQ(CP_frustum_point(shape, 2, aft_end).y, 3);

  set_prism(shape, {{-2, 0}, {2, 0}, {2, 1}, {-2, 1}});
  CP_normalise_frustum(shape);
  EXPECT_EQ(shape.side, zijde_type::sb_and_ps);
  for (int pair = 1; pair <= 4; ++pair) EXPECT_GE(CP_frustum_point(shape, pair, aft_end).y, 0);
}

TEST_F(Shapes, AFrustumIsOrientedOnceAndForAll) {
  // An aft end a tenth of a millimetre high that runs clockwise, with a forward square either way round: the forward
  // end decides. Ends with a coordinate that is not a number, as a damaged file may give, have no sum to judge by, and
  // stay as they are. Orienting again changes nothing, as the next save orients every shape again.
  const std::pair<double, double> sliver[] = {{0, 0}, {0, 0.0001}, {1, 0.0001}, {1, 0}};
  const struct {
    std::pair<double, double> forward[4];
    bool not_a_number;
    bool reversed;
  } cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, false},
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false, true},
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, false},
  };
  for (const auto& [forward, not_a_number, reversed] : cases) {
    CP_subcompartment_shape_type shape;
    shape.frustum_kind = CP_frustum_soorten::frustum_general;
    shape.number_of_point_pairs = 4;
    for (int pair = 1; pair <= 4; ++pair) {
      const auto [y, z] = sliver[pair - 1];
      const auto [fy, fz] = forward[pair - 1];
      shape.point(pair, aft_end) = RV_point_as_absolute_constraints(0, y, z);
      shape.point(pair, forward_end) = RV_point_as_absolute_constraints(10, fy, fz);
    }
    if (not_a_number) {
      shape.point(3, aft_end)[1].value = std::numeric_limits<double>::quiet_NaN();
      shape.point(3, forward_end)[1].value = std::numeric_limits<double>::quiet_NaN();
    }
    for (int turn = 1; turn <= 2; ++turn) {
      CP_orient_frustum(shape);
      for (int pair = 1; pair <= 4; ++pair) {
        const int from = reversed ? 5 - pair : pair;
        const auto [fy, fz] = forward[from - 1];
        if (not_a_number && from == 3) continue;
        EXPECT_EQ(CP_frustum_point(shape, pair, forward_end), vector_make(10, fy, fz))
            << "reversed " << reversed << ", not a number " << not_a_number << ", turn " << turn << ", pair " << pair;
      }
    }
  }
}

TEST_F(Shapes, ASolidIsCutIntoFrustumsAndAnAxisParallelBoxIsOneBox) {
  owned_solid box = make_hexahedron_solid(box_corners(vector_make(0, 1, 2), vector_make(4, 3, 5)));
  std::unique_ptr<CP_subcompartment_shape_type> chain;
  CP_decompose_into_frustums(box.get(), 0, decomposition_mode::pieces, {}, chain);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->next_piece, nullptr);
  EXPECT_EQ(chain->frustum_kind, CP_frustum_soorten::frustum_box);
  EXPECT_EQ(chain->number_of_point_pairs, 4);
  EXPECT_NEAR(solid_volume(CP_frustum_piece_solid(*chain, false).get()), 24, 1e-9);
  EXPECT_EQ(CP_frustum_point(*chain, 1, aft_end), vector_make(0, 1, 2));

  // An L of two boxes along x has a corner between its ends: two pieces, of the same volume together.
  owned_solid low = make_hexahedron_solid(box_corners(vector_make(0, 0, 0), vector_make(10, 2, 1)));
  owned_solid high = make_hexahedron_solid(box_corners(vector_make(0, 0, 1), vector_make(4, 2, 3)));
  owned_solid ell = boolean_of_solids(std::move(low), std::move(high)).solid;
  ASSERT_NE(ell, nullptr);
  CP_decompose_into_frustums(ell.get(), 0, decomposition_mode::pieces, {}, chain);
  double volume = 0;
  int pieces = 0;
  for (CP_subcompartment_shape_type* piece = chain.get(); piece; piece = piece->next_piece.get()) {
    ++pieces;
    volume += solid_volume(CP_frustum_piece_solid(*piece, false).get());
  }
  EXPECT_EQ(pieces, 2);
  EXPECT_NEAR(volume, 20 + 16, 1e-6);

  // Classified without cutting, it is not one frustum.
  CP_subcompartment_shape_type target;
  CP_classify_into(ell.get(), {}, target);
  EXPECT_EQ(target.frustum_kind, CP_frustum_soorten::frustum_not_single);
}

TEST_F(Shapes, TheNetSolidIsThePositivePartsLessTheNegativeOnesWhateverTheirOrder) {
  CP_compartment_class& c = CP_new_compartment(1);
  add_box(c, vector_make(2, 0, 0), vector_make(4, 1, 1), zijde_type::sb_only, -1);
  add_box(c, vector_make(0, 0, 0), vector_make(10, 2, 2));
  add_box(c, vector_make(10, 0, 0), vector_make(12, 2, 2));
  CP_update_compartment_solid(c, compartment_stage::net_solid, update_mode::body);
  ASSERT_NE(c.net_solid.solid, nullptr);
  EXPECT_NEAR(solid_volume(c.net_solid.solid.get()), 48 - 2, 1e-6);

  // Any part that changes makes it stale.
  CP_set_box_frustum(*CP_subcompartment(&c, 3)->shape, 10, 13, 0, 2, 0, 2);
  CP_update_compartment_solid(c, compartment_stage::net_solid, update_mode::body);
  EXPECT_NEAR(solid_volume(c.net_solid.solid.get()), 52 - 2, 1e-6);

  const owned_solid whole = make_hexahedron_solid(box_corners(vector_make(0, 0, 0), vector_make(10, 2, 2)));
  EXPECT_NEAR(solid_volume(CP_subtract_negative_subcompartments(whole.get(), c, false).get()), 38, 1e-6);
}

/// A prism along x from 0 to 10 whose section is a regular polygon of `corners` corners about (y, z) = (0, 5).
owned_solid polygon_prism(int corners) {
  std::vector<polygon_corner> ring;
  for (int k = 0; k < corners; ++k) {
    const double angle = 2 * 3.14159265358979 * k / corners;
    ring.push_back({.point = vector_make(0, 3 * std::cos(angle), 5 + 3 * std::sin(angle))});
  }
  lamina made = make_polygon_solid(ring);
  // The side that faces aft stays where it is; the other is swept forward.
  face_type* forward = compute_face_plane(made.first_face).x > 0 ? made.first_face : made.second_face;
  sweep_face(forward, vector_make(10, 0, 0));
  return std::move(made.solid);
}

/// Where the modeller's counters stand: the solids', faces', vertices' and serials'.
std::array<std::int32_t, 4> counters_now() {
  return {numbering.solids.load(), numbering.faces.load(), numbering.vertices.load(), solid_serial_counter().load()};
}

std::array<std::int32_t, 4> counted_since(const std::array<std::int32_t, 4>& then) {
  std::array<std::int32_t, 4> drawn = counters_now();
  for (std::size_t k = 0; k < drawn.size(); ++k) drawn[k] -= then[k];
  return drawn;
}

bool same_bits(const RV_extended_real_type& a, const RV_extended_real_type& b) {
  return std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value) &&
         std::bit_cast<std::uint64_t>(a.resolved) == std::bit_cast<std::uint64_t>(b.resolved) &&
         a.reference == b.reference && a.kind == b.kind;
}

TEST_F(Shapes, ASpaceClassifiedAheadOnAnotherThreadEndsAsOneClassifiedInTurn) {
  ship_extents.minimum = vector_make(0, -10, 0);
  ship_extents.maximum = vector_make(100, 10, 20);
  ship_extents.hull_included = true;
  std::vector<owned_solid> solids;
  // A box against three sides of the ship's box, whose coordinates there are infinite.
  solids.push_back(make_hexahedron_solid(box_corners(vector_make(0, -10, 0), vector_make(10, 4, 3))));
  // A box whose forward end slants: its corners lie between its ends.
  hexahedron_corners slanted = box_corners(vector_make(20, 0, 2), vector_make(30, 4, 6));
  for (int k = 4; k < 8; ++k) slanted[k].x += slanted[k].z / 2;
  solids.push_back(make_hexahedron_solid(slanted));
  // More corners than a frustum holds pairs, then fewer than the one before.
  solids.push_back(polygon_prism(14));
  solids.push_back(polygon_prism(7));
  // An L, which is no frustum.
  owned_solid low = make_hexahedron_solid(box_corners(vector_make(0, 0, 0), vector_make(10, 2, 1)));
  owned_solid high = make_hexahedron_solid(box_corners(vector_make(0, 0, 1), vector_make(4, 2, 3)));
  solids.push_back(boolean_of_solids(std::move(low), std::move(high)).solid);
  // A box without thickness, which a classification leaves as it was.
  solids.push_back(make_hexahedron_solid(box_corners(vector_make(40, 0, 1), vector_make(50, 4, 1))));
  std::vector<RV_solid_en_tijd_opslag_type> spaces(solids.size());
  for (std::size_t k = 0; k < solids.size(); ++k) {
    ASSERT_NE(solids[k], nullptr);
    spaces[k].solid = std::move(solids[k]);
    spaces[k].time = next_change_stamp();
  }

  // One scratch record serves every classification of the thread, in this order. Each draws the numbers that one in
  // turn draws, though the copy that it classifies is never seen: so the solids made afterwards are numbered alike.
  std::vector<CP_space_classified_ahead> ahead;
  std::vector<std::array<std::int32_t, 4>> drawn_ahead;
  const std::int32_t listed = position_in_solid_list(spaces.front().solid.get());
  std::thread([&] {
    CP_subcompartment_shape_type scratch;
    for (const RV_solid_en_tijd_opslag_type& space : spaces) {
      const std::array<std::int32_t, 4> then = counters_now();
      ahead.push_back(CP_classify_space_ahead(*space.solid, scratch));
      drawn_ahead.push_back(counted_since(then));
    }
  }).join();
  EXPECT_EQ(position_in_solid_list(spaces.front().solid.get()), listed);

  const CP_frustum_soorten kinds[] = {CP_frustum_soorten::frustum_box, CP_frustum_soorten::frustum_not_single,
                                      CP_frustum_soorten::frustum_not_single, CP_frustum_soorten::frustum_general,
                                      CP_frustum_soorten::frustum_not_single};
  for (std::size_t k = 0; k < solids.size(); ++k) {
    RV_solid_en_tijd_opslag_type& space = spaces[k];
    CP_subcompartment_class in_turn, taken;
    FILETIME touched[2];
    const FILETIME before = next_change_stamp();
    std::array<std::int32_t, 4> drawn_in_turn{};
    for (CP_subcompartment_class* s : {&in_turn, &taken}) {
      s->shape = CP_make_default_shape();
      s->shape->shape_type = CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;
      set_prism(*s->shape, {{0, 0}, {1, 0}, {1, 1}, {0.5, 2}, {0, 1}});
      s->shape->modification_time = before;
      const bool is_taken = s == &taken;
      const std::array<std::int32_t, 4> then = counters_now();
      CP_classify_space_and_place(
          *s, space, [&] { touched[is_taken] = next_change_stamp(); }, std::nullopt, is_taken ? &ahead[k] : nullptr);
      if (!is_taken) drawn_in_turn = counted_since(then);
    }
    SCOPED_TRACE(k);
    EXPECT_EQ(drawn_ahead[k], drawn_in_turn);
    EXPECT_GT(drawn_in_turn[2], 0);
    const CP_subcompartment_shape_type& a = *in_turn.shape;
    const CP_subcompartment_shape_type& b = *taken.shape;
    if (k < std::size(kinds)) {
      EXPECT_EQ(b.frustum_kind, kinds[k]);
    }
    EXPECT_EQ(a.frustum_kind, b.frustum_kind);
    EXPECT_EQ(a.number_of_point_pairs, b.number_of_point_pairs);
    for (int pair = 1; pair <= maximum_point_pairs; ++pair) {
      for (int end = aft_end; end <= forward_end; ++end) {
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_TRUE(same_bits(a.frustum_points[pair][end][axis], b.frustum_points[pair][end][axis]))
              << pair << " " << end << " " << axis;
        }
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_TRUE(same_bits(a.identification_point[axis], b.identification_point[axis])) << axis;
    }
    EXPECT_EQ(b.current_solid, &space);
    // The classification's stamp comes before the touch, and the identification point's after it.
    const bool unchanged = k + 1 == solids.size();
    for (const auto& [shape, touch] : {std::pair{&a, touched[0]}, std::pair{&b, touched[1]}}) {
      if (unchanged) {
        EXPECT_EQ(shape->modification_time.ticks(), before.ticks());
        EXPECT_EQ(shape->frustum_kind, CP_frustum_soorten::frustum_general);
      } else {
        EXPECT_TRUE(stamp_is_later(shape->modification_time, before));
        EXPECT_TRUE(stamp_is_later(touch, shape->modification_time));
      }
      EXPECT_TRUE(stamp_is_later(shape->identification_point[0].resolved_at, touch));
    }
  }
}

/// The subcompartment's touch and then its automatic point's stamps from x to z, each after the one before, all after
/// `start` and before `end`; the subcompartment and its compartment bear the touch's stamp.
void expect_stamped_within(const CP_subcompartment_class& s, const CP_compartment_class& compartment, bool automatic,
                           const FILETIME& start, const FILETIME& end) {
  const CP_subcompartment_shape_type& shape = *s.shape;
  EXPECT_TRUE(stamp_is_later(shape.modification_time, start));
  EXPECT_EQ(s.modification_time.ticks(), shape.modification_time.ticks());
  EXPECT_EQ(compartment.modification_time.ticks(), shape.modification_time.ticks());
  FILETIME last = shape.modification_time;
  for (int axis = 0; axis < 3 && automatic; ++axis) {
    EXPECT_TRUE(stamp_is_later(shape.identification_point[axis].resolved_at, last)) << axis;
    last = shape.identification_point[axis].resolved_at;
  }
  EXPECT_TRUE(stamp_is_later(end, last));
}

TEST_F(Shapes, AClassificationTakenAgainAsideEndsAsOneTakenAgainInTurn) {
  ship_extents.minimum = vector_make(0, -10, 0);
  ship_extents.maximum = vector_make(100, 10, 20);
  ship_extents.hull_included = true;
  RV_solid_en_tijd_opslag_type space;
  space.solid = make_hexahedron_solid(box_corners(vector_make(20, 0, 2), vector_make(30, 4, 6)));
  space.time = next_change_stamp();
  // An automatic identification point takes three stamps after the touch's; a point set by hand takes none.
  for (const bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    CP_compartment_class in_turn_compartment, aside_compartment;
    CP_subcompartment_class in_turn, aside;
    for (CP_subcompartment_class* s : {&in_turn, &aside}) {
      s->shape = CP_make_default_shape();
      s->shape->shape_type = CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;
      s->shape->identification_point_automatic = automatic;
      RV_init_point(s->shape->identification_point, false);
      // The first classification, which the second takes again.
      CP_classify_space_and_place(*s, space, [] {});
      ASSERT_TRUE(CP_space_classification_holds(*s->shape, space, std::nullopt));
    }
    const std::uint8_t count = CP_stamps_to_take_space_again(*aside.shape);
    ASSERT_EQ(count, automatic ? 4 : 1);
    const std::size_t reused = CP_space_classifications_reused;

    const FILETIME before = next_change_stamp();
    CP_classify_space_and_place(in_turn, space, [&] { CP_touch_subcompartment_shape(in_turn_compartment, in_turn); });
    const FILETIME between = next_change_stamp();
    CP_space_retaking retaking{.subcompartment = &aside, .space = &space, .count = count};
    next_change_stamps(std::span(retaking.stamps).first(count));
    aside_compartment.modification_time = retaking.stamps[0];
    const FILETIME after = next_change_stamp();
    CP_take_spaces_again(std::span(&retaking, 1));
    EXPECT_EQ(CP_space_classifications_reused, reused + 2);

    const CP_subcompartment_shape_type& a = *in_turn.shape;
    const CP_subcompartment_shape_type& b = *aside.shape;
    EXPECT_EQ(a.current_solid, &space);
    EXPECT_EQ(b.current_solid, &space);
    EXPECT_EQ(a.classified, !automatic);
    EXPECT_EQ(b.classified, a.classified);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_TRUE(same_bits(a.identification_point[axis], b.identification_point[axis])) << axis;
    }
    // The touch, then the point's stamps from x to z, all within the turn.
    expect_stamped_within(in_turn, in_turn_compartment, automatic, before, between);
    expect_stamped_within(aside, aside_compartment, automatic, between, after);
  }
}

TEST_F(Shapes, AClassificationFoundAheadPlacedAsideEndsAsOnePlacedInTurn) {
  ship_extents.minimum = vector_make(0, -10, 0);
  ship_extents.maximum = vector_make(100, 10, 20);
  ship_extents.hull_included = true;
  // A box, and a box without thickness, which a classification leaves as it was and whose stamp it does not draw.
  owned_solid solids[] = {make_hexahedron_solid(box_corners(vector_make(20, 0, 2), vector_make(30, 4, 6))),
                          make_hexahedron_solid(box_corners(vector_make(40, 0, 1), vector_make(50, 4, 1)))};
  for (auto& solid : solids) {
    RV_solid_en_tijd_opslag_type space;
    space.solid = std::move(solid);
    space.time = next_change_stamp();
    CP_subcompartment_shape_type scratch;
    CP_space_classified_ahead found = CP_classify_space_ahead(*space.solid, scratch);
    found.solid_digest = CP_solid_make_digest(*space.solid);
    // An automatic identification point takes three stamps after the touch's; a point set by hand takes none.
    for (const bool automatic : {true, false}) {
      SCOPED_TRACE(std::to_string(found.classification.records) + (automatic ? " automatic" : " by hand"));
      CP_compartment_class in_turn_compartment, aside_compartment;
      CP_subcompartment_class in_turn, aside;
      for (CP_subcompartment_class* s : {&in_turn, &aside}) {
        s->shape = CP_make_default_shape();
        s->shape->shape_type = CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;
        set_prism(*s->shape, {{0, 0}, {1, 0}, {1, 1}, {0.5, 2}, {0, 1}});
        s->shape->identification_point_automatic = automatic;
        RV_init_point(s->shape->identification_point, false);
      }
      ASSERT_TRUE(CP_space_placed_as_found_ahead(*aside.shape, space, std::nullopt, found));
      const std::size_t count = CP_stamps_to_place_as_found_ahead(*aside.shape, found);
      ASSERT_EQ(count, static_cast<std::size_t>(found.classification.records) + (automatic ? 4 : 1));

      const FILETIME before = next_change_stamp();
      CP_classify_space_and_place(
          in_turn, space, [&] { CP_touch_subcompartment_shape(in_turn_compartment, in_turn); }, std::nullopt, &found);
      const FILETIME between = next_change_stamp();
      std::vector<FILETIME> drawn(count);
      next_change_stamps(drawn);
      const auto records = static_cast<std::size_t>(found.classification.records);
      CP_space_placing placing{.subcompartment = &aside,
                               .space = &space,
                               .ahead = std::make_unique<CP_space_classified_ahead>(found),
                               .touch = drawn[records],
                               .ship_box = CP_ship_box_number()};
      if (records > 0) placing.last_record = drawn[records - 1];
      if (automatic) std::copy_n(drawn.begin() + static_cast<std::ptrdiff_t>(records) + 1, 3, placing.point.begin());
      aside_compartment.modification_time = placing.touch;
      const FILETIME after = next_change_stamp();
      CP_place_spaces_as_found_ahead(std::span(&placing, 1));
      EXPECT_EQ(placing.ahead, nullptr);

      const CP_subcompartment_shape_type& a = *in_turn.shape;
      const CP_subcompartment_shape_type& b = *aside.shape;
      EXPECT_EQ(b.current_solid, &space);
      EXPECT_EQ(a.classified, b.classified);
      EXPECT_EQ(a.frustum_kind, b.frustum_kind);
      ASSERT_EQ(a.number_of_point_pairs, b.number_of_point_pairs);
      for (int pair = 1; pair <= maximum_point_pairs; ++pair) {
        for (int end = aft_end; end <= forward_end; ++end) {
          for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(same_bits(a.frustum_points[pair][end][axis], b.frustum_points[pair][end][axis]));
          }
        }
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(same_bits(a.identification_point[axis], b.identification_point[axis])) << axis;
      }
      const CP_space_classification_memo& m = a.space_memo;
      const CP_space_classification_memo& n = b.space_memo;
      EXPECT_EQ(std::tuple(m.held, m.solid, m.solid_number, m.time.ticks(), m.ship_box, m.frustum_kind,
                           m.number_of_point_pairs, m.points_digest, m.solid_digest, m.centred),
                std::tuple(n.held, n.solid, n.solid_number, n.time.ticks(), n.ship_box, n.frustum_kind,
                           n.number_of_point_pairs, n.points_digest, n.solid_digest, n.centred));
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(m.centre[axis]), std::bit_cast<std::uint64_t>(n.centre[axis])) << axis;
      }
      EXPECT_TRUE(CP_space_classification_holds(b, space, std::nullopt));
      // The touch, then the point's stamps from x to z, all within the turn.
      expect_stamped_within(in_turn, in_turn_compartment, automatic, before, between);
      expect_stamped_within(aside, aside_compartment, automatic, between, after);
    }
  }
}

/// A regeneration makes many spaces again as they were, as other solids: the classification of one of the same make
/// as the space before is taken again, and comes out as classifying the new one gives; any change of what the
/// classification reads of the solid makes it another make.
TEST_F(Shapes, ASpaceMadeAgainAsItWasTakesTheClassificationOfTheOneBefore) {
  ship_extents.minimum = vector_make(0, -10, 0);
  ship_extents.maximum = vector_make(100, 10, 20);
  ship_extents.hull_included = true;
  const hexahedron_corners corners = box_corners(vector_make(20, 0, 2), vector_make(30, 4, 6));
  RV_solid_en_tijd_opslag_type before;
  before.solid = make_hexahedron_solid(corners);
  before.time = next_change_stamp();
  const auto classified_from = [](RV_solid_en_tijd_opslag_type& space, CP_subcompartment_class& s) {
    s.shape = CP_make_default_shape();
    s.shape->shape_type = CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;
    s.shape->identification_point_automatic = true;
    RV_init_point(s.shape->identification_point, false);
    CP_classify_space_and_place(s, space, [] {});
  };
  const auto made_again = [&corners] { return make_hexahedron_solid(corners); };
  const auto changed = [&made_again](const std::function<void(solid_type&)>& change) {
    owned_solid solid = made_again();
    change(*solid);
    return solid;
  };
  // The box turned half round its long axis, its corners in another order.
  hexahedron_corners turned;
  for (int k = 0; k < 8; ++k) turned[k] = corners[k ^ 3];
  struct {
    const char* what;
    owned_solid solid;
    bool same_make;
  } cases[] = {
      {"the box made again", made_again(), true},
      {"a face of another maker's class", changed([](solid_type& s) { s.faces->face_klasse = 12345; }), true},
      {"a corner a bit further aft",
       changed([](solid_type& s) { s.vertices->point.x = std::nextafter(s.vertices->point.x, 0.0); }), false},
      {"a ring that starts at its next corner",
       changed([](solid_type& s) { s.faces->loops->first_halfedge = s.faces->loops->first_halfedge->next; }), false},
      {"a deck's face", changed([](solid_type& s) { s.faces->face_klasse = deck_face_klasse; }), false},
      {"the same box with its corners in another order", make_hexahedron_solid(turned), false},
      // Its lists run the other way.
      {"a copy", clone_solid(before.solid.get()), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CP_subcompartment_class s;
    classified_from(before, s);
    RV_solid_en_tijd_opslag_type again;
    again.solid = std::move(c.solid);
    again.time = next_change_stamp();
    ASSERT_FALSE(CP_space_classification_holds(*s.shape, again, std::nullopt));
    const bool same_make = CP_space_classification_holds_by_make(*s.shape, again, std::nullopt);
    EXPECT_EQ(same_make, c.same_make);
    if (!same_make || !c.same_make) continue;

    const std::size_t by_make = CP_space_classifications_reused_by_make;
    CP_space_retaking retaking{.subcompartment = &s, .space = &again, .count = CP_stamps_to_take_space_again(*s.shape)};
    ASSERT_EQ(retaking.count, 4);
    next_change_stamps(std::span(retaking.stamps).first(retaking.count));
    CP_take_spaces_again(std::span(&retaking, 1));
    EXPECT_EQ(CP_space_classifications_reused_by_make, by_make + 1);
    // What it took is what classifying the new space gives, and the memo is of that space now.
    CP_subcompartment_class afresh;
    classified_from(again, afresh);
    const CP_subcompartment_shape_type& a = *afresh.shape;
    const CP_subcompartment_shape_type& b = *s.shape;
    EXPECT_EQ(b.current_solid, &again);
    EXPECT_EQ(a.frustum_kind, b.frustum_kind);
    ASSERT_EQ(a.number_of_point_pairs, b.number_of_point_pairs);
    for (int pair = 1; pair <= a.number_of_point_pairs; ++pair) {
      for (int end = aft_end; end <= forward_end; ++end) {
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_TRUE(same_bits(a.frustum_points[pair][end][axis], b.frustum_points[pair][end][axis]));
        }
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_TRUE(same_bits(a.identification_point[axis], b.identification_point[axis])) << axis;
    }
    EXPECT_TRUE(CP_space_classification_holds(b, again, std::nullopt));
  }

  // Nor is it taken once the ship's box or the shape changed.
  CP_subcompartment_class s;
  classified_from(before, s);
  RV_solid_en_tijd_opslag_type again;
  again.solid = made_again();
  again.time = next_change_stamp();
  ASSERT_TRUE(CP_space_classification_holds_by_make(*s.shape, again, std::nullopt));
  ship_extents.maximum.z = 21;
  EXPECT_FALSE(CP_space_classification_holds_by_make(*s.shape, again, std::nullopt));
  ship_extents.maximum.z = 20;
  s.shape->point(1, aft_end)[1].value += 1;
  EXPECT_FALSE(CP_space_classification_holds_by_make(*s.shape, again, std::nullopt));
}

}  // namespace
}  // namespace sombrelk
