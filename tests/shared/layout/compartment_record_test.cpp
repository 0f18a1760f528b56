// A compartment's record in the layout file: every field comes back to the byte, whether its pipes and special points
// are still as a new compartment has them (and then take no memory of their own) or hold something in every element.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "layout/compartments/compartment.hpp"
#include "layout/files/detail/section_codec.hpp"

namespace sombrelk {
namespace {

std::string record_bytes(const CP_compartment_class& compartment) {
  ByteSink sink;
  encode_section_record(compartment, sink);
  return std::move(sink).contents();
}

void read_record(const std::string& bytes, CP_compartment_class& compartment) {
  ByteSlice slice(bytes);
  decode_section_record(compartment, slice);
  EXPECT_TRUE(slice.empty());
}

void fill_point(RV_point& point, int seed) {
  for (int axis = 0; axis < 3; ++axis) {
    point[axis].value = seed + 0.25 * axis;
    point[axis].reference = seed % 7 + axis;
    point[axis].kind = RV_oneindig_type::finite;
    point[axis].resolved = -seed - 0.5 * axis;
  }
}

/// Every pipe, every point of every pipe and every special point differs from what a new compartment has.
void fill_every_element(CP_compartment_class& compartment) {
  for (int slot = 1; slot <= number_of_pipe_slots; ++slot) {
    CP_soundingpipe_type& pipe = compartment.sounding_pipes[slot];
    pipe.name = "Pipe " + std::to_string(slot);
    pipe.letter_code = slot + letter_active_bit;
    pipe.GUID.data1 = 0x5100U + static_cast<std::uint32_t>(slot);
    pipe.real = slot * 1.5;
    pipe.number_of_points = maximum_pipe_points;
    for (int point = 1; point <= maximum_pipe_points; ++point) fill_point(pipe.points[point], 100 * slot + point);
    pipe.flag_1 = pipe.flag_2 = true;
    pipe.number_1 = -slot;
    pipe.number_2 = 2 * slot;
  }
  compartment.number_of_special_points = maximum_special_points;
  for (int k = 1; k <= maximum_special_points; ++k) {
    point_table_entry& entry = compartment.special_points[k];
    entry.name = "Point " + std::to_string(k);
    entry.letter_code = k % 10 + 1;
    entry.kind = static_cast<point_soort>(k % static_cast<int>(point_soort::last_point_type));
    entry.optional_real = {true, k * 0.125};
    fill_point(entry.coordinates, 1000 + k);
    entry.single = static_cast<float>(k) / 8;
    entry.first_GUID.data2 = static_cast<std::uint16_t>(k);
    entry.second_GUID.data3 = static_cast<std::uint16_t>(k + 1);
    entry.flag_1 = entry.flag_2 = true;
    entry.number_1 = k;
    entry.number_2 = -k;
  }
}

TEST(CompartmentRecord, ANewOneComesBackToTheByteAndTakesNoStorageForItsPipesAndPoints) {
  CP_compartment_class made;
  const std::string bytes = record_bytes(made);
  ASSERT_EQ(bytes.size(), binarySize<CP_compartment_class>);

  CP_compartment_class read;
  read_record(bytes, read);
  EXPECT_FALSE(read.sounding_pipes.is_held());
  EXPECT_FALSE(read.special_points.is_held());
  EXPECT_EQ(record_bytes(read), bytes);
  EXPECT_EQ(std::as_const(read).sounding_pipes[1].name, " 1");
  EXPECT_EQ(std::as_const(read).special_points[39].coordinates[2].kind, RV_oneindig_type::finite);

  // One that already holds its own elements keeps them, equal to the initial ones, as any field keeps its place.
  CP_compartment_class holding;
  holding.sounding_pipes.held();
  read_record(bytes, holding);
  EXPECT_TRUE(holding.sounding_pipes.is_held());
  EXPECT_EQ(record_bytes(holding), bytes);
}

TEST(CompartmentRecord, EveryPipeAndSpecialPointComesBackToTheByteAndChangesNoOtherCompartment) {
  CP_compartment_class full;
  fill_every_element(full);
  const std::string bytes = record_bytes(full);
  ASSERT_EQ(bytes.size(), binarySize<CP_compartment_class>);

  CP_compartment_class read;
  read_record(bytes, read);
  EXPECT_TRUE(read.sounding_pipes.is_held());
  EXPECT_TRUE(read.special_points.is_held());
  EXPECT_EQ(record_bytes(read), bytes);
  EXPECT_EQ(std::as_const(read).sounding_pipes[3].points[50][2].value, 350.5);
  EXPECT_EQ(std::as_const(read).special_points[40].name, "Point 40");

  // A copy holds its own elements: changing it leaves the original, and the elements that new compartments share.
  CP_compartment_class copy;
  copy.sounding_pipes = read.sounding_pipes;
  copy.special_points = read.special_points;
  copy.sounding_pipes[1].name = "Changed";
  copy.special_points[1].name = "Changed";
  EXPECT_EQ(std::as_const(read).sounding_pipes[1].name, "Pipe 1");
  EXPECT_EQ(std::as_const(read).special_points[1].name, "Point 1");
  CP_compartment_class fresh;
  EXPECT_EQ(std::as_const(fresh).sounding_pipes[1].name, " 1");
  EXPECT_EQ(std::as_const(fresh).special_points[1].name, "");

  // Released, the elements read as a new compartment's again.
  read.sounding_pipes.release();
  read.special_points.release();
  CP_compartment_class plain;
  EXPECT_EQ(encoded(std::as_const(read).sounding_pipes), encoded(std::as_const(plain).sounding_pipes));
  EXPECT_EQ(encoded(std::as_const(read).special_points), encoded(std::as_const(plain).special_points));
}

}  // namespace
}  // namespace sombrelk
