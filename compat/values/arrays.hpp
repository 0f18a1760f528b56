#pragma once

// Arrays with declared bounds. Every index is checked, and a wrong one is a program error.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>

#include "compat/errors.hpp"
#include "compat/values/initial.hpp"

namespace sombrelk {

/// Elements `Lo` to `Hi`, held in place and stored one after another. They start at their `initial_value`.
/// Two more bounds make it a matrix, held row after row and indexed as `a(row, column)`.
template <class T, std::int32_t Lo, std::int32_t Hi, std::int32_t... ColumnBounds>
class StaticArray {
  static_assert(Lo <= Hi && (sizeof...(ColumnBounds) == 0 || sizeof...(ColumnBounds) == 2));
  static constexpr bool is_matrix = sizeof...(ColumnBounds) == 2;
  static constexpr std::array<std::int32_t, 2> column_bounds{ColumnBounds...};
  static constexpr std::size_t rows = Hi - Lo + 1;
  static constexpr std::size_t columns = column_bounds[1] - column_bounds[0] + 1;

 public:
  using value_type = T;
  static constexpr std::int32_t lo = Lo;
  static constexpr std::int32_t hi = Hi;

  constexpr StaticArray() {
    if constexpr (std::is_arithmetic_v<T>) fill(initial_value<T>());
  }

  /// Takes all the elements, in storage order.
  constexpr StaticArray(std::initializer_list<T> elements) {
    require(elements.size() == size());
    std::copy(elements.begin(), elements.end(), begin());
  }

  /// An array whose elements all hold `value`.
  static constexpr StaticArray filled(const T& value) {
    StaticArray array;
    array.fill(value);
    return array;
  }

  constexpr T& operator[](std::int64_t index) { return elements_[offset(index)]; }
  constexpr const T& operator[](std::int64_t index) const { return elements_[offset(index)]; }
  constexpr T& operator()(std::int64_t row, std::int64_t column) { return elements_[offset(row, column)]; }
  constexpr const T& operator()(std::int64_t row, std::int64_t column) const { return elements_[offset(row, column)]; }

  /// The first `count` elements: those in use, where a record keeps a count beside the array.
  constexpr std::span<T> first(std::int64_t count) { return {begin(), checked_offset(count, size() + 1)}; }
  constexpr std::span<const T> first(std::int64_t count) const { return {begin(), checked_offset(count, size() + 1)}; }

  static constexpr std::size_t size() { return rows * columns; }
  constexpr T* begin() { return elements_; }
  constexpr T* end() { return elements_ + size(); }
  constexpr const T* begin() const { return elements_; }
  constexpr const T* end() const { return elements_ + size(); }

  constexpr void fill(const T& value) { std::fill(begin(), end(), value); }

  constexpr bool operator==(const StaticArray& other) const { return std::equal(begin(), end(), other.begin()); }

 private:
  static constexpr std::size_t offset(std::int64_t index) {
    static_assert(!is_matrix);
    return checked_offset(index - Lo, rows);
  }

  static constexpr std::size_t offset(std::int64_t row, std::int64_t column) {
    static_assert(is_matrix);
    const std::size_t within_row = checked_offset(column - column_bounds[0], columns);
    return checked_offset(row - Lo, rows) * columns + within_row;
  }

  T elements_[rows * columns]{};
};

/// A `StaticArray` that takes no storage until one of its elements may change: until then it reads as the array that
/// `Initial` returns, which all of them share. Any access that is not const gives the object its own copy first, so a
/// reader that only looks should look through a const reference. A copy holds storage only if the original does.
template <class Elements, const Elements& (*Initial)()>
class HeldOnUse {
 public:
  using value_type = typename Elements::value_type;
  using elements_type = Elements;
  static constexpr std::int32_t lo = Elements::lo;
  static constexpr std::int32_t hi = Elements::hi;

  HeldOnUse() = default;
  HeldOnUse(const HeldOnUse& other) : held_(other.held_ ? std::make_unique<Elements>(*other.held_) : nullptr) {}
  HeldOnUse(HeldOnUse&&) noexcept = default;
  HeldOnUse& operator=(const HeldOnUse& other) {
    if (this != &other) held_ = other.held_ ? std::make_unique<Elements>(*other.held_) : nullptr;
    return *this;
  }
  HeldOnUse& operator=(HeldOnUse&&) noexcept = default;

  static const Elements& initial() { return Initial(); }

  /// Whether it has storage of its own, which it keeps until `release`.
  bool is_held() const { return held_ != nullptr; }
  /// Back to the initial elements, without storage.
  void release() { held_.reset(); }

  const Elements& elements() const { return held_ ? *held_ : Initial(); }
  Elements& held() {
    if (!held_) held_ = std::make_unique<Elements>(Initial());
    return *held_;
  }

  const value_type& operator[](std::int64_t index) const { return elements()[index]; }
  value_type& operator[](std::int64_t index) { return held()[index]; }
  const value_type& operator()(std::int64_t row, std::int64_t column) const { return elements()(row, column); }
  value_type& operator()(std::int64_t row, std::int64_t column) { return held()(row, column); }

  static constexpr std::size_t size() { return Elements::size(); }
  friend bool operator==(const HeldOnUse& a, const HeldOnUse& b) { return a.elements() == b.elements(); }
  const value_type* begin() const { return elements().begin(); }
  const value_type* end() const { return elements().end(); }
  value_type* begin() { return held().begin(); }
  value_type* end() { return held().end(); }

 private:
  std::unique_ptr<Elements> held_;
};

/// The indices `lo` to `hi`; none when `hi` is below `lo`.
struct index_range {
  std::int32_t lo = 1;
  std::int32_t hi = 0;

  std::size_t extent() const { return hi < lo ? 0 : static_cast<std::size_t>(std::int64_t{hi} - lo + 1); }
  bool operator==(const index_range&) const = default;
};

/// A vector or matrix whose bounds are fixed when it is made. The elements start at their `initial_value`, in storage
/// of its own or in the caller's, which must outlive it. A copy always has its own.
template <class T>
class Array {
 public:
  Array() = default;

  explicit Array(index_range rows, index_range columns = {0, 0})
      : rows_(rows), columns_(columns), owned_(std::make_unique<T[]>(size())), data_(owned_.get()) {
    std::generate(begin(), end(), initial_value<T>);
  }

  Array(std::span<T> storage, index_range rows, index_range columns = {0, 0})
      : rows_(rows), columns_(columns), data_(storage.data()) {
    require(storage.size() >= size());
    std::generate(begin(), end(), initial_value<T>);
  }

  Array(const Array& other) : Array(other.rows_, other.columns_) { assign(other); }
  Array(Array&& other) noexcept { swap(other); }
  Array& operator=(Array other) noexcept {
    swap(other);
    return *this;
  }

  /// Copies the elements of an array with the same bounds into this one's storage.
  void assign(const Array& other) {
    require(rows_ == other.rows_ && columns_ == other.columns_);
    std::copy(other.begin(), other.end(), begin());
  }

  T& operator[](std::int64_t index) { return data_[offset(index, 0)]; }
  const T& operator[](std::int64_t index) const { return data_[offset(index, 0)]; }
  T& operator()(std::int64_t row, std::int64_t column) { return data_[offset(row, column)]; }
  const T& operator()(std::int64_t row, std::int64_t column) const { return data_[offset(row, column)]; }

  index_range rows() const { return rows_; }
  index_range columns() const { return columns_; }
  std::size_t size() const { return rows_.extent() * columns_.extent(); }
  T* begin() { return data_; }
  T* end() { return data_ + size(); }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size(); }

 private:
  std::size_t offset(std::int64_t row, std::int64_t column) const {
    require(rows_.lo <= row && row <= rows_.hi && columns_.lo <= column && column <= columns_.hi);
    return (row - rows_.lo) * columns_.extent() + (column - columns_.lo);
  }

  void swap(Array& other) noexcept {
    std::swap(rows_, other.rows_);
    std::swap(columns_, other.columns_);
    std::swap(owned_, other.owned_);
    std::swap(data_, other.data_);
  }

  index_range rows_;
  index_range columns_{0, 0};
  std::unique_ptr<T[]> owned_;
  T* data_ = nullptr;
};

}  // namespace sombrelk
