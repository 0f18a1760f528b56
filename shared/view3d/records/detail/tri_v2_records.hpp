#pragma once

// The object records of ".tri" files of version 2, which the 3-D view reads and nothing writes.

#include <cstdint>

#include "compat/records/stored.hpp"
#include "view3d/records/detail/storage_records.hpp"

namespace sombrelk {

/// The settings of an object in files of version 2.
struct openGL_V1_object_IO_type {
  ShortString<80> text;
  std::uint8_t shown = 1;
  std::uint8_t first_flag = 1;
  std::uint8_t second_flag = 0;
  std::int8_t number = 0;  ///< may not be negative
  STORED(text, shown, first_flag, second_flag, number)
};
static_assert(binarySize<openGL_V1_object_IO_type> == 86);

struct tri_V0_object_instellingen_type {
  std::int32_t facet_count = 0;
  openGL_V0_object_parameters_type parameters;
  openGL_V1_object_IO_type settings;
  STORED(facet_count, parameters, settings)
};
static_assert(binarySize<tri_V0_object_instellingen_type> == 131);

}  // namespace sombrelk
