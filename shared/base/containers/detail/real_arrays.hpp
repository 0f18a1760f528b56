#pragma once

#include <cstdint>
#include <span>

#include "compat/values/arrays.hpp"

// Work arrays indexed from 1. Every element starts as NaN, which stands for "not yet computed". The memory that the
// caller provides must be large enough, and must outlive the array.

namespace sombrelk {

struct float_pair {
  float first = undefined_float;
  float second = undefined_float;
};

inline Array<double> vector_over_buffer(std::span<double> memory, int32_t n) { return {memory, {1, n}}; }

/// Stored row by row.
inline Array<double> square_matrix_over_buffer(std::span<double> memory, int32_t n) { return {memory, {1, n}, {1, n}}; }
inline Array<double> new_square_matrix(int32_t n) { return Array<double>(index_range{1, n}, index_range{1, n}); }

inline Array<float_pair> float_pair_vector_over_buffer(std::span<float_pair> memory, int32_t n) {
  return {memory, {1, n}};
}

}  // namespace sombrelk
