#pragma once

// The data of a container ship, in its ".contdata" file: displacements by draught, and its superstructures.

#include <array>
#include <cstdint>
#include <optional>

#include "base/files/file_header.hpp"
#include "geom/spline.hpp"

namespace sombrelk {

inline constexpr std::int32_t contdata_version = 1;

struct draught_displacement_type {
  double draught = 0;
  double displacement = 0;
  STORED(draught, displacement)
};

struct contdata_item_type {
  ShortString<80> naam;
  float aft_boundary = 0;
  float forward_boundary = 0;
  std::array<float, 2> spare_reals{};
  std::array<std::int32_t, 10> spare_integers{};
  STORED(naam, aft_boundary, forward_boundary, spare_reals, spare_integers)
};
static_assert(binarySize<contdata_item_type> == 138);

struct contdata_type {
  std::int32_t signature = file_signature;
  std::int32_t versienr = contdata_version;
  bool is_used = false;  ///< the table of draughts applies
  StaticArray<draught_displacement_type, 1, spline2D_max_points> draught_displacement;
  StaticArray<contdata_item_type, 1, 200> other_items;  ///< only kept, like their count
  StaticArray<contdata_item_type, 1, 200> superstructures;
  std::int32_t draught_displacement_count = 0;
  std::int32_t other_item_count = 0;
  std::int32_t superstructure_count = 0;
  std::array<std::int32_t, 1000> reserved_integers{};
  StoredLink spline_link;
  std::array<std::uint8_t, 1995> reserved_bytes{};
  STORED(signature, versienr, is_used, draught_displacement, other_items, superstructures, draught_displacement_count,
         other_item_count, superstructure_count, reserved_integers, spline_link, reserved_bytes)

  /// The table as a curve whose parameter is the draught, once it has been prepared.
  std::optional<spline2D_type> draught_displacement_spline;
};
static_assert(binarySize<contdata_type> == 65060);

/// The data of the current ship.
contdata_type& ship_contdata();

enum class contdata_reading {
  /// The table is switched off, but in the programs in which it is edited.
  unchecked,
  /// `check_and_prepare_contdata` follows.
  checked,
};

/// Reads the current project's file, if it has one. One of a later version ends the program; one that is damaged or
/// cannot be read is a recoverable error and changes nothing.
void read_contdata_file(contdata_reading how);

/// A failure is a recoverable error and leaves the old file.
void write_contdata_file();

/// When the table is in use: checks the main data, shows the findings and ends the program if there are any, and
/// otherwise makes the curve of the table.
void check_and_prepare_contdata();

}  // namespace sombrelk
