#pragma once

// Records laid out by offset, and a ship for them to refer to.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <ranges>
#include <string>
#include <vector>

#include "compat/program/file_time.hpp"
#include "stability/damage/compartment_directory.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {

/// Enough for any two flags of a record to differ in one of them.
inline constexpr int noise_rounds = 24;

/// A record in which every number has a value of its own, and half of the flags are set. No real is NaN.
inline byte_image noise(std::size_t size, int round, int highest_byte = 126) {
  std::mt19937 draw(round * 100'000 + size);
  byte_image image(size);
  for (std::size_t offset = 0; offset < size; ++offset)
    if (draw() % 2) image.put<std::uint8_t>(offset, 1 + draw() % highest_byte);
  return image;
}

/// Expects that the fields, one behind the other, are what the image holds from `offset` on. Gives the offset behind.
template <class Field, class... Others>
std::size_t expect_at(const byte_image& image, std::size_t offset, const Field& field, const Others&... others) {
  if constexpr (sizeof...(others) > 0) {
    return expect_at(image, expect_at(image, offset, field), others...);
  } else if constexpr (std::ranges::range<Field>) {
    for (const auto& element : field) offset = expect_at(image, offset, element);
    return offset;
  } else if constexpr (std::is_same_v<Field, GUID_type>) {
    return expect_at(image, offset, field.data1, field.data2, field.data3, field.data4);
  } else if constexpr (std::is_same_v<Field, FILETIME>) {
    return expect_at(image, offset, field.ticks());
  } else if constexpr (requires { field.time; }) {
    return expect_at(image, offset, field.time, field.value);
  } else if constexpr (requires { field.value; }) {
    return expect_at(image, offset, field.value);
  } else if constexpr (std::is_same_v<Field, bool>) {
    EXPECT_EQ(field, image.bytes().at(offset) != 0) << "at " << offset;
    return offset + 1;
  } else {
    EXPECT_EQ(field, number_at<Field>(image.bytes(), offset)) << "at " << offset;
    return offset + sizeof field;
  }
}

inline GUID_type GUID_of(std::int32_t ID, std::int32_t subcompartment = 0) {
  return {static_cast<std::uint32_t>(ID), static_cast<std::uint16_t>(subcompartment), 0xC0};
}

/// Compartments 1 to 9, with two subcompartments each.
class nine_compartments : public compartment_directory {
 public:
  std::optional<GUID_type> compartment_GUID(std::int32_t ID) const override {
    return ID >= 1 && ID <= 9 ? std::optional(GUID_of(ID)) : std::nullopt;
  }
  std::optional<std::int32_t> compartment_ID(const GUID_type& GUID) const override {
    return GUID.data2 == 0 ? std::optional<std::int32_t>(GUID.data1) : std::nullopt;
  }
  std::optional<GUID_type> subcompartment_GUID(std::int32_t ID, std::int32_t number) const override {
    return compartment_GUID(ID) && number <= 2 ? std::optional(GUID_of(ID, number)) : std::nullopt;
  }
  std::optional<std::int32_t> owner_ID(const GUID_type& GUID) const override {
    return GUID.data2 != 0 ? std::optional<std::int32_t>(GUID.data1) : std::nullopt;
  }
};

struct damage_project : testing::Test {
  temporary_folder folder;
  std::string ship = folder / "ship";
  scoped_project project{ship};
  scripted_user user;
  nine_compartments directory;
};

struct oldest_atom {
  std::uint16_t ID = 0;
  std::string percentages;
  bool side_flag = false;
  std::uint16_t connected_ID = 0;  ///< 0 for no connection
  float breadth = 0;
};

/// A ".tss" record of the oldest layout, with as many stages as the first atom has percentages. The critical point of
/// an atom lies at ten times its ID in length, and at its ID in height.
inline byte_image oldest_stages(std::uint8_t kind, const std::vector<oldest_atom>& atoms) {
  byte_image image(1769);
  image.put<std::int16_t>(0, atoms.size()).put<std::int16_t>(2, atoms[0].percentages.size()).put(4, kind);
  for (std::size_t at = 19; const auto& atom : atoms) {
    image.put(at, atom.ID).put(at + 2, atom.connected_ID).put(at + 4, atom.connected_ID != 0);
    image.put(at + 6, atom.side_flag).put(at + 7, atom.ID * 10.0F).put(at + 11, atom.breadth);
    image.put<float>(at + 15, atom.ID).put(at + 19, 0.25F).put_bytes(at + 23, atom.percentages);
    at += 35;
  }
  return image;
}

}  // namespace sombrelk
