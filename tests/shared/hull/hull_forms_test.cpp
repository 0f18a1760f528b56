/*
 * Builds hulls from frame files and surface files and compares what the solvers find with closed
 * forms, with models of plain boxes or with sections that are worked out here in another way. The
 * fixture floats a model on several water surfaces and gathers its righting arms. Settings, the
 * current hull and the wave are shared state, so a test writes its files and settings first, then
 * sets up the hull, and sets it up again after a later change. Refused files are judged by the
 * messages to the user and by the absence of a model.
 */
#include "hull/models/hull_forms.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "base/files/file_operations.hpp"
#include "base/program/program_identification.hpp"
#include "brep/model/validity.hpp"
#include "hull/bodies/detail/box_body.hpp"
#include "hull/models/parts.hpp"
#include "hull/models/thread_wave.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "test_bodies.hpp"
#include "test_hulls.hpp"
#include "tests/support/tri_images.hpp"

namespace sombrelk {
namespace {

class HullForms : public testing::Test, protected shipyard {
 protected:
  static volume_properties buoyancy(const water_surface& surface) { return integ_hull_properties(surface); }

  // Gives 31 arms, from 75 degrees to port to 75 degrees to starboard in steps of 5. At each heel
  // the level and trim are found first, and the arm is then the horizontal distance between the
  // centre of buoyancy and a weight on the centreline at height 4.
  static std::vector<double> righting_arms() {
    const ship_weight load{.weight = wigley::displacement, .lcg = 49};
    std::vector<double> arms;
    for (double heel = -75; heel <= 75; heel += 5) {
      const auto at = integ_find_level_and_trim(load, {6, 0, heel}, buoyancy);
      EXPECT_FALSE(at.failed);
      const volume_properties centre = buoyancy({at.level, at.trim, heel});
      arms.push_back(centre.transverse * std::cos(radians(heel)) + (centre.vertical - 4) * std::sin(radians(heel)));
    }
    return arms;
  }

  static volume_moments afloat(const integ_model& model, const water_surface& surface) {
    volume_moments sums;
    integ_sum_part_properties(model, 1, surface, sums, surface_kind::sea);
    return sums;
  }

  // Compares volumes and moments rather than shapes, so the boxes may divide the hull in any way
  // as long as they fill the same space without overlap. The surfaces include steep heels to both
  // sides, one beyond 90 degrees, and a level of 50, which in flat water covers the hull
  // completely.
  static void expect_like_boxes(const integ_model& hull, const std::vector<box_bounds>& boxes) {
    ASSERT_TRUE(hull);
    const owned_model expected(integ_create_boxes(boxes));
    for (const bool on_wave : {false, true}) {
      integ_init_thread_with_wave({on_wave, 1.5, 30, 80, 20});
      for (const water_surface surface : {water_surface{6}, {3, 2, 25}, {9, -4, -70}, {5, 1, 130}, {50}})
        expect_same(afloat(hull, surface), afloat(expected, surface), 24000);
    }
    // The wave belongs to the thread and outlives this call, so it is put back for the
    // calculations that follow in the test.
    integ_init_thread_with_wave({});
  }

  // The count goes up before the part is stored, so the first part lands at index 1 and the third
  // at index 3. Parts count from the next time that a hull is set up.
  static void add_part(const meervorm_type& part) {
    Ruvoinstellingen.meervormen.meervormen[++Ruvoinstellingen.meervormen.aantal_meervormen] = part;
  }
};

// The expected values fit a hull with length times breadth 1000 and draught 6.25: the volume is
// 4/9 · 1000 · 6.25 = 2777.8, its centre lies at 5/8 · 6.25 = 3.906 and the waterplane is 2/3 ·
// 1000 = 666.7. Their tolerances are about a thousandth, which leaves room for the facets and
// frames that stand in for the curved side.
TEST_F(HullForms, AWigleyHullHasItsClosedFormsAndOneCurveFromEveryKindOfFile) {
  const auto checked_arms = [](const integ_model& hull) {
    EXPECT_TRUE(hull);
    const small_heel_properties upright = integ_small_heel_properties({wigley::draught}, buoyancy);
    EXPECT_NEAR(upright.volume, 2777.8, 2.8);
    EXPECT_NEAR(upright.vertical, 3.906, 0.0039);
    EXPECT_NEAR(upright.longitudinal, 50, 0.02);
    EXPECT_NEAR(upright.waterplane_area, 666.7, 0.67);
    return righting_arms();
  };
  const std::vector<double> from_triangles = checked_arms(launch(wigley::triangles()));
  EXPECT_GT(from_triangles.back(), 1);
  for (const auto& form : {wigley::polyline_frames(), wigley::spline_frames()}) {
    const std::vector<double> from_frames = checked_arms(launch(form));
    for (std::size_t i = 0; i < from_frames.size(); ++i) EXPECT_NEAR(from_frames[i], from_triangles[i], 0.002) << i;
  }
  // Three forms have been launched by now, and a sum over them would come to about three times
  // this volume.
  EXPECT_NEAR(integ_maximum_weight().weight, wigley::volume, 5) << "the earlier hulls no longer count";
  EXPECT_LT(integ_default_tolerance(), 5e-5);
  EXPECT_TRUE(user.messages.empty());
}

/// A closed hull of stations from aft to forward, each running from the keel up the starboard side, across the deck
/// and down the port side. `half_breadth` (x, z) must be nought at the keel and at both ends.
facet_mesh station_mesh(const std::function<double(double, double)>& half_breadth, double length, double depth,
                        unsigned bays, unsigned rows) {
  facet_mesh mesh;
  for (unsigned i = 0; i <= bays; ++i) {
    const double x = length * i / bays;
    for (unsigned j = 0; j <= rows; ++j)
      mesh.points.push_back(vector_make(x, half_breadth(x, depth * j / rows), depth * j / rows));
    for (unsigned j = rows; j > 0; --j)
      mesh.points.push_back(vector_make(x, -half_breadth(x, depth * j / rows), depth * j / rows));
  }
  // A station has rows + 1 points to starboard and rows to port, because the keel point is given
  // once and closes the ring. No facets are laid over the two end stations: with a half-breadth of
  // nought their sides fall together, which is what closes the hull there.
  const auto count = 2 * rows + 1;
  for (std::uint32_t a = 0; a < count * bays; ++a) {
    // The next point round the same station, with the last one going back to the keel. For 101
    // points, a = 201 is the last of station 1, and b becomes 201 - 100 + 0 = 101, its first.
    const std::uint32_t b = a - a % count + (a + 1) % count;
    mesh.triangles.insert(mesh.triangles.end(), {{a, b, b + count}, {a, b + count, a + count}});
  }
  return mesh;
}

struct waterplane {
  double area, centre, inertia;  ///< m², x of the centre, m⁴ about the athwartships axis through that centre
  double transverse_centre = 0, transverse_inertia = 0;  ///< y of the centre, m⁴ about the fore-and-aft axis
};

/// Of the polygon through the stations' half-breadths at one height, by the shoelace formula and its moments.
waterplane polygon_waterplane(const std::function<double(double, double)>& half_breadth, double length, double height,
                              unsigned bays) {
  // The outline goes forward along the port side and back along the starboard side, which makes
  // the area positive. At both ends the same point is given twice, and such a pair adds nothing to
  // the sums.
  std::vector<std::pair<double, double>> outline;
  for (unsigned i = 0; i <= bays; ++i)
    outline.emplace_back(length * i / bays, -half_breadth(length * i / bays, height));
  for (unsigned i = bays + 1; i-- > 0;)
    outline.emplace_back(length * i / bays, half_breadth(length * i / bays, height));
  double area = 0, moment = 0, second = 0, across = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto [x1, y1] = outline[i];
    const auto [x2, y2] = outline[(i + 1) % outline.size()];
    const double cross = x1 * y2 - x2 * y1;
    area += cross / 2, moment += cross * (x1 + x2) / 6, second += cross * (x1 * x1 + x1 * x2 + x2 * x2) / 12;
    across += cross * (y1 * y1 + y1 * y2 + y2 * y2) / 12;
  }
  // Moves the second moment from x = 0 to the axis through the centre. A rectangle of 100 by 20
  // has 6,666,667 about its end; taking off 100,000² / 2,000 = 5,000,000 leaves 1,666,667, which
  // is 20 · 100³ / 12.
  return {area, moment / area, second - moment * moment / area, 0, across};
}

/// Of the section of a closed mesh by the surface, seen from above: each facet that the surface crosses gives one
/// piece of its outline, turned so that the section lies on its left, and Green's theorem adds the pieces up in any
/// order. A corner on the surface counts as above it, which takes the section just below.
waterplane mesh_section(const facet_mesh& mesh, const water_surface& surface, double length) {
  // Heights are measured vertically from the surface. With a level of 6, a trim of 2 and a length
  // of 100 the surface stands at 5 at x = 0 and at 7 at x = 100, before the heel adds its share
  // with y.
  const double tangent = std::tan(radians(surface.heel));
  const auto height = [&](const vector_type0& p) {
    return p.z - (surface.level + (p.x / length - 0.5) * surface.trim + p.y * tangent);
  };
  const vector_type0 up = vector_make(-surface.trim / length, -tangent, 1);
  double area = 0, x = 0, y = 0, xx = 0, yy = 0;
  for (const auto& corners : mesh.triangles) {
    std::vector<vector_type0> crossings;
    for (int k = 0; k < 3; ++k) {
      const vector_type0& p = mesh.points[corners[k]];
      const vector_type0& q = mesh.points[corners[(k + 1) % 3]];
      const double hp = height(p), hq = height(q);
      // One height is negative and the other is not, so their difference cannot be nought. For hp
      // = -1 and hq = 3 the crossing lies at -1 / -4 = 0.25 of the way from p to q.
      if ((hp < 0) != (hq < 0)) crossings.push_back(vector_add(p, vector_scale(vector_subtract(q, p), hp / (hp - hq))));
    }
    if (crossings.size() != 2) continue;
    const vector_type0& a = mesh.points[corners[0]];
    const vector_type0 outwards =
        vector_cross_product(vector_subtract(mesh.points[corners[1]], a), vector_subtract(mesh.points[corners[2]], a));
    // The piece must run along `up` × `outwards`: on the starboard side that is aft, on the port
    // side forward, the same sense as in polygon_waterplane. This relies on facets whose corners
    // turn outwards, as those of station_mesh do.
    if (vector_dot_product(vector_subtract(crossings[1], crossings[0]), vector_cross_product(up, outwards)) < 0)
      std::swap(crossings[0], crossings[1]);
    // About the middle of the ship, so that the products stay small.
    const double x1 = crossings[0].x - length / 2, y1 = crossings[0].y;
    const double x2 = crossings[1].x - length / 2, y2 = crossings[1].y;
    const double cross = x1 * y2 - x2 * y1;
    area += cross / 2, x += cross * (x1 + x2) / 6, y += cross * (y1 + y2) / 6;
    xx += cross * (x1 * x1 + x1 * x2 + x2 * x2) / 12, yy += cross * (y1 * y1 + y1 * y2 + y2 * y2) / 12;
  }
  // The sums were taken from half the length, which is added back to the centre only; the inertias
  // are about the centre itself and do not change. The surface must cut the mesh, since the centre
  // is a quotient by the area.
  return {area, length / 2 + x / area, xx - x * x / area, y / area, yy - y * y / area};
}

TEST_F(HullForms, AFlaredHullHasTheExactWaterplaneAtModelAndAtShipScale) {
  constexpr unsigned bays = 200, rows = 50;
  const waterplane_volume_function with_waterplane = [](const water_surface& surface,
                                                        std::optional<waterplane_moments>* waterplane) {
    if (!waterplane) return integ_hull_properties(surface);
    return integ_hull_properties(integ_current_model(), surface, current_specific_gravity(), *waterplane);
  };
  // Every length is in proportion to the ship, as are the tolerances. A fixed distance in the
  // solvers that does no harm at 200 m would therefore show at 2 m.
  for (const double length : {2.0, 200.0}) {
    SCOPED_TRACE(length);
    const double breadth = length / 10, depth = length / 12, draught = 0.6 * depth;
    // The trim is spread over this length, and mesh_section takes the same one.
    Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen = length;
    const auto along = [&](double x) { return 2 * x / length - 1; };
    // Parabolic along and across, with its deck where the sections are widest.
    const auto wigley = [&](double x, double z) {
      return breadth / 2 * (1 - std::pow(along(x), 2)) * (1 - std::pow(1 - z / depth, 2));
    };
    // The draught lies on a row of the mesh, so its waterline runs straight from station to station: short of the
    // parabola by a chord's sagitta, which takes 1/n² of the area and 5/(3n²) - 2/(3n⁴) of the inertia for n bays.
    const double fullness = 1 - std::pow(1 - draught / depth, 2);
    const double n = bays;
    // At 0.6 of the depth `fullness` is 1 - 0.4² = 0.84. For a length of 200 the area is then 2/3
    // · 20 · 200 · 0.84 = 2240, of which the straight pieces between stations take 1/40,000, or
    // 0.056.
    const waterplane wigley_closed_form{
        2.0 / 3 * breadth * length * fullness * (1 - 1 / (n * n)), length / 2,
        breadth * std::pow(length, 3) / 30 * fullness * (1 - 5 / (3 * n * n) + 2 / (3 * n * n * n * n))};
    // Flared more forward than aft, so that the centre of the waterplane moves with the draught.
    const auto wedge = [&](double x, double z) {
      // At the draught, z / depth is 0.6 and the last factor goes from 0.64 aft to 1.36 forward.
      // Near the keel it is close to 1 everywhere, so the centre moves forward as the draught
      // grows.
      return breadth / 2 * (1 - std::pow(along(x), 2)) * z / depth * (1 + 0.6 * along(x) * z / depth);
    };
    const struct {
      std::function<double(double, double)> half_breadth;
      waterplane expected;
    } hulls[] = {
        {wigley, wigley_closed_form},
        {wedge, polygon_waterplane(wedge, length, draught, bays)},
    };
    for (const auto& [half_breadth, expected] : hulls) {
      const facet_mesh mesh = station_mesh(half_breadth, length, depth, bays, rows);
      launch(mesh);
      const small_heel_properties found = integ_small_heel_properties({draught}, with_waterplane);
      EXPECT_NEAR(found.waterplane_area, expected.area, 1e-6 * expected.area);
      EXPECT_NEAR(found.waterplane_longitudinal, expected.centre, 1e-6 * length);
      EXPECT_NEAR(found.longitudinal_inertia, expected.inertia, 1e-6 * expected.inertia);
      EXPECT_NEAR(found.waterplane_transverse, 0, 1e-9 * breadth);
      const waterplane outline = polygon_waterplane(half_breadth, length, draught, bays);
      EXPECT_NEAR(found.transverse_inertia, outline.transverse_inertia, 1e-9 * outline.transverse_inertia);
      // Asking for the waterplane must leave the volume exactly as it is, hence no tolerance.
      EXPECT_EQ(found.volume, buoyancy({draught}).volume);

      // Heeled and trimmed the surface crosses the stations between their rows.
      for (const water_surface surface :
           {water_surface{draught, 0, 10}, {draught, 0.02 * length, 0}, {draught * 0.9, -0.01 * length, -10}}) {
        SCOPED_TRACE(testing::Message() << surface.trim << " m trim, " << surface.heel << " degrees");
        const waterplane section = mesh_section(mesh, surface, length);
        const small_heel_properties heeled = integ_small_heel_properties(surface, with_waterplane);
        EXPECT_NEAR(heeled.waterplane_area, section.area, 1e-9 * section.area);
        EXPECT_NEAR(heeled.waterplane_longitudinal, section.centre, 1e-9 * length);
        EXPECT_NEAR(heeled.longitudinal_inertia, section.inertia, 1e-9 * section.inertia);
        EXPECT_NEAR(heeled.waterplane_transverse, section.transverse_centre, 1e-9 * breadth);
        EXPECT_NEAR(heeled.transverse_inertia, section.transverse_inertia, 1e-9 * section.transverse_inertia);
      }
    }
  }
}

TEST_F(HullForms, ABoxFromEitherFileIsThatBoxAlsoOnAWave) {
  expect_like_boxes(launch(box_frames(100, 10, 12)), {barge});
  // The cubic frame has two vertices, fewer than the four that a cubic span takes, and must still
  // give the straight side of the other frame.
  expect_like_boxes(launch(hull_form_of_splines({{0, 1, {{10, 0}, {10, 12}}}, {100, 3, {{10, 0}, {10, 12}}}})),
                    {barge});

  facet_mesh mesh = box_body({&barge, 1}).mesh();
  expect_like_boxes(launch(mesh), {barge});
  // Turns every facet inside out; the hull must come out as the same solid, not as one of negative
  // volume.
  for (auto& triangle : mesh.triangles) std::swap(triangle[0], triangle[1]);
  expect_like_boxes(launch(mesh), {barge});
  // Only the starboard half is in the file, and the port half is expected to be added as its
  // mirror image.
  const box_bounds half{0, 100, 0, 10, 0, 12};
  expect_like_boxes(launch(box_body({&half, 1}).mesh()), {barge});

  // The same section from another corner, the other way round and with more points.
  hydfile_spanten_type form = box_frames(100, 10, 12);
  form.frames[1].polygon = {{{{{10, 12}, {10, 7}, {10, 2}, {10, 0}, {3, 0}, {0, 0}, {0, 12}, {10, 12}}}}};
  expect_like_boxes(launch(form), {barge});
}

TEST_F(HullForms, StepsTunnelsAndContoursThatPartKeepTheirShape) {
  const Tpoly_polygon full{{rectangle(0, 10, 0, 12)}};
  const Tpoly_polygon low{{rectangle(0, 6, 0, 8)}};
  // The frames at 40 and 40.0009 are less than a millimetre apart and are expected to make a
  // sudden step at 40, not a short sloping piece.
  const integ_model stepped = launch({{{0, full}, {40, full}, {40.0009f, low}, {100, low}}});
  expect_like_boxes(stepped, {{0, 40, -10, 10, 0, 12}, {40, 100, -6, 6, 0, 8}});
  // Each of the two boxes keeps its 8 corners. The faces are two ends, four sides, two decks, the
  // step and one bottom that runs on under both boxes, which makes 10; with 24 edges, 16 - 24 + 10
  // = 2, as for a simple closed solid.
  EXPECT_EQ(euler_counts(integ_body_solid(stepped).get()), (element_counts{16, 24, 0, 10}));

  // The section starts at a half-breadth of 2, so open water lies between the two sides, and each
  // side has a tunnel through it. Four boxes surround a tunnel, and their areas 24 + 48 + 6 + 14 =
  // 92 equal 8 · 12 less the tunnel's 2 · 2.
  const Tpoly_polygon tube{{rectangle(2, 10, 0, 12), rectangle(4, 6, 3, 5, true)}};
  expect_like_boxes(launch({{{0, tube}, {100, tube}}}), {{0, 100, 2, 4, 0, 12},
                                                         {0, 100, 6, 10, 0, 12},
                                                         {0, 100, 4, 6, 0, 3},
                                                         {0, 100, 4, 6, 5, 12},
                                                         {0, 100, -2, -4, 0, 12},
                                                         {0, 100, -6, -10, 0, 12},
                                                         {0, 100, -4, -6, 0, 3},
                                                         {0, 100, -4, -6, 5, 12}});

  // One contour at 80 becomes two at 90. The expected boxes change over halfway, at 85, and not
  // along a slope between the frames.
  const Tpoly_polygon bulb_and_bow{{rectangle(0, 2, 0, 3), rectangle(0, 5, 8, 12)}};
  expect_like_boxes(launch({{{0, full}, {80, full}, {90, bulb_and_bow}, {100, bulb_and_bow}}}),
                    {{0, 85, -10, 10, 0, 12}, {85, 100, -2, 2, 0, 3}, {85, 100, -5, 5, 8, 12}});
}

TEST_F(HullForms, AHullEndsInALineOrAPointAsAWedgeOrAPyramid) {
  const Tpoly_polygon full{{rectangle(0, 10, 0, 12)}};
  // The full section has an area of 20 · 12 = 240. Ending in a line after 30 m it makes a wedge of
  // 240 · 30 / 2 = 3600 with its centre at a third of the length, and ending in a point a pyramid
  // of 240 · 30 / 3 = 2400 with its centre at a quarter.
  const std::pair<Tpoly_vertex_list, volume_moments> bows[] = {
      {{{{0, 12}, {0, 0}}}, centred_at(3600, 10, 0, 6)},
      {{{{0, 12}, {10, 12}}}, centred_at(3600, 10, 0, 8)},
      {{{{0, 12}}}, centred_at(2400, 7.5, 0, 7.5)},
  };
  for (const auto& [end, expected] : bows) {
    const integ_model hull = launch({{{0, full}, {30, {{end}}}}});
    expect_same(hull.shape()->whole(), expected, 3600);
    EXPECT_TRUE(integ_body_has_solids(hull));
  }
}

TEST_F(HullForms, DemiHullsAndAddedPartsLieWhereTheSettingsPutThem) {
  write_frames_file(folder / "wide", box_frames(100, 12, 12));
  write_frames_file(folder / "pod", box_frames(10, 2, 3));
  // Starboard comes from `ship` with a half-breadth of 10 and port from `wide` with 12, found
  // although the setting writes it in capitals. A pod for one side is only that half, moved
  // outwards: a half-breadth of 2 placed at 5 to starboard lies from 5 to 7, and placed at 6 to
  // port from -6 to -8.
  Ruvoinstellingen.asymmetrisch_schip = {true, "&ship", "&WIDE"};
  add_part({"&pod", "", -3, 20, 5, 1, zijde_type::sb_only});
  add_part({"&pod", "", -3, 40, 6, 1, zijde_type::ps_only});
  add_part({"&pod", "", 12, 60, 0, 1, zijde_type::sb_and_ps});
  const std::vector<box_bounds> boxes{
      {0, 100, -12, 10, 0, 12}, {20, 30, 5, 7, -3, 0}, {40, 50, -8, -6, -3, 0}, {60, 70, -2, 2, 12, 15}};
  expect_like_boxes(launch(box_frames(100, 10, 12)), boxes);
  const integ_model hull = launch(box_body({&barge, 1}).mesh());  // the other forms fall back on their frames
  expect_like_boxes(hull, boxes);

  std::vector<std::pair<int, float>> sides_and_starts;
  integ_for_each_part(hull, [&](zijde_type side, const integ_model& part) {
    sides_and_starts.emplace_back(static_cast<int>(side), integ_get_part_data(part)->frames.front().position);
  });
  // The main hull counts as two parts because its sides come from different files; each pod is one
  // part, also the one that lies on both sides.
  EXPECT_EQ(sides_and_starts, (std::vector<std::pair<int, float>>{{0, 0}, {1, 0}, {0, 20}, {1, 40}, {2, 60}}));
  EXPECT_FALSE(integ_get_part_data(hull));
  EXPECT_EQ(integ_model_extent(hull).low, vector_make(0, -12, -3));
  EXPECT_EQ(integ_model_extent(hull).high, vector_make(100, 10, 15));

  // The third pod measures 10 · 4 · 3 = 120, of which a quarter is 30, next to 60 for each half
  // pod and 100 · 22 · 12 = 26,400 for the main hull. The coefficient of 1.5 applies to their sum,
  // which gives 39,825.
  Ruvoinstellingen.meervormen.meervormen[3].permeabiliteit = 0.25;
  Ruvoinstellingen.globale_Ruvoparameters.aanhangsel_coefficient = 1.5;
  integ_setup_hullform_model(ship);
  EXPECT_NEAR(integ_maximum_weight().weight, 1.5 * (26400 + 60 + 60 + 30), 1e-6);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(HullForms, ASurfaceModelThatIsDrawnToPortGoesToTheSideThatItIsGiven) {
  const box_bounds port_half{0, 100, -8, 0, 0, 12};
  write_tri_file(folder / "port", tri_file_of(box_body({&port_half, 1}).mesh()));
  // The file holds y from -8 to 0 and serves for both sides, so the starboard side needs its
  // mirror image. The part is for port and stays as drawn, moved out by 20 to lie from -28 to -20.
  Ruvoinstellingen.asymmetrisch_schip = {true, "&port", "&port"};
  add_part({"&port", "", 0, 0, 20, 1, zijde_type::ps_only});
  prefer(vormrepresentatie_file_type::triangulated_surface);
  expect_like_boxes(integ_setup_hullform_model(ship), {{0, 100, -8, 8, 0, 12}, {0, 100, -28, -20, 0, 12}});
}

TEST_F(HullForms, TheSurfaceModelServesOnlyWhenPreferredAndMarkedClosed) {
  tri_file surface = tri_file_of(box_body({&barge, 1}).mesh());
  write_tri_file(ship, surface);
  EXPECT_NEAR(volume_of(launch(box_frames(10, 1, 1))), 20, 1e-9);
  prefer(vormrepresentatie_file_type{3});
  EXPECT_NEAR(volume_of(integ_setup_hullform_model(ship)), 24000, 1e-9);

  // A new object is not marked closed, and one such object is enough to pass over the whole file,
  // although the barge in it has not changed. The frames with their 10 · 2 · 1 = 20 m³ take its
  // place.
  surface.objects.emplace_back();
  write_tri_file(ship, surface);
  EXPECT_NEAR(volume_of(integ_setup_hullform_model(ship)), 20, 1e-9);
  EXPECT_EQ(user.message_texts(),
            std::vector{"File " + ship +
                        ".tri does not contain a closed solid (not originating from Dovrenn), so, it will not b e "
                        "applied for calculations."});
}

TEST_F(HullForms, AHullThatCannotBeReadGivesAMessageAndNoModel) {
  const auto expect_refused = [&](const integ_model& hull, std::string_view reason) {
    EXPECT_FALSE(hull || integ_current_model() || integ_hull_form_valid());
    EXPECT_EQ(integ_maximum_weight().volume, 0);
    EXPECT_TRUE(user.was_told(reason)) << reason;
  };
  expect_refused(integ_setup_hullform_model(ship), "ship.frames is not present.");
  // The check ends the program, so it runs in a process of its own here.
  EXPECT_EXIT(check_hullform_available(ship), testing::ExitedWithCode(1), "");
  make_file(ship + ".hyd", "1234");
  expect_refused(integ_setup_hullform_model(ship), "ship.hyd is of a format that cannot be read.");
  expect_refused(launch(box_frames(100, 0, 12)), "ship.frames holds a form without volume.");

  // A sound hull comes first, so that the refusal after it must also take away a model that was
  // there.
  EXPECT_TRUE(launch(box_frames(100, 10, 12)) && integ_hull_form_valid());
  check_hullform_available(ship);
  facet_mesh leaking = unit_cube();
  leaking.triangles.pop_back();
  expect_refused(launch(leaking), "ship.tri holds a surface that is not closed: the edge from (");
  add_part({"&absent"});
  expect_refused(launch(box_frames(100, 10, 12)), "absent.frames is not present.");
}

TEST_F(HullForms, ASurfaceThatCannotBeCutIsRefusedAtTheEdgeWhereItFails) {
  const auto refusal = [&](const facet_mesh& mesh) {
    EXPECT_FALSE(launch(mesh));
    return user.messages.empty() ? "" : user.messages.back().text;
  };
  const auto tetrahedra = [](std::initializer_list<vector_type0> origins) {
    facet_mesh mesh;
    for (const vector_type0& origin : origins) {
      const auto first = static_cast<std::uint32_t>(mesh.points.size());
      for (const auto& [x, y, z] : {std::array{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
        mesh.points.push_back(vector_add(origin, vector_make(x, y, z)));
      for (const auto& [a, b, c] : {std::array{0U, 2U, 1U}, {0U, 1U, 3U}, {0U, 3U, 2U}, {1U, 2U, 3U}})
        mesh.triangles.push_back({first + a, first + b, first + c});
    }
    return mesh;
  };
  // One corner is given twice, 0.1 µm apart.
  facet_mesh split = tetrahedra({vector_zero()});
  // The bottom facet {0, 2, 1} runs from corner 2 to corner 1, but the slanting facet now uses
  // corner 4 in place of 1. No facet runs back from 1 to 2, and the gap is reported rather than
  // bridged.
  split.points.push_back(vector_make(1 + 1e-7, 0, 0));
  split.triangles.back()[0] = 4;
  EXPECT_EQ(refusal(split), "The file " + ship +
                                ".tri holds a surface that is not closed: the edge from (0, 1, 0) to (1, 0, 0) has no "
                                "facet on its other side.");

  // Two corners nearly meet, which cuts could take for one corner with six edges.
  EXPECT_EQ(refusal(tetrahedra({vector_zero(), vector_make(1 + 1e-9, 0, 0)})),
            "The file " + ship +
                ".tri holds a surface that cannot be cut into tanks: its corners (1, 0, 0) and (1.000000001, 0, 0) are "
                "different but nearly the same.");

  // A prism whose ends share two corners, with a sheet of two facets on its edges: every edge has an opposite, but
  // one has three, and the cuts of a tank lose their way there.
  const facet_mesh pinched{
      {vector_make(0, 0, 0), vector_make(0, 3, 2), vector_make(0, -5, 3), vector_make(18, -5, 0), vector_make(20, 5, 0),
       vector_make(20, 5, 6), vector_make(20, 3, 6), vector_make(0, 5, 0), vector_make(20, 5, 6), vector_make(20, 3, 6),
       vector_make(0, 0, 2), vector_make(20, -5, 3)},
      {{0, 1, 7},  {0, 7, 6},   {1, 2, 8}, {1, 8, 7},   {2, 3, 9}, {2, 9, 8}, {3, 4, 10}, {3, 10, 9},
       {4, 5, 11}, {4, 11, 10}, {5, 0, 6}, {5, 6, 11},  {0, 2, 1}, {6, 7, 8}, {0, 3, 2},  {6, 8, 9},
       {0, 4, 3},  {6, 9, 10},  {0, 5, 4}, {6, 10, 11}, {0, 1, 2}, {0, 2, 3}, {3, 2, 1},  {3, 1, 0}}};
  // Corners 5 and 8 lie in one place, and so do 6 and 9. Told apart by index their edges each have
  // their opposite; taken by position they are one edge with the facets of both.
  EXPECT_EQ(refusal(pinched), "The file " + ship +
                                  ".tri holds a surface that cannot be cut into tanks: the edge from (20, 3, 6) to "
                                  "(20, 5, 6) bounds more than two facets.");
}

TEST_F(HullForms, ATankOfAPinchedSurfaceIsRefusedAsItsFileLaysItOut) {
  // The pinched prism above as a file may lay it out: twelve corners, two of them given twice, and its sheet as two
  // quadrangles that are not flat and run against each other; its record marks it a closed solid. The file of the
  // case has four of the corners a little off, some by less than the smallest normal number.
  const std::vector<image_vertex> corners{{0, 0, 0},  {0, 3, 2}, {0, -5, 3}, {18, -5, 0}, {20, 5, 0}, {20, 5, 6},
                                          {20, 3, 6}, {0, 5, 0}, {20, 5, 6}, {20, 3, 6},  {0, 0, 2},  {20, -5, 3}};
  // The same facets with corners counted from one: {1, 2, 8} here is {0, 1, 7} above. The sheet is
  // left as quadrangles, so the reader has to divide it into triangles itself.
  const image_object prism{
      {{1, 2, 8},  {1, 8, 7},   {2, 3, 9}, {2, 9, 8},   {3, 4, 10},   {3, 10, 9},  {4, 5, 11}, {4, 11, 10},
       {5, 6, 12}, {5, 12, 11}, {6, 1, 7}, {6, 7, 12},  {1, 3, 2},    {7, 8, 9},   {1, 4, 3},  {7, 9, 10},
       {1, 5, 4},  {7, 10, 11}, {1, 6, 5}, {7, 11, 12}, {1, 2, 3, 4}, {4, 3, 2, 1}},
      [](byte_image& image, std::size_t at) { image.put(at + 186 + 84, std::uint8_t{1}); }};
  prefer(vormrepresentatie_file_type::triangulated_surface);
  const std::string refusal = "The file " + ship +
                              ".tri holds a surface that cannot be cut into tanks: the edge from (20, 3, 6) to (20, "
                              "5, 6) bounds more than two facets.";
  for (const std::string& bytes :
       {tri_image(3, corners, {prism}).bytes(), contents_of(HULL_CASES_PATH "/pinched_prism_with_sheet.tri")}) {
    user.messages.clear();
    make_file(ship + ".tri", bytes);
    EXPECT_FALSE(integ_read_external_body(ship, zijde_type::sb_and_ps, vector_zero(), 1, "Tank: "));
    EXPECT_FALSE(integ_setup_hullform_model(ship));
    // Read as a tank, the refusal carries the prefix that was passed; read as a hull, it stands
    // alone.
    EXPECT_EQ(user.message_texts(), (std::vector{"Tank: " + refusal, refusal}));
  }
}

TEST_F(HullForms, ASheetGivenFromBothSidesAddsNoVolumeWhereverItLies) {
  // A quadrangle that is not flat, given once each way round, in the unit cube or beside it. Were the two fanned
  // about different corners, they would bound a tetrahedron of 0.018 m³.
  std::vector<image_vertex> corners = cube_vertices();
  // The cube has corners 1 to 8, so the sheet within it has 9 to 12 and the one beside it 13 to
  // 16. Its third corner lies 0.3 above the plane of the others, which gives the tetrahedron 0.6 ·
  // 0.6 · 0.3 / 6 = 0.018 m³.
  for (const double x : {0.0, 2.0})
    corners.insert(corners.end(), {{x + 0.2, 0.2, 0.2}, {x + 0.8, 0.2, 0.2}, {x + 0.8, 0.8, 0.5}, {x + 0.2, 0.8, 0.2}});
  const auto closed = [](byte_image& image, std::size_t at) { image.put(at + 186 + 84, std::uint8_t{1}); };
  const auto cube_and = [&](const std::vector<std::vector<std::int32_t>>& sheet) {
    std::vector<std::vector<std::int32_t>> facets = cube_sides();
    facets.insert(facets.end(), sheet.begin(), sheet.end());
    return image_object{facets, closed};
  };
  const struct {
    std::string_view where;
    std::vector<image_object> objects;
  } cases[] = {
      {"within the cube's object", {cube_and({{9, 10, 11, 12}, {12, 11, 10, 9}})}},
      {"its back in another object", {cube_and({{9, 10, 11, 12}}), {{{10, 9, 12, 11}}, closed}}},
      {"in the first object, outside", {{{{13, 14, 15, 16}, {14, 13, 16, 15}}, closed}, cube_and({})}},
  };
  prefer(vormrepresentatie_file_type::triangulated_surface);
  for (const auto& [where, objects] : cases) {
    make_file(ship + ".tri", tri_image(3, corners, objects).bytes());
    const integ_model tank = integ_read_external_body(ship, zijde_type::sb_only, vector_zero(), 1, "Tank: ");
    EXPECT_NEAR(volume_of(tank), 1, 1e-12) << where;
    integ_release_model(tank);
  }
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(HullForms, ASurfaceModelThatTheSettingsPassOverIsNamedWhenTheFramesAreMissing) {
  write_tri_file(ship, tri_file_of(box_body({&barge, 1}).mesh()));
  prefer(vormrepresentatie_file_type::frames);
  EXPECT_FALSE(integ_setup_hullform_model(ship));
  EXPECT_TRUE(user.was_told("The file " + ship + ".frames is not present. The file " + ship +
                            ".tri was not used, because the settings choose the frame model as the format of hull "
                            "files."));
}

TEST_F(HullForms, SettingUpAShipMendsTheDensityAndNotesTheKindOfFile) {
  Ruvoinstellingen.algemeen.soortelijk_gewicht = 0;
  integ_setup_hullform_model("");
  EXPECT_TRUE(user.messages.empty());

  hydfile_spanten_type form = box_frames(100, 10, 12);
  form.for_loading_computer = true;
  launch(form);
  EXPECT_TRUE(hullform_is_loading_computer_file);
  EXPECT_EQ(Ruvoinstellingen.algemeen.soortelijk_gewicht, 1);
  EXPECT_TRUE(user.was_told("In the meantime density of 1.00 is taken."));
  // The flag follows the hull that was set up last, so an ordinary file must take it back.
  launch(box_frames(100, 10, 12));
  EXPECT_FALSE(hullform_is_loading_computer_file);
}

TEST_F(HullForms, AnExternalBodyIsACompartmentAsOldAsItsFile) {
  write_frames_file(ship, box_frames(10, 2, 3));
  set_file_time(ship + ".frames", FILETIME::from_ticks(132'000'000'000'000'000));
  // The body is enlarged before it is moved: a length of 10 becomes 20 and lies from 5 to 25, a
  // half-breadth of 2 becomes 4 and lies from -1 to -5, and a height of 3 becomes 6 and lies from
  // 2 to 8. No hull is set by it, so the maximum weight stays nought.
  const integ_model tank = integ_read_external_body(ship, zijde_type::ps_only, vector_make(5, 1, 2), 2, "Tank: ");
  expect_like_boxes(tank, {{5, 25, -5, -1, 2, 8}});
  EXPECT_EQ(integ_maximum_weight().volume, 0);
  EXPECT_EQ(integ_body_time(tank), get_file_time(ship + ".frames"));

  EXPECT_FALSE(integ_read_external_body(folder / "none", zijde_type::sb_only, vector_zero(), 1, "Tank: "));
  EXPECT_EQ(user.message_texts(), std::vector{"Tank: The file " + folder / "none.frames is not present."});
}

}  // namespace
}  // namespace sombrelk
