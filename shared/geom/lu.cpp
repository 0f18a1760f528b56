/*
 * Solves square systems of linear equations in two stages. Decomposition overwrites its copy of
 * the matrix with both triangular factors and records the row exchanges; substitution replays
 * those exchanges on a right-hand side and solves the two triangles in turn. One decomposition can
 * therefore serve several right-hand sides, but its singular flag must be checked by the caller,
 * since substitution does not look at it.
 */
#include "geom/lu.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

/// Absolute, not relative: the equations of a pipe network with closed pipes span twenty orders of magnitude.
constexpr double least_pivot = 1e-30;

double largest_magnitude(std::span<const double> row) {
  double largest = 0;
  for (const double element : row) largest = std::max(largest, std::abs(element));
  return largest;
}

/// The row, from the diagonal down, whose element in this column is the largest for the size of that row.
std::size_t pivot_row(const square_matrix& matrix, std::span<const double> row_sizes, std::size_t column) {
  // Dividing by the row's size keeps a row from winning by its scale: for rows (1, 1000) and (1,
  // 1) the merits are 0.001 and 1, so the second is chosen.
  const auto merit = [&](std::size_t row) { return std::abs(matrix(row, column)) / row_sizes[row]; };
  std::size_t best = column;
  for (std::size_t row = column + 1; row < matrix.size(); ++row) {
    if (merit(row) > merit(best)) best = row;
  }
  return best;
}

void eliminate_below(square_matrix& matrix, std::size_t column) {
  const std::span<const double> pivot = matrix.row(column);
  for (std::size_t i = column + 1; i < matrix.size(); ++i) {
    const std::span<double> row = matrix.row(i);
    // The factor stays in the place of the element it eliminates, which is how L comes to be
    // stored below the diagonal.
    const double factor = row[column] /= pivot[column];
    if (factor == 0) continue;
    for (std::size_t j = column + 1; j < row.size(); ++j) row[j] -= factor * pivot[j];
  }
}

}  // namespace

square_matrix::square_matrix(std::initializer_list<std::initializer_list<double>> rows) : size_(rows.size()) {
  for (const auto& values : rows) {
    require(values.size() == size_, "the matrix is not square");
    elements_.insert(elements_.end(), values);
  }
}

std::size_t square_matrix::position(std::size_t row, std::size_t column) const {
  require(row < size_ && column < size_, "matrix index out of range");
  return row * size_ + column;
}

lu_factors lu_decompose(square_matrix matrix) {
  const std::size_t size = matrix.size();
  bool singular = false;

  std::vector<double> row_sizes(size);
  for (std::size_t i = 0; i < size; ++i) {
    const double largest = largest_magnitude(matrix.row(i));
    singular = singular || largest < least_pivot;
    // The lower bound keeps pivot_row from dividing by zero for a row of zeros.
    row_sizes[i] = std::max(largest, least_pivot);
  }

  std::vector<std::size_t> pivots(size);
  for (std::size_t i = 0; i < size; ++i) {
    pivots[i] = pivot_row(matrix, row_sizes, i);
    if (pivots[i] != i) {
      // Whole rows change places, including the factors already stored on the left, so L stays in
      // step with the final row order.
      std::ranges::swap_ranges(matrix.row(i), matrix.row(pivots[i]));
      std::swap(row_sizes[i], row_sizes[pivots[i]]);
    }
    // Negated so that a NaN pivot is replaced and flagged as well.
    if (!(std::abs(matrix(i, i)) >= least_pivot)) {
      matrix(i, i) = least_pivot;
      singular = true;
    }
    eliminate_below(matrix, i);
  }
  return {std::move(matrix), std::move(pivots), singular};
}

std::vector<double> lu_back_substitute(const lu_factors& factors, std::vector<double> right_hand_side) {
  const std::size_t size = factors.matrix.size();
  require(right_hand_side.size() == size, "the right-hand side does not fit the matrix");
  std::vector<double> x = std::move(right_hand_side);
  for (std::size_t i = 0; i < size; ++i) {
    // pivots[i] is never less than i, so the exchange touches only entries that no earlier step
    // has reduced.
    std::swap(x[i], x[factors.pivots[i]]);
    const std::span<const double> row = factors.matrix.row(i);
    for (std::size_t j = 0; j < i; ++j) x[i] -= row[j] * x[j];
  }
  // Solves U from the last row up, as each unknown needs those after it.
  for (std::size_t i = size; i-- > 0;) {
    const std::span<const double> row = factors.matrix.row(i);
    for (std::size_t j = i + 1; j < size; ++j) x[i] -= row[j] * x[j];
    x[i] /= row[i];
  }
  return x;
}

}  // namespace sombrelk
