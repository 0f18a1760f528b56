#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace sombrelk {

/// An n × n matrix; rows and columns count from 0.
class square_matrix {
 public:
  /// All zeros.
  explicit square_matrix(std::size_t size) : size_(size), elements_(size * size) {}
  square_matrix(std::initializer_list<std::initializer_list<double>> rows);

  std::size_t size() const { return size_; }
  std::span<double> row(std::size_t index) { return {&elements_[position(index, 0)], size_}; }
  std::span<const double> row(std::size_t index) const { return {&elements_[position(index, 0)], size_}; }
  double& operator()(std::size_t row, std::size_t column) { return elements_[position(row, column)]; }
  double operator()(std::size_t row, std::size_t column) const { return elements_[position(row, column)]; }

 private:
  std::size_t position(std::size_t row, std::size_t column) const;

  std::size_t size_;
  std::vector<double> elements_;
};

struct lu_factors {
  square_matrix matrix;             ///< L below the diagonal, U on and above it
  std::vector<std::size_t> pivots;  ///< step i exchanged row i with row pivots[i]
  bool singular = false;            ///< a row or a pivot was below 1e-30 or not a number: solutions mean nothing
};

/// LU decomposition with scaled partial pivoting. A pivot below 1e-30 is replaced by 1e-30.
lu_factors lu_decompose(square_matrix matrix);

/// The x for which the decomposed matrix times x is `right_hand_side`.
std::vector<double> lu_back_substitute(const lu_factors& factors, std::vector<double> right_hand_side);

}  // namespace sombrelk
