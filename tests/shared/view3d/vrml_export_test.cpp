/*
 * Checks that the shapes, colours and lights of a view reach a VRML file as the view shows them.
 * The tests build a .tri image in memory, read it through exporting, write f.wrl and let
 * read_by_browser give back counts and attributes, so that a reader of the format judges the
 * result and not just a comparison of text. Where the layout matters, as with decimals and line
 * ends, the text is compared too. Points and lights are expected with the sign of y changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "platform/process.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/tri_images.hpp"
#include "tests/support/vrml_browser.hpp"
#include "view3d/detail/lights.hpp"
#include "view3d/detail/tri_reader.hpp"
#include "view3d/detail/vrml_export.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

struct exporting {
  working_folder folder;
  scripted_user user;
  render_object_list objects;
  openGL_scene_IO_type scene;

  void read(const byte_image& image) {
    make_file("f.tri", image.bytes());
    lees_tri_file("f", objects, corner_order::as_stored);
    // ASSERT needs a function without a result and leaves only read, so the calling test goes on
    // after a failure here.
    ASSERT_TRUE(user.messages.empty()) << user.message_texts()[0];
  }

  std::string written() {
    save_vrml_file("f.wrl", objects, scene);
    return contents_of("f.wrl");
  }
};

/// A cube turned a quarter about z and moved 8 m up, with a red front colour that is half transparent.
byte_image placed_cube() {
  // The parameters of the object start at at + 4 and its settings 182 bytes later, at at + 186.
  // The last three floats place the cube: 1 and -1 carry x to y and y to -x, and 8 is the height.
  image_object cube{cube_sides(), [](byte_image& image, std::size_t at) {
                      image.put(at + 4 + 87, std::uint8_t{1}).put(at + 4 + 88, 0.25f).put(at + 4 + 108, 64);
                      image.put(at + 4 + 118, 1.0f).put(at + 4 + 130, 0.5f).put(at + 186, std::uint8_t{1});
                      image.put(at + 186 + 97, 1.0f).put(at + 186 + 105, -1.0f).put(at + 186 + 125, 8.0f);
                    }};
  return tri_image(3, cube_vertices(), {cube});
}

TEST(VrmlExport, ABoxIsReadByABrowserWhereTheViewPlacesIt) {
  exporting box;
  box.read(placed_cube());
  const std::string text = box.written();
  const browser_reading browser = read_by_browser("f.wrl");
  EXPECT_EQ(browser.shapes(), (std::vector<std::pair<std::size_t, std::size_t>>{{8, 6}})) << browser.output << text;

  // The corner (1, 1, 1) turns to (-1, 1, 1) and moves to (-1, 1, 9): at -1 in VRML's y.
  const auto points = browser.attributes("point").at(0);
  bool found = false;
  for (std::size_t each = 0; each + 2 < points.size(); each += 3)
    found = found || (points[each] == -1 && points[each + 1] == -1 && points[each + 2] == 9);
  EXPECT_TRUE(found);
  EXPECT_THAT(text, HasSubstr("\r\n -1.0000 -1.0000 9.0000,\r\n"));
  // The corner at the origin has y = 0, and changing its sign for VRML could print it as -0.0000.
  EXPECT_THAT(text, HasSubstr("\r\n 0.0000 0.0000 8.0000,\r\n")) << "no minus sign on a zero";
  EXPECT_EQ(browser.attributes("diffuseColor"), (std::vector<std::vector<double>>{{1, 0, 0}}));
  EXPECT_EQ(browser.attributes("specularColor"), (std::vector<std::vector<double>>{{0.25, 0, 0}}));
  // 64 on OpenGL's scale of 0 to 128 becomes 0.5 in VRML, and the transparency below is one minus
  // the alpha of 0.5.
  EXPECT_EQ(browser.attributes("shininess"), (std::vector<std::vector<double>>{{0.5}}));
  EXPECT_EQ(browser.attributes("transparency"), (std::vector<std::vector<double>>{{0.5}}));
  EXPECT_THAT(text, HasSubstr("\r\nBackground{skyColor 1.0000 1.0000 1.0000}\r\n"));
  EXPECT_THAT(text, HasSubstr("\r\n orientation    1.00000    0.00000    0.00000    1.57080\r\n"));
}

/// Half breadths of a parabolic hull of 100 × 10 m and 6 m deep.
double half_breadth(double x, double z) { return 5 * (1 - std::pow(x / 50 - 1, 2)) * (1 - std::pow(1 - z / 6, 2)); }

/// Both sides of the hull, as triangles between `stations` frames of `levels` points each.
byte_image curved_hull(int stations, int levels) {
  std::vector<image_vertex> vertices;
  // Corners count from 1, in the order in which the loops below add the vertices: side, station,
  // level. With 21 stations of 7 levels the second side starts at 1 + 21 * 7 = 148.
  const auto number = [&](int side, int station, int level) {
    return 1 + (side * stations + station) * levels + level;
  };
  for (const double side : {1.0, -1.0}) {
    for (int station = 0; station < stations; ++station) {
      for (int level = 0; level < levels; ++level) {
        const double x = 100.0 * station / (stations - 1);
        const double z = 6.0 * level / (levels - 1);
        vertices.push_back({x, side * half_breadth(x, z), z});
      }
    }
  }
  const auto shown = [](byte_image& image, std::size_t at) { image.put(at + 4 + 87, true); };
  image_object hull{{}, shown};
  for (int side = 0; side < 2; ++side) {
    for (int station = 0; station + 1 < stations; ++station) {
      for (int level = 0; level + 1 < levels; ++level) {
        const int a = number(side, station, level);
        const int b = number(side, station + 1, level);
        hull.facets.push_back({a, b, b + 1});
        hull.facets.push_back({a, b + 1, a + 1});
      }
    }
  }
  // Two things that must not be exported: a facet of two corners, which has no area, and an object
  // whose shown byte is not set here.
  image_object stem{{{number(0, 0, 0), number(0, 0, 1)}}, shown};
  image_object hidden{{{1, 2, 3}}};
  return tri_image(3, vertices, {hull, stem, hidden});
}

TEST(VrmlExport, ACurvedHullIsReadByABrowserWithAllItsPointsAndFaces) {
  exporting hull;
  hull.read(curved_hull(21, 7));
  hull.written();
  const browser_reading browser = read_by_browser("f.wrl");
  // One shape of 294 points and 480 triangles. Points on the centre line, where both sides have y
  // = 0, count once for each side, so equal points must not be merged.
  EXPECT_EQ(browser.shapes(), (std::vector<std::pair<std::size_t, std::size_t>>{{2 * 21 * 7, 2 * 2 * 20 * 6}}))
      << "neither the hidden object nor the facet of two corners";
  for (const auto& points : browser.attributes("point")) {
    // The absolute value covers both sides and the changed sign of y. Stations 5 m apart and
    // levels 1 m apart give whole numbers, so four decimals lose nothing of x and z.
    for (std::size_t each = 0; each + 2 < points.size(); each += 3)
      EXPECT_NEAR(std::abs(points[each + 1]), half_breadth(points[each], points[each + 2]), 1e-4);
  }
}

TEST(VrmlExport, APolygonHasNoLimitToItsCorners) {
  constexpr int corners = 4500;
  std::vector<image_vertex> circle;
  image_object deck{{{}}, [](byte_image& image, std::size_t at) { image.put(at + 4 + 87, true); }};
  for (int each = 0; each < corners; ++each) {
    const double angle = 2 * std::numbers::pi * each / corners;
    circle.push_back({10 * std::cos(angle), 10 * std::sin(angle), 2});
    deck.facets[0].push_back(each + 1);
  }
  exporting round;
  round.read(tri_image(3, circle, {deck}));
  round.written();
  EXPECT_EQ(read_by_browser("f.wrl").shapes(), (std::vector<std::pair<std::size_t, std::size_t>>{{corners, 1}}));
}

TEST(VrmlExport, ShowsTheLightsThatAreOn) {
  const float not_a_number = std::numeric_limits<float>::quiet_NaN();
  // Only the red parts are set. A sum of 0.02 is still dark and 0.021 is on, ambient light alone
  // can be enough, and a light with a NaN counts as off.
  const struct {
    float ambient, diffuse, specular;
    bool on;
  } cases[] = {{0, 0, 0, false},   {0.01f, 0.01f, 0, false},    {0.01f, 0.01f, 0.001f, true},
               {0, 0, 0.5f, true}, {not_a_number, 1, 1, false}, {0.5f, 0, 0, true}};
  exporting lit;
  lit.read(placed_cube());
  for (std::size_t each = 0; each < std::size(cases); ++each) {
    openGL_light_IO_type& light = lit.scene.lights[each];
    light.ambient[0] = cases[each].ambient;
    light.diffuse[0] = cases[each].diffuse;
    light.specular[0] = cases[each].specular;
    light.position = {10.0f * each, 20.5f, 3, 1};
  }
  const auto lights = view_lights(lit.scene);
  for (std::size_t each = 0; each < std::size(cases); ++each) {
    EXPECT_EQ(lights[each].on, cases[each].on) << each;
    if (cases[each].on) {
      // The view changes the sign of z, whereas the export changes that of y: 3 becomes -3 here
      // and stays 3 in the file.
      EXPECT_EQ(lights[each].position, (std::array<float, 4>{10.0f * each, 20.5f, -3, 1}));
    }
  }
  EXPECT_FALSE(lights[7].on) << "the defaults are dark";

  // The intensity leaves the ambient part out: the third light gives 0.01 + 0.001 = 0.011, and the
  // last one, which has only ambient light, is written with 0.
  EXPECT_THAT(lit.written(),
              HasSubstr("\r\n location       20.000      -20.500        3.000\r\n intensity       0.0110\r\n"));
  const browser_reading browser = read_by_browser("f.wrl");
  EXPECT_EQ(browser.attributes("location"),
            (std::vector<std::vector<double>>{{20, -20.5, 3}, {30, -20.5, 3}, {50, -20.5, 3}}));
  std::vector<double> intensities;
  for (const auto& each : browser.attributes("intensity"))
    intensities.insert(intensities.end(), each.begin(), each.end());
  EXPECT_THAT(intensities, testing::Pointwise(testing::DoubleNear(1e-6), {0.011, 0.5, 0.0}));
  EXPECT_EQ(browser.shapes().size(), 1);
}

}  // namespace
}  // namespace sombrelk
