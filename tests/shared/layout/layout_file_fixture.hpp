/*
 * Builds a complete layout file in memory as a byte image, for tests that need to know what stands
 * at each offset. The constants chain the start of each block to the end of the one before, and
 * each put function fills one block, or one record of it, relative to that start. The function at
 * the end sizes the image, calls them all and returns it. The blocks do not overlap, so the order
 * of the calls does not matter, but a change to a record's size must be made both in the chain and
 * in the header's table.
 */
#pragma once

// A layout project file laid out by hand, byte by byte at the offsets of the format, with a value of its own in each
// field that is set: one physical plane with two contour vertices, one compartment of two subcompartments with a
// shape each, one reference plane, one constraint, the project text and one tank table of two lines.

#include <cstdint>
#include <string>

#include "tests/support/files.hpp"

namespace sombrelk::layout_fixture {

// The header's length is also the offset of the first block, the plane.
inline constexpr std::size_t header_size = 267;
inline constexpr std::size_t plane_at = 267;
// With the sizes as they stand the blocks start at 267, 1084, 1120, 25288, 25492, 31462, 31982,
// 32155 and 40349, and the file ends at 40469. A block that holds two records counts its record
// size twice.
inline constexpr std::size_t vertex_at = plane_at + 817;
inline constexpr std::size_t compartment_at = vertex_at + 2 * 18;
inline constexpr std::size_t subcompartment_at = compartment_at + 24168;
inline constexpr std::size_t shape_at = subcompartment_at + 2 * 102;
inline constexpr std::size_t reference_plane_at = shape_at + 2 * 2985;
inline constexpr std::size_t constraint_at = reference_plane_at + 520;
inline constexpr std::size_t text_at = constraint_at + 173;
inline constexpr std::size_t tank_table_at = text_at + 8194;
// The tank table is a head of 62 bytes and two lines of 29.
inline constexpr std::size_t file_size = tank_table_at + 62 + 2 * 29;

// Written in the compartment and again in the tank table, which is how the table names its
// compartment.
inline constexpr std::int32_t compartment_ID = 42;
/// 1 June 2023, 00:00 UTC, in file-time ticks.
inline constexpr std::uint64_t june_2023 = 133300512000000000;
// A tick is 100 ns. The records' times lie whole seconds apart, so that a reader that mixes up two
// of them gives a visibly wrong value.
inline constexpr std::uint64_t second = 10000000;

// Fills 16 bytes: `first`, two fixed halves, then the bytes A0 to A7. Only `first` differs between
// records, so it alone tells whose identifier was read.
inline void put_guid(byte_image& image, std::size_t at, std::uint32_t first) {
  image.put(at, first).put(at + 4, std::uint16_t{0x2233}).put(at + 6, std::uint16_t{0x4455});
  for (std::uint8_t i = 0; i < 8; ++i) image.put(at + 8 + i, static_cast<std::uint8_t>(0xA0 + i));
}

// The low half comes first, and each half is a number of 32 bits. For june_2023 the halves are
// 35864576 and 31036444; one second more changes only the low one, to 45864576.
inline void put_time(byte_image& image, std::size_t at, std::uint64_t ticks) {
  image.put(at, static_cast<std::uint32_t>(ticks)).put(at + 4, static_cast<std::uint32_t>(ticks >> 32));
}

/// A position measured from a reference plane: value, reference, kind (1 finite), and the cached value. The cache
/// time and the owner stay 0, as a writer leaves them.
inline void put_position(byte_image& image, std::size_t at, double value, std::int32_t reference) {
  // Sets the first 21 bytes of a position. Positions follow one another 33 bytes apart, so a point
  // of x, y and z takes 99. The cached value equals the value itself, whatever the reference.
  image.put(at, value).put(at + 8, reference).put(at + 12, std::uint8_t{1}).put(at + 13, value);
}

// The type of each argument decides how many bytes are written, here and in the functions below,
// which is why the integers carry explicit types and the shorter floating-point values an F.
inline void put_header(byte_image& image) {
  image.put(0, std::uint32_t{0x6F1300A9}).put(4, std::int32_t{5});
  put_time(image, 30, june_2023);
  put_time(image, 38, june_2023 + 3600 * second);
  // Literals that repeat the sizes in the offset chain above: plane, vertex, compartment,
  // subcompartment, shape, reference plane, constraint and text.
  const std::int32_t sizes[] = {817, 18, 24168, 102, 2985, 520, 173, 8194};
  const std::int32_t counts[] = {1, 1, 2, 1, 1, 1};
  // This order is not that of the file: the text comes before the constraint here, though it lies
  // after it. So 32155 is written at 147 and 31982 at 151. The last entry is the end of the file,
  // one past the tank table.
  const std::size_t offsets[] = {plane_at,           vertex_at, compartment_at, subcompartment_at, shape_at,
                                 reference_plane_at, text_at,   constraint_at,  tank_table_at,     file_size};
  const std::int32_t versions[] = {3, 1, 3, 3, 3, 3, 1, 1, 2, 1, 1, 1, 1};
  // The four tables start at 51, 83, 123 and 175 and hold numbers of four bytes; the gaps between
  // them stay unset.
  for (std::size_t i = 0; i < std::size(sizes); ++i) image.put(51 + 4 * i, sizes[i]);
  for (std::size_t i = 0; i < std::size(counts); ++i) image.put(83 + 4 * i, counts[i]);
  for (std::size_t i = 0; i < std::size(offsets); ++i) image.put(123 + 4 * i, static_cast<std::int32_t>(offsets[i]));
  for (std::size_t i = 0; i < std::size(versions); ++i) image.put(175 + 4 * i, versions[i]);
}

// Writes the plane and also its two contour vertices, which have a block of their own straight
// after it.
inline void put_plane(byte_image& image) {
  const std::size_t p = plane_at;
  image.put(p, std::int32_t{7});
  put_guid(image, p + 4, 0x11110007);
  put_time(image, p + 20, june_2023 + 1 * second);
  put_time(image, p + 28, june_2023 + 2 * second);
  put_time(image, p + 36, june_2023 + 3 * second);
  image.put(p + 44, std::uint8_t{1});
  // A short string of capacity n takes n + 2 bytes: the name at 45 with capacity 50 ends at 97,
  // where the next one starts, and the one at 149 with capacity 8 ends at 159.
  image.put_short_string(p + 45, 50, "Bulkhead 7").put_short_string(p + 97, 50, "Aft peak bulkhead");
  image.put_short_string(p + 149, 8, "BH7");
  image.put(p + 159, std::int32_t{21}).put(p + 163, std::int32_t{22});
  image.put(p + 167, 1.25F).put(p + 171, 2.5F).put(p + 175, 3.75F);
  image.put(p + 179, 1.0).put(p + 187, 0.0).put(p + 195, 0.0).put(p + 203, 1.0);
  put_position(image, p + 211, -12.5, -1);
  image.put(p + 549, std::uint8_t{3});
  image.put(p + 550, 0.1F).put(p + 554, 0.2F).put(p + 558, 0.3F).put(p + 562, 0.9F);
  image.put(p + 566, std::int32_t{3}).put(p + 646, std::int32_t{1});
  image.put(p + 770, std::int32_t{17}).put(p + 774, std::uint8_t{1}).put(p + 776, std::uint8_t{1});
  image.put(p + 777, std::int32_t{31}).put(p + 793, 4.5);
  image.put(p + 809, std::int32_t{1}).put(p + 813, std::int32_t{2});
  // Both vertices begin with 7, the number written at the start of the plane. The second lies 18
  // bytes after the first.
  image.put(vertex_at, std::int32_t{7}).put(vertex_at + 4, std::int32_t{8});
  image.put(vertex_at + 8, std::uint8_t{2}).put(vertex_at + 9, std::uint8_t{1});
  image.put(vertex_at + 18, std::int32_t{7}).put(vertex_at + 22, std::int32_t{9});
  image.put(vertex_at + 26, std::uint8_t{0}).put(vertex_at + 27, std::uint8_t{3});
}

// The largest record. Its three sounding pipes start at 181 and take 5044 bytes each, so they end
// at 15313; the special points start at 15325.
inline void put_compartment(byte_image& image) {
  const std::size_t c = compartment_at;
  put_guid(image, c, 0x22220042);
  image.put(c + 16, compartment_ID);
  put_time(image, c + 20, june_2023 + 4 * second);
  put_time(image, c + 28, june_2023 + 5 * second);
  put_time(image, c + 36, june_2023 + 6 * second);
  image.put(c + 44, std::int32_t{44}).put(c + 48, std::int32_t{48});
  image.put_short_string(c + 52, 50, "Fore peak").put_short_string(c + 104, 50, "FP tank");
  image.put_short_string(c + 156, 8, "FP");
  image.put(c + 166, std::uint8_t{1}).put(c + 167, std::uint8_t{2});
  image.put(c + 168, std::uint8_t{1}).put(c + 169, 1.025).put(c + 177, std::int32_t{5});
  // Sounding pipe 1: letter A, in use; its two points.
  image.put_short_string(c + 181, 50, "Sounding FP").put(c + 233, std::int32_t{1 + 128});
  put_guid(image, c + 237, 0x33330001);
  // The 2 is the number of points of the pipe, which begin at 265.
  image.put(c + 253, 0.75).put(c + 261, std::int32_t{2});
  put_position(image, c + 265, 3.5, 0);
  // The z of the second point: one whole point of 99 bytes is skipped, then x and y at 33 each,
  // which gives offset 430.
  put_position(image, c + 265 + 99 + 66, 9.0, -3);
  // Pipe 2: letter B, not in use.
  image.put(c + 181 + 5044 + 52, std::int32_t{2});
  // Pipe 3 likewise has its letter, C, without the 128 that marks a pipe in use.
  image.put(c + 181 + 2 * 5044 + 52, std::int32_t{3});
  image.put(c + 15313, std::int32_t{1}).put(c + 15317, std::int32_t{17}).put(c + 15321, std::int32_t{18});
  // Special point 1, a pressure gauge with letter C; the others unused without a letter.
  image.put_short_string(c + 15325, 50, "Air pipe").put(c + 15325 + 52, std::int32_t{3 + 128});
  image.put(c + 15325 + 56, std::uint8_t{5});
  // The y of the special point, whose x would be at 66 from its start.
  put_position(image, c + 15325 + 66 + 33, 4.0, 0);
  image.put(c + 23765, std::int32_t{3}).put(c + 23845, std::int32_t{1});
  image.put(c + 23969, std::uint8_t{1}).put(c + 23970, 0.5);
  image.put(c + 23996, std::uint8_t{4}).put(c + 23997, std::uint8_t{1}).put(c + 24005, std::uint8_t{1});
  image.put(c + 24006, std::uint8_t{2}).put(c + 24007, 11.0).put(c + 24039, 15.0);
  image.put(c + 24047, -10.0).put(c + 24055, -165.0).put(c + 24071, std::uint8_t{1});
  image.put(c + 24072, 1.5).put(c + 24112, 6.5);
  image.put(c + 24120, std::uint8_t{1}).put(c + 24127, std::uint8_t{1});
  image.put(c + 24128, std::int32_t{28}).put(c + 24144, 29.5);
  image.put(c + 24160, std::int32_t{1}).put(c + 24164, std::int32_t{2});
}

// `i` counts from 1: the first record is at 25288 and the second at 25390. An `i` of 0 would write
// into the end of the compartment. `shape` is the number of the shape that belongs to it, also
// from 1.
inline void put_subcompartment(byte_image& image, int i, std::int32_t shape) {
  const std::size_t s = subcompartment_at + 102 * static_cast<std::size_t>(i - 1);
  put_guid(image, s, 0x44440000 + static_cast<std::uint32_t>(i));
  put_time(image, s + 16, june_2023 + (6 + static_cast<std::uint64_t>(i)) * second);
  // The one field whose sign differs between the two subcompartments.
  image.put(s + 24, i == 1 ? std::int32_t{1} : std::int32_t{-1});
  image.put(s + 28, 0.97).put(s + 36, 0.85).put(s + 44, std::int32_t{40 + i});
  image.put(s + 48, std::uint8_t{0}).put(s + 49, std::uint8_t{1});
  image.put(s + 62, std::uint8_t{1}).put(s + 63, std::uint8_t{1}).put(s + 65, std::uint8_t{1});
  image.put(s + 66, std::int32_t{60 + i}).put(s + 82, 7.5);
  image.put(s + 98, shape);
}

/// A box frustum from x = `aft` to `forward`: each of the four pairs has its y and z from the principal planes.
inline void put_shape(byte_image& image, int i, double aft, double forward) {
  // `i` counts from 1 here too, so shape 2 starts at 25492 + 2985 = 28477.
  const std::size_t s = shape_at + 2985 * static_cast<std::size_t>(i - 1);
  put_guid(image, s, 0x55550000 + static_cast<std::uint32_t>(i));
  put_time(image, s + 16, june_2023 + (10 + static_cast<std::uint64_t>(i)) * second);
  image.put_short_string(s + 28, 50, i == 1 ? "Subcomp #1" : "Subcomp #2");
  image.put(s + 80, std::uint8_t{1});
  image.put(s + 81, -10.0).put(s + 89, -165.0);
  image.put(s + 106, std::uint8_t{0}).put(s + 107, std::uint8_t{0}).put(s + 108, std::int32_t{4});
  // Read together, the two arrays go round a rectangle of 5 by 4: (0, 0), (5, 0), (5, 4), (0, 4).
  // Both ends of a pair share y and z, so each pair is an edge along x.
  const double y[] = {0, 5, 5, 0};
  const double z[] = {0, 0, 4, 4};
  for (int pair = 0; pair < 4; ++pair) {
    // A pair is two points of 99 bytes. For the third pair of shape 2, the forward point is at s +
    // 112 + 396 + 99 = s + 607 and holds x 4, y 5, z 4.
    const std::size_t at = s + 112 + 198 * static_cast<std::size_t>(pair);
    for (int end = 0; end < 2; ++end) {
      const std::size_t point = at + 99 * static_cast<std::size_t>(end);
      put_position(image, point, end == 0 ? aft : forward, -1);
      put_position(image, point + 33, y[pair], -2);
      put_position(image, point + 66, z[pair], -3);
    }
  }
  image.put_short_string(s + 2488, 260, "");
  image.put(s + 2948, std::uint8_t{1}).put(s + 2951, std::uint8_t{1}).put(s + 2952, std::uint8_t{1});
  image.put(s + 2953, std::int32_t{70 + i}).put(s + 2969, 8.25);
}

// The 4 at the end of the identifier is also the number written at 399.
inline void put_reference_plane(byte_image& image) {
  const std::size_t r = reference_plane_at;
  put_guid(image, r, 0x66660004);
  put_time(image, r + 16, june_2023 + 20 * second);
  put_time(image, r + 24, june_2023 + 21 * second);
  put_time(image, r + 32, june_2023 + 22 * second);
  image.put_short_string(r + 40, 8, "TT").put_short_string(r + 50, 50, "Tank top");
  image.put(r + 399, std::int32_t{4});
  image.put(r + 403, 0.0).put(r + 411, 0.0).put(r + 419, 1.0).put(r + 427, 1.0);
  // Measured from reference 0, unlike the plane's own position, which is measured from -1.
  put_position(image, r + 435, -1.2, 0);
  image.put(r + 476, std::uint8_t{2}).put(r + 477, std::uint8_t{1}).put(r + 480, std::int32_t{11});
  image.put(r + 486, std::uint8_t{1}).put(r + 487, std::uint8_t{1}).put(r + 488, std::int32_t{12}).put(r + 504, 13.5);
}

// The two strings take 62 and 17 bytes, so the numbers start at 79. What follows the last value
// set, up to 173, stays unset.
inline void put_constraint(byte_image& image) {
  const std::size_t k = constraint_at;
  image.put_short_string(k, 60, "Largest volume").put_short_string(k + 62, 15, "LV");
  image.put(k + 79, std::int32_t{3}).put(k + 83, std::int32_t{4}).put(k + 87, std::int32_t{2});
  image.put(k + 91, 10.0).put(k + 99, 250.0).put(k + 107, 1.5).put(k + 115, std::uint8_t{1});
  image.put(k + 116, std::uint8_t{1}).put(k + 117, std::int32_t{6}).put(k + 141, 0.25);
}

inline void put_tank_table(byte_image& image) {
  const std::size_t t = tank_table_at;
  put_time(image, t, june_2023 + 30 * second);
  // The number of lines; it must agree with the loop below and with the two lines counted in the
  // file's size.
  image.put(t + 8, std::int32_t{2});
  image.put(t + 12, 0.5F).put(t + 16, 0.0F).put(t + 20, 0.1F).put(t + 24, -2.0F).put(t + 28, 3.0F);
  image.put(t + 32, compartment_ID).put(t + 36, std::uint8_t{1}).put(t + 37, std::uint8_t{1});
  image.put(t + 38, std::int32_t{6}).put(t + 42, std::int32_t{7}).put(t + 46, 8.5).put(t + 54, 9.5);
  // Each cell holds ten times its line plus its column, so the lines read 0 to 6 and 10 to 16 and
  // a misplaced cell shows where it came from. Seven values fill 28 of a line's 29 bytes; the last
  // is left unset.
  for (int line = 0; line < 2; ++line)
    for (int column = 0; column < 7; ++column)
      image.put(t + 62 + 29 * static_cast<std::size_t>(line) + 4 * static_cast<std::size_t>(column),
                static_cast<float>(10 * line + column));
}

// Every call builds a new image, so a test can alter its copy without touching another's.
inline byte_image layout_file() {
  byte_image image(file_size);
  put_header(image);
  put_plane(image);
  put_compartment(image);
  put_subcompartment(image, 1, 1);
  put_subcompartment(image, 2, 2);
  put_shape(image, 1, 0, 10);
  // Shape 2 runs from x = 2 to 4 with the same section as shape 1, so it lies wholly within the 0
  // to 10 of shape 1.
  put_shape(image, 2, 2, 4);
  put_reference_plane(image);
  put_constraint(image);
  // Capacity 8192 and the two bytes more of a short string make the 8194 of the text block.
  image.put_short_string(text_at, 8192, "Project notes\r\nsecond line");
  put_tank_table(image);
  return image;
}

}  // namespace sombrelk::layout_fixture
