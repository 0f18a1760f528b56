/*
 * Holds the codecs of hull files to byte images that are put together by hand, so that the layout
 * is not judged by the encoder alone. The surface and frame images are decoded, compared by field
 * and encoded again, which must give the same bytes. Refusals start from the same images with a
 * value changed or the end cut off. The offsets in the tests therefore belong to those in the
 * image builders and must move along with them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/numbers/random.hpp"
#include "compat/records/codec.hpp"
#include "hull/files/detail/appendage_records.hpp"
#include "test_hulls.hpp"
#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

struct damage {
  std::string bytes;
  std::string_view message;
};

void expect_refusals(const auto& decode, const std::string& sound, std::initializer_list<damage> cases) {
  const auto error_of = [&](std::string_view bytes) { return recoverable_error_of([&] { decode(bytes, "f"); }); };
  for (const auto& [bytes, message] : cases) {
    EXPECT_NE(error_of(bytes).find(message), std::string::npos) << error_of(bytes) << " lacks " << message;
  }
  // Every proper prefix is tried, from no bytes at all to one byte short; the whole image is left
  // out, since it is sound.
  for (std::size_t size = 0; size < sound.size(); ++size) {
    EXPECT_TRUE(error_of(sound.substr(0, size)).starts_with("The file f is ")) << size;
  }
}

/// One object of a triangle and a facet of two corners, on three vertices.
byte_image tri_image() {
  // The counts at 23, 35 and 39 are stored with a draw added to each. The sequence starts from
  // minus the sum of the values at 15 and 19, here -777, and the draws must be taken in this
  // order, or the decoder finds other counts.
  std::int32_t seed = -(700 + 77);
  byte_image image(658);
  // The vertices start at 558 and take three times 24 bytes, so the facets start at 630; their
  // seven integers of 4 bytes end at 658, the size of the image.
  image.put_bytes(0, "RUVOTRI").put(7, 3).put(11, 99).put(15, 700).put(19, 77).put(31, 1).put(47, 558).put(51, 630);
  image.put(23, 3 + random_uniform(seed));
  image.put(35, 2 + random_uniform(seed));
  image.put(39, 5 + random_uniform(seed));
  image.put(91, 2).put_short_string(100, 80, "Hull").put_short_string(278, 80, "").put(361, true).put(478, 2.5);
  image.put(558, 1.5).put(590, 2.5).put(622, 3.5);
  // A facet is its number of corners and then the corners, counted from one: 3, 1, 2, 3 is read as
  // {0, 1, 2} and 2, 3, 1 as {2, 0}.
  for (std::size_t offset = 630; const int index : {3, 1, 2, 3, 2, 3, 1})
    image.put(std::exchange(offset, offset + 4), index);
  return image;
}

TEST(TriFile, IsReadAndWrittenByItsLayoutWithoutDisturbingTheSharedSequence) {
  const std::string bytes = tri_image().bytes();
  // A negative seed starts the shared sequence anew. Decoding happens between the first draw and
  // the second, and the second must still be the one that follows when nothing comes between.
  std::int32_t seed = -5;
  random_uniform(seed);
  const tri_file file = decode_tri_file(bytes, "f");
  const std::int32_t second = random_uniform(seed);
  random_uniform(seed = -5);
  EXPECT_EQ(second, random_uniform(seed));

  EXPECT_EQ(file.vertices, (std::vector{vector_make(1.5, 0, 0), vector_make(0, 2.5, 0), vector_make(0, 0, 3.5)}));
  ASSERT_EQ(file.objects.size(), 1);
  EXPECT_EQ(file.objects[0].facets, (std::vector<tri_facet>{{0, 1, 2}, {2, 0}}));
  EXPECT_EQ(file.objects[0].parameters.name, "Hull");
  EXPECT_EQ(file.objects[0].settings.closed_solid, 1);
  EXPECT_EQ(file.objects[0].settings.ice_thickness, 2.5);
  EXPECT_EQ(encode_tri_file(file), bytes);
  EXPECT_EQ(decode_tri_file(tri_image().put(7, 4).bytes(), "f").header.version, 4);
}

TEST(TriFile, NewRecordsHaveTheirDefaults) {
  EXPECT_EQ(encoded(tri_header_type()), byte_image(91).put_bytes(0, "RUVOTRI").put(7, 3).bytes());
  const std::string object = encoded(tri_object_instellingen_type());
  EXPECT_EQ(number_at<std::uint16_t>(object, 4 + 85), 80);
  EXPECT_EQ(number_at<std::int32_t>(object, 4 + 108), 15);
  EXPECT_EQ(number_at<std::int32_t>(object, 4 + 114), -1);
  EXPECT_EQ(number_at<float>(object, 4 + 178), 1);
  EXPECT_EQ(number_at<float>(object, 186 + 109), 1);
  EXPECT_EQ(number_at<std::uint16_t>(object, 186 + 129), 1);
  EXPECT_EQ(number_at<std::int32_t>(object, 186 + 197), -2147483648);
  EXPECT_EQ(number_at<double>(object, 186 + 273), 2.2250738585072014e-308);
}

TEST(TriFile, NothingInItIsTrusted) {
  const auto raised = [](std::size_t offset, int by) {
    return tri_image().put(offset, number_at<int>(tri_image().bytes(), offset) + by).bytes();
  };
  // The values sit just beyond what is allowed where they can: corner 1 lowered to 0 and corner 3
  // raised to 4 both miss the three vertices. Two counts of INT32_MAX have a sum that does not fit
  // in 32 bits.
  expect_refusals(decode_tri_file, tri_image().bytes(),
                  {{tri_image().put_bytes(0, "RUVOTRY").bytes(), "The file f is of an unrecognised format."},
                   {raised(7, -1), "The file f is of an older format, and its use is not supported anymore."},
                   {raised(31, 1'000'000'000), "is damaged"},
                   {raised(23, -4), "is damaged"},
                   {tri_image().put(15, INT32_MAX).put(19, INT32_MAX).bytes(), "is damaged"},
                   {tri_image().put(15, INT32_MIN).bytes(), "is damaged"},
                   {tri_image().put(15, 0).put(19, 0).bytes(), "its counts cannot be read"},
                   {tri_image().put(15, -700).bytes(), "its counts cannot be read"},
                   {raised(47, 1), "a block is not where the header says"},
                   {raised(51, -4), "a block is not where the header says"},
                   {raised(91, -1), "do not have the facets that the header counts"},
                   {raised(91, 1), "is damaged"},
                   {raised(630, 1'000'000'000), "is damaged"},
                   {raised(634, -1), "a corner that does not exist"},
                   {raised(642, 1), "a corner that does not exist"},
                   {tri_image().put(566, not_a_number).bytes(), "a coordinate is out of range"}});
}

/// The chunks with which every file begins, and those of these tags and sizes behind them.
byte_image frames_image(std::vector<std::pair<int, int>> chunks) {
  // A chunk is a tag and a length of 4 bytes each and then its data. Behind the first 60 bytes the
  // two fixed chunks thus have their data at 68 and 100, and the first chunk that the caller gives
  // starts at 148.
  chunks.insert(chunks.begin(), {{100, 24}, {200, 48}});
  std::size_t size = 60;
  for (const auto& [tag, length] : chunks) size += 8 + length;
  byte_image image(size);
  image.put(0, 0x6F1300A9).put(8, 1).put(12, 1).put_bytes(16, "Ruvohullform").put_bytes(68, "SRLK").put(72, 1);
  for (std::size_t offset = 60; const auto& [tag, length] : chunks) {
    image.put(offset, tag).put(offset + 4, length);
    offset += 8 + length;
  }
  return image;
}

/// A frame at 1.5 with a hole of one vertex, and an empty one at 4.
byte_image polyline_image() {
  byte_image image = frames_image({{500, 26}, {600, 5}, {700, 20}, {500, 26}});
  // The data of the four chunks start at 156, 190, 203 and 231: a frame, its contour, the vertex
  // of that contour and the second frame.
  image.put(104, 2).put(124, true).put(140, 77);
  return image.put(156, 1.5f).put(178, 1).put(190, true).put(191, 1).put(203, 2.0).put(211, 3.0).put(219, 4).put(231,
                                                                                                                 4.f);
}

/// A frame at 1.5 with one knuckle, and an empty one at 4.
byte_image spline_image() {
  byte_image image = frames_image({{300, 28}, {400, 30}, {300, 28}});
  image.put(100, 2).put(156, '\3').put(157, 1).put(169, 1.5f).put(192, 2.f).put(196, 3.f).put(220, true);
  return image.put(230, '\2').put(243, 4.f);
}

TEST(FramesFile, IsReadAndWrittenByItsLayout) {
  const hydfile_spanten_type lines = decode_frames_file(polyline_image().bytes(), "f");
  ASSERT_EQ(lines.frames.size(), 2);
  EXPECT_EQ(lines.frames[0].polygon, (Tpoly_polygon{{{{{2, 3, 4}}, true}}}));
  EXPECT_EQ(lines.frames[1].position, 4);
  EXPECT_TRUE(lines.for_loading_computer);
  EXPECT_EQ(lines.modified.ticks(), 77);
  EXPECT_EQ(encode_frames_file(lines), polyline_image().bytes());

  const hydfile_spanten_type curves = decode_frames_file(spline_image().bytes(), "f");
  ASSERT_EQ(curves.frames.size(), 2);
  EXPECT_EQ(curves.frames[0].position, 1.5);
  EXPECT_TRUE(curves.spline_frames[0].vertices.at(0).knuckle);
  EXPECT_EQ(encode_frames_file(curves), spline_image().bytes());
}

TEST(FramesFile, NothingInItIsTrusted) {
  // The type of `value` decides how many bytes are overwritten, so a position takes 1.f and a
  // coordinate a double.
  const auto with = [](std::size_t offset, auto value) { return polyline_image().put(offset, value).bytes(); };
  hydfile_spanten_type crowded = box_frames(1, 1, 1);
  crowded.frames[0].polygon.contours[0].vertices.resize(5001, {1, 1});
  expect_refusals(decode_frames_file, polyline_image().bytes(),
                  {{with(16, 'r'), "The file f is of an unrecognised format."},
                   {with(68, 0), "was written by another program"},
                   {with(72, 2), "The file f is of a newer format."},
                   {with(100, 2), "frames of two kinds"},
                   {with(104, 1), "fewer than two frames"},
                   {with(104, INT32_MAX), "is damaged"},
                   {with(178, -1), "is damaged"},
                   {with(191, INT32_MAX), "is damaged"},
                   {with(182, 700), "a record is out of place"},
                   {with(203, -0.01), "a negative half breadth"},
                   {with(211, not_a_number), "a coordinate is out of range"},
                   {with(231, 1.f), "out of order"},
                   {polyline_image().bytes() + 'x', "goes on behind its last frame"},
                   {spline_image().put(156, '\6').bytes(), "an unknown degree"},
                   {encode_frames_file(crowded), "too many points"}});
}

// Six vertices of degree 3 make three spans, with knots at heights 0, 3, 6 and 9. Each vertex has
// the mean of three successive knots as its height and their product over 27 as its breadth: 3, 6
// and 9 give height 6 and breadth 162 / 27 = 6. The knuckle at (27, 9) ends the curve.
TEST(Frames, ACurveIsTheBSplineOfItsVerticesBetweenItsKnuckles) {
  // These are the vertices of the cubic y = z³ / 27 in three spans, then a straight side and a deck.
  const bspline_spant_type frame{
      7, 3, {{0, 0}, {0, 1}, {0, 3}, {6, 6}, {18, 8}, {.breadth = 27, .height = 9, .knuckle = true}, {27, 12}}};
  const std::vector<Tpoly_vertex> points = frame_section_polyline(frame).polygon.contours.at(0).vertices;
  ASSERT_GT(points.size(), 20);
  for (std::size_t i = 0; i + 2 < points.size(); ++i) EXPECT_NEAR(points[i].x, std::pow(points[i].y, 3) / 27, 1e-12);
  EXPECT_EQ(std::vector(points.end() - 3, points.end()), (std::vector<Tpoly_vertex>{{27, 9}, {27, 12}, {0, 12}}));
}

TEST(AppendageRecords, ALongTextIsCutToItsSlot) {
  hydfile_appendages_IOtype_v3 record;
  record.slots[2].texts[0] = std::string(90, 'a');
  EXPECT_EQ(encoded(record).substr(14 + 563, 83), std::string(80, 'a') + std::string(3, '\0'));
}

}  // namespace
}  // namespace sombrelk
