/*
 * Builds .tri files byte by byte, reads them with lees_tri_file and checks the render objects that
 * come out. older_image() makes a version 2 file and current_image() a version 3 file; both put
 * known values at known offsets, so a field read from the wrong place shows up. tri_reading writes
 * the bytes to f.tri and starts from a list with one earlier object, so a test can see both that
 * new objects go in front and that a refused file leaves the list alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "compat/records/codec.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/tri_images.hpp"
#include "view3d/detail/tri_reader.hpp"
#include "view3d/records/detail/tri_v2_records.hpp"

namespace sombrelk {
namespace {

/// Three vertices and a fourth, with an object of a triangle and a quadrangle and one of a triangle.
std::vector<image_vertex> vertices() { return {{1.5, 0, 0}, {0, 2.5, 0}, {0, 0, 3.5}, {4.5, 5.5, 6.5}}; }

// The object record here is 131 bytes long and number goes into the last byte of the second one,
// at 130. With 127 the file reads well; with 255 it is refused, which the refusal test uses.
byte_image older_image(std::uint8_t number = 127) {
  // Corners are vertex numbers that count from 1, so 4 is the last of the four vertices. The facet
  // of three corners becomes a triangle, the one of four a polygon.
  image_object hull{{{1, 2, 3}, {1, 2, 4, 3}}, [](byte_image& image, std::size_t at) {
                      image.put(at + 4, 7042).put(at + 8, 0.25f).put(at + 12, 0.5f).put(at + 16, 0.75f);
                      // The floats at 28 and 32 are not set, so the specular colour comes back as
                      // 0.375, 0, 0, 0.625.
                      image.put(at + 20, 0.125f).put(at + 24, 0.375f).put(at + 36, 0.625f).put(at + 40, 42);
                      image.put(at + 44, std::uint8_t{9}).put_short_string(at + 45, 80, "Hull");
                      image.put(at + 127, std::uint8_t{0}).put(at + 128, std::uint8_t{1});
                      image.put(at + 129, std::uint8_t{1}).put(at + 130, std::uint8_t{12});
                    }};
  image_object mast{{{4, 3, 2}}, [number](byte_image& image, std::size_t at) {
                      image.put_short_string(at + 45, 80, "Mast").put(at + 127, std::uint8_t{1});
                      image.put(at + 130, number);
                    }};
  return tri_image(2, vertices(), {hull, mast});
}

// Each object has two blocks, one that starts 4 bytes in and one 186 bytes in; offsets are written
// as sums so that the last term is the place within the block. The byte at 186 says whether the
// second block counts: placed sets it, ignored does not.
byte_image current_image() {
  image_object placed{{{1, 2, 3}, {2, 3}}, [](byte_image& image, std::size_t at) {
                        image.put(at + 4 + 1, 5001).put_short_string(at + 4 + 5, 80, "Deck").put(at + 4 + 108, 60);
                        image.put(at + 4 + 118, 0.25f).put(at + 186, std::uint8_t{1});
                        image.put_short_string(at + 186 + 1, 80, "Placed").put(at + 186 + 83, std::uint8_t{0});
                        image.put(at + 186 + 84, std::uint8_t{1}).put(at + 186 + 85, 17).put(at + 186 + 89, 2.5f);
                        // Floats stand 4 bytes apart, so 93 and 97 fill the first two places of
                        // first_axis, 105 and 109 those of second_axis, and 125 the third place of
                        // offset, giving {1, 1, 0}, {-1, 1, 0} and {0, 0, 8}.
                        image.put(at + 186 + 93, 1.0f).put(at + 186 + 97, 1.0f).put(at + 186 + 105, -1.0f);
                        image.put(at + 186 + 109, 1.0f).put(at + 186 + 125, 8.0f);
                        // Written as a double, unlike the floats before it; 1.75 is exact in both
                        // types, so the test can compare for equality.
                        image.put(at + 186 + 201, 1.75);
                      }};
  image_object ignored{{{3, 2, 1}}, [](byte_image& image, std::size_t at) {
                         image.put_short_string(at + 186 + 1, 80, "Not applied").put(at + 186 + 89, 9.0f);
                       }};
  return tri_image(3, vertices(), {placed, ignored});
}

// Each reading has its own folder, user and list, so messages and objects of one case do not reach
// the next.
struct tri_reading {
  working_folder folder;
  scripted_user user;
  /// What was in the list before.
  render_object_list objects{openGL_object_type{.text = "Earlier"}};

  void read(const std::string& bytes, corner_order order = corner_order::as_stored) {
    make_file("f.tri", bytes);
    // The name goes in without its extension; the reader adds .tri itself.
    lees_tri_file("f", objects, order);
  }
};

std::vector<std::array<std::int32_t, 3>> corners_of(const openGL_object_type& object) {
  std::vector<std::array<std::int32_t, 3>> corners;
  for (const auto& triangle : object.triangles) corners.push_back(triangle.corners);
  return corners;
}

std::vector<std::int32_t> corners_of(const openGL_polygoon_type& polygon) {
  std::vector<std::int32_t> corners;
  for (const auto& corner : polygon.corners) corners.push_back(corner.vertex_number);
  return corners;
}

TEST(TriReader, BuildsTheObjectsOfAnOlderFileInFrontOfTheOthersLastFirst) {
  tri_reading reading;
  reading.read(older_image().bytes());
  // message_texts()[0] is evaluated only when the check fails, so an empty list is not indexed.
  EXPECT_TRUE(reading.user.messages.empty()) << reading.user.message_texts()[0];
  ASSERT_EQ(reading.objects.size(), 3);
  // std::tie makes a tuple of references, so the names refer to the list's own objects instead of
  // copies.
  const auto& [mast, hull, earlier] = std::tie(reading.objects[0], reading.objects[1], reading.objects[2]);
  EXPECT_EQ(earlier.text, "Earlier");
  EXPECT_EQ(mast.text, "Mast");
  EXPECT_EQ(mast.number, 127);
  EXPECT_EQ(corners_of(mast), (std::vector<std::array<std::int32_t, 3>>{{4, 3, 2}}));

  EXPECT_EQ(hull.text, "Hull");
  EXPECT_EQ(corners_of(hull), (std::vector<std::array<std::int32_t, 3>>{{1, 2, 3}}));
  ASSERT_EQ(hull.polygons.size(), 1);
  EXPECT_EQ(corners_of(hull.polygons[0]), (std::vector<std::int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(hull.polygons[0].flags, (std::array<std::uint8_t, 3>{0, 1, 0}));
  EXPECT_FALSE(hull.parameters.shown);
  EXPECT_TRUE(hull.first_flag);
  EXPECT_FALSE(hull.second_flag) << "cleared after it was read";
  EXPECT_EQ(hull.number, 12);

  const openGL_object_parameters_type& parameters = hull.parameters;
  EXPECT_EQ(parameters.older_file_mark, 1);
  EXPECT_EQ(parameters.parameter_number, 7042);
  EXPECT_EQ(parameters.front_colour, (render_colour{0.25f, 0.5f, 0.75f, 0.125f}));
  EXPECT_EQ(parameters.colour_without_ice, parameters.front_colour);
  EXPECT_EQ(parameters.back_colour, openGL_object_parameters_type::grey);
  EXPECT_EQ(parameters.specular_colour, (render_colour{0.375f, 0, 0, 0.625f}));
  EXPECT_EQ(parameters.shininess, 42);
  EXPECT_EQ(parameters.unused_byte, 9);
  EXPECT_EQ(parameters.emission_factor, 0) << "a default";

  ASSERT_EQ(hull.vertices, mast.vertices);
  EXPECT_EQ(hull.vertices->points, (std::vector<render_point>{{1.5, 0, 0}, {0, 2.5, 0}, {0, 0, 3.5}, {4.5, 5.5, 6.5}}));
}

TEST(TriReader, TakesTheSettingsOfACurrentFileOnlyWhereTheyAskForIt) {
  tri_reading reading;
  reading.read(current_image().bytes());
  ASSERT_EQ(reading.objects.size(), 3);
  const openGL_object_type& ignored = reading.objects[0];
  // The last object of the file is first in the list. Its name and its width of 9 were in the
  // file, but the byte at 186 was not set, so the defaults stay.
  EXPECT_EQ(ignored.text, "");
  EXPECT_EQ(ignored.line_width, 1);

  const openGL_object_type& placed = reading.objects[1];
  EXPECT_EQ(placed.text, "Placed");
  EXPECT_FALSE(placed.first_flag);
  EXPECT_TRUE(placed.second_flag);
  EXPECT_EQ(placed.number, 17);
  EXPECT_EQ(placed.line_width, 2.5f);
  EXPECT_EQ(placed.first_axis, (std::array<float, 3>{1, 1, 0}));
  EXPECT_EQ(placed.second_axis, (std::array<float, 3>{-1, 1, 0}));
  EXPECT_EQ(placed.offset, (std::array<float, 3>{0, 0, 8}));
  EXPECT_EQ(placed.ice_thickness, 1.75f);
  EXPECT_EQ(placed.parameters.name, "Deck");
  EXPECT_EQ(placed.parameters.parameter_number, 5001);
  EXPECT_EQ(placed.parameters.shininess, 60);
  EXPECT_EQ(placed.parameters.older_file_mark, 0);
  EXPECT_EQ(placed.parameters.front_colour[0], 0.25f);
  // Two corners are no triangle, so the facet goes to the polygons.
  ASSERT_EQ(placed.polygons.size(), 1);
  EXPECT_EQ(corners_of(placed.polygons[0]), (std::vector<std::int32_t>{2, 3}));
}

TEST(TriReader, ReversesEveryFacetWhenAsked) {
  for (const std::string& bytes : {older_image().bytes(), current_image().bytes()}) {
    tri_reading as_stored;
    tri_reading reversed;
    as_stored.read(bytes);
    reversed.read(bytes, corner_order::reversed);
    ASSERT_EQ(reversed.objects.size(), 3);
    // Only the two objects from the file are compared; the third is the earlier one. Facets keep
    // their order and only the corners within each turn round: {1, 2, 4, 3} becomes {3, 4, 2, 1}.
    for (std::size_t object = 0; object < 2; ++object) {
      auto triangles = corners_of(as_stored.objects[object]);
      for (auto& corners : triangles) std::ranges::reverse(corners);
      EXPECT_EQ(corners_of(reversed.objects[object]), triangles);
      ASSERT_EQ(reversed.objects[object].polygons.size(), as_stored.objects[object].polygons.size());
      for (std::size_t polygon = 0; polygon < as_stored.objects[object].polygons.size(); ++polygon) {
        auto corners = corners_of(as_stored.objects[object].polygons[polygon]);
        std::ranges::reverse(corners);
        EXPECT_EQ(corners_of(reversed.objects[object].polygons[polygon]), corners);
      }
    }
  }
}

TEST(TriReader, OlderObjectRecordsHaveTheirDefaults) {
  // The encoded default record must match all 131 bytes, gaps between the fields included.
  byte_image record(131);
  record.put(8, 0.6f).put(12, 0.6f).put(16, 0.6f).put(20, 1.0f).put(24, 0.8f).put(28, 0.8f).put(32, 0.8f);
  record.put(36, 1.0f).put(40, 15).put_short_string(45, 80, "").put_bytes(127, "\1\1\0\0");
  EXPECT_EQ(encoded(tri_V0_object_instellingen_type()), record.bytes());
}

TEST(TriReader, AFileOfNoObjectsBuildsNone) {
  for (const std::int32_t version : {2, 3}) {
    tri_reading reading;
    reading.read(tri_image(version, {}, {}).bytes());
    EXPECT_TRUE(reading.user.messages.empty()) << version;
    EXPECT_EQ(reading.objects.size(), 1);
  }
}

TEST(TriReader, ShowsASurfaceThatTheHullRefusesAsItIs) {
  // A prism whose ends share two corners and which has a sheet of two quadrangles: no solid to calculate with, but a
  // sound file to look at.
  tri_reading reading;
  reading.read(contents_of(HULL_CASES_PATH "/pinched_prism_with_sheet.tri"));
  EXPECT_TRUE(reading.user.messages.empty());
  ASSERT_EQ(reading.objects.size(), 2);
  const openGL_object_type& prism = reading.objects[0];
  EXPECT_EQ(prism.vertices->points.size(), 12);
  EXPECT_EQ(prism.triangles.size(), 20);
  ASSERT_EQ(prism.polygons.size(), 2);
  EXPECT_EQ(corners_of(prism.polygons[0]), (std::vector<std::int32_t>{4, 3, 2, 1}));
  // The sheet's two quadrangles use the same four corners in opposite directions, and both are
  // kept.
  EXPECT_EQ(corners_of(prism.polygons[1]), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(TriReader, RefusesWhatItCannotReadAndChangesNothing) {
  const std::string older = older_image().bytes();
  const std::string current = current_image().bytes();
  // Every case but the first takes a whole sound file and overwrites one place. The version number
  // stands at 7, behind the mark that starts the file, and only 2 and 3 are read. The last corner
  // number is in the final 4 bytes, so 5 there names a vertex that the file's four do not include.
  const struct {
    std::string bytes;
    std::string_view message;
  } cases[] = {
      {older_image(255).bytes(), "The file f.tri is damaged: Conversion negative overflow."},
      {byte_image(current.size()).put_bytes(0, current).put_bytes(0, "RUVOTRY").bytes(),
       "The file f.tri is of an unrecognised format."},
      {byte_image(current.size()).put_bytes(0, current).put(7, 1).bytes(),
       "The file f.tri is of an older format, and its use is not supported anymore."},
      {byte_image(current.size()).put_bytes(0, current).put(7, 4).bytes(), "The file f.tri is of a newer format."},
      {byte_image(current.size()).put_bytes(0, current).put(7, 0).bytes(), "The file f.tri is of a newer format."},
      {byte_image(older.size()).put_bytes(0, older).put(15, -77).bytes(), "its counts cannot be read"},
      {byte_image(current.size()).put_bytes(0, current).put(15, -700).bytes(), "its counts cannot be read"},
      {byte_image(older.size()).put_bytes(0, older).put(31, 3).bytes(), "The file f.tri is damaged"},
      {byte_image(older.size()).put_bytes(0, older).put(47, 90 + 2 * 131).bytes(), "not where the header says"},
      {byte_image(older.size()).put_bytes(0, older).put(older.size() - 4, 5).bytes(), "does not exist"},
      {byte_image(older.size()).put_bytes(0, older).put(91, 3).bytes(), "The file f.tri is damaged"},
  };
  for (const auto& [bytes, message] : cases) {
    tri_reading reading;
    reading.read(bytes);
    EXPECT_EQ(reading.objects.size(), 1) << message;
    ASSERT_EQ(reading.user.messages.size(), 1) << message;
    EXPECT_NE(reading.user.messages[0].text.find(message), std::string::npos) << reading.user.messages[0].text;
  }
  for (const std::string& sound : {older, current}) {
    // Each shorter length is tried, from an empty file up to one byte short; each must give a
    // message and leave the list alone, so that no cut goes unnoticed.
    for (std::size_t size = 0; size < sound.size(); ++size) {
      tri_reading reading;
      reading.read(sound.substr(0, size));
      EXPECT_EQ(reading.objects.size(), 1) << size;
      EXPECT_TRUE(reading.user.was_told("The file f.tri is ")) << size;
    }
  }
  tri_reading missing;
  lees_tri_file("nothing", missing.objects, corner_order::as_stored);
  EXPECT_EQ(missing.user.message_texts(), std::vector<std::string>{"The file nothing.tri could not be opened."});
}

}  // namespace
}  // namespace sombrelk
