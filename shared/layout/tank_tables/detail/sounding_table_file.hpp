#pragma once

// The sounding tables file "sounding.dat": tables one after another, each a line with its number of rows and then one
// line per row with an abscissa and an ordinate. Nothing names a table; table k is found by counting.

#include <cstdint>

namespace sombrelk {

inline constexpr const char* sounding_table_file_name = "sounding.dat";

/// The ordinate of table `table_number` (from 1; 0 reads the first too) at `x`, interpolated linearly in the first
/// pair of rows that encloses `x`, rows rising or falling; the last row read when none does. The file is read anew on
/// every call. A missing file gives an error message and 1.0.
float read_sounding_table_file(std::int32_t table_number, float x);

}  // namespace sombrelk
