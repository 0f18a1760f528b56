#pragma once

#include <cstddef>
#include <string_view>

namespace tessovex {

struct directory_census {
  size_t slots = 0;     ///< used or not
  size_t elements = 0;  ///< streams and storages, but for the root
};

/// Counts the directory of a compound file sector by sector, without following its tree. libgsf does follow the tree,
/// and says nothing when a lost link hides half of it. Throws `storage_error`.
directory_census count_directory(std::string_view image);

}  // namespace tessovex
