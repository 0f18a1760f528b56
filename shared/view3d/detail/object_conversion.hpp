#pragma once

// How the records of older files become render objects, and how objects are tied to the program's parameter sets.

#include <cstdint>
#include <span>

#include "view3d/detail/render_objects.hpp"
#include "view3d/records/detail/storage_records.hpp"
#include "view3d/records/detail/tri_v2_records.hpp"

namespace sombrelk {

/// Writes the display parameters of an older file over those that they have a counterpart in. The rest of `target`
/// stays as it is.
void convert_object_parameters(const openGL_V0_object_parameters_type& source, openGL_object_parameters_type& target);

/// Takes the settings of an object of an older file over. A negative number is a recoverable error.
void carry_object_settings(const openGL_V1_object_IO_type& source, openGL_object_type& object);

/// Takes the stored settings of an object of a current file over, if they ask for that.
void apply_object_settings(const openGL_object_IO_type& source, openGL_object_type& object);

/// A parameter set of the program: objects whose parameter number is `key` times 1000 plus something get `number`
/// times 1000 plus the same.
struct parameter_set_entry {
  std::int32_t key = 0;
  std::int32_t number = 0;
};

/// Gives object `index` (from 0) of `view` the number of the first parameter set that fits, and marks it as
/// renumbered. An object that no set fits stays as it is.
void renumber_object(openGL_instellingen_IO_type& view, std::size_t index, std::span<const parameter_set_entry> sets);

}  // namespace sombrelk
