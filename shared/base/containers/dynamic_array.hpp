#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers/heap_sort.hpp"
#include "compat/errors.hpp"
#include "compat/files/file_stream.hpp"
#include "compat/records/bytes.hpp"

namespace sombrelk {

enum class visit_order { forwards, backwards };

/// A growing list under a window of indices, which starts empty at 1..0 and may reach below 0. An index inside the
/// window that was never written reads as `T{}`. `T` is a value or any kind of pointer.
///
/// As a field of a stored record the list is only its 12-byte header: the owner stores the elements, and puts them
/// back after reading. (For a list that needs neither the window nor the header, `std::vector` is the plainer choice.)
template <class T>
class dynamic_array {
 public:
  /// Indices may come from files: storing further from 0 than this is a recoverable error, not a vast allocation.
  static constexpr int32_t index_limit = 1 << 24;

  int32_t lowest_index() const { return lowest_; }
  int32_t highest_index() const { return highest_; }
  bool is_empty() const { return lowest_ > highest_; }
  bool covers(int64_t index) const { return lowest_ <= index && index <= highest_; }

  /// An index outside the window is a program error.
  const T& get(int32_t index) const {
    check(index);
    static const T never_written{};
    return has_slot(index) ? store_[index + offset_] : never_written;
  }
  const T& operator[](int32_t index) const { return get(index); }
  T& operator[](int32_t index) {
    check(index);
    return slot(index);
  }

  /// Widens the window to include `index`.
  void put(int32_t index, T element) {
    slot(index) = std::move(element);
    lowest_ = std::min(lowest_, index);
    highest_ = std::max(highest_, index);
  }

  void append(T element) {
    slot(int64_t{highest_} + 1) = std::move(element);
    ++highest_;
  }

  /// The elements above `index` move down by one.
  void remove(int32_t index) {
    require(covers(index));
    slot(index);
    slot(highest_);
    store_.erase(store_.begin() + (index + offset_));
    --highest_;
  }

  void clear() { *this = {}; }

  /// The elements in the window, from the lowest index on. None in a list of which only the header was read.
  auto begin() { return store_.begin() + nearest_slot(lowest_); }
  auto end() { return is_empty() ? begin() : store_.begin() + nearest_slot(int64_t{highest_} + 1); }
  auto begin() const { return store_.begin() + nearest_slot(lowest_); }
  auto end() const { return is_empty() ? begin() : store_.begin() + nearest_slot(int64_t{highest_} + 1); }

  /// The first `count` elements: those in use, where a record keeps a count beside the list.
  std::span<T> first(int64_t count) { return {begin(), checked_count(count)}; }
  std::span<const T> first(int64_t count) const { return {begin(), checked_count(count)}; }

  /// Calls `visit(element, index)` for every element that is not a null pointer. The range is taken at the start.
  template <class Visitor>
  void for_each(visit_order order, Visitor visit) {
    const int64_t first = nearest_slot(lowest_) - offset_;
    const int64_t count = end() - begin();
    for (int64_t step = 0; step < count; ++step) {
      const int64_t index = order == visit_order::forwards ? first + step : first + count - 1 - step;
      if (!is_null(slot(index))) visit(slot(index), static_cast<int32_t>(index));
    }
  }

  /// Hands the elements to `dispose`, from the highest index down, and clears the list.
  template <class Disposer>
  void dispose_elements(Disposer dispose) {
    for_each(visit_order::backwards, [&](T& element, int32_t) { dispose(std::exchange(element, T{})); });
    clear();
  }

  /// Sorts the elements from index 1 on; `before(a, b)` says whether a comes first. Not stable.
  template <class Before>
  void heap_sort(Before before) {
    if (highest_ < 2) return;
    slot(highest_);
    sombrelk::heap_sort(std::span(&slot(1), highest_), before);
  }

  /// The header: a zero, the lowest index and the highest.
  static constexpr size_t stored_size = 12;
  static constexpr bool elements_follow = true;

  void encode(ByteSink& sink) const {
    for (const int32_t word : {0, lowest_, highest_}) sink.append_number(word);
  }

  /// Leaves the stored window without elements.
  void decode(ByteSlice& bytes) {
    ByteSlice header(bytes.take(stored_size).substr(sizeof(int32_t)));
    clear();
    lowest_ = header.take_number<int32_t>();
    highest_ = header.take_number<int32_t>();
  }

  void save(file_stream& file) const {
    ByteSink header;
    encode(header);
    file.write(header.contents());
  }

  /// What the file lacks of the header reads as zeros.
  void load(file_stream& file) {
    std::string header = file.read(stored_size);
    header.resize(stored_size);
    ByteSlice bytes(header);
    decode(bytes);
  }

 private:
  static bool is_null(const T& element) {
    if constexpr (requires { *element; })
      return !element;
    else
      return false;
  }

  void check(int32_t index) const {
    require(index >= lowest_, "DA underflow.");
    require(index <= highest_, "DA overflow.");
  }

  size_t checked_count(int64_t count) const {
    require(count >= 0, "DA underflow.");
    require(count <= end() - begin(), "DA overflow.");
    return static_cast<size_t>(count);
  }

  bool has_slot(int64_t index) const { return static_cast<size_t>(index + offset_) < store_.size(); }
  int64_t nearest_slot(int64_t index) const { return std::clamp<int64_t>(index + offset_, 0, std::ssize(store_)); }

  /// The slot of `index`, made if need be.
  T& slot(int64_t index) {
    if (!has_slot(index)) [[unlikely]]
      ensure_index(index);
    return store_[index + offset_];
  }

  void ensure_index(int64_t index) {
    if (index < -index_limit || index > index_limit)
      throw recoverable_error("List index " + std::to_string(index) + " is out of range");
    if (index + offset_ >= 0) return store_.resize(index + offset_ + 1);
    const int64_t extra = -2 * index - offset_;  // doubling keeps a long walk downwards cheap
    store_.resize(store_.size() + extra);
    std::rotate(store_.begin(), store_.end() - extra, store_.end());
    offset_ += extra;
  }

  std::vector<T> store_;
  int64_t offset_ = 0;  ///< the slot of index 0
  int32_t lowest_ = 1;
  int32_t highest_ = 0;
};

}  // namespace sombrelk
