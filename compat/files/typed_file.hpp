#pragma once

#include <cstdint>
#include <utility>

#include "compat/files/binding.hpp"
#include "compat/files/elements.hpp"

namespace sombrelk {

/// A file of packed `T`s, back to back without a header, seen through a window of one element.
///
///     while (!file.eof()) {
///       use(file.buffer());
///       file.get();
///     }
template <class T>
class Bindable final : public file_variable {
 public:
  Bindable() : file_variable(binarySize<T>) {}

  bool eof() {
    require(isOpen());
    perform_gets();
    return !buffer_valid_ && stream_.at_end();
  }

  /// The element in the window. When the file is not open for input nothing is read: fill it in for `put`.
  T& buffer() {
    require(isOpen());
    if (binding_.forReading) {
      perform_gets();
      fill_buffer();
    }
    return buffer_;
  }

  /// Moves the window on. Nothing is read until somebody looks.
  void get() { ++pending_gets_; }

  void read(T& element) {
    perform_gets();
    if (std::exchange(buffer_valid_, false))
      element = buffer_;
    else
      readElement(stream_, element);
  }

  void write(const T& element) {
    writeElement(stream_, element);
    forget_read_ahead();
  }

  /// Writes the element in the window, and flushes.
  void put() {
    write(buffer_);
    stream_.flush();
  }

  /// Goes to element `index`, counted from 0.
  void seek(std::int32_t index) {
    forget_read_ahead();
    stream_.seek(index * static_cast<std::int64_t>(binarySize<T>));
  }

  void close() { stream_.close(); }

 private:
  void forget_read_ahead() override {
    buffer_valid_ = false;
    pending_gets_ = 0;
  }

  void fill_buffer() {
    if (!buffer_valid_) readElement(stream_, buffer_);
    buffer_valid_ = true;
  }

  void perform_gets() {
    for (; pending_gets_ > 0; --pending_gets_) {
      fill_buffer();
      buffer_valid_ = false;
    }
  }

  T buffer_ = initial_value<T>();
  bool buffer_valid_ = false;  ///< `buffer_` holds the element just before the stream's position, not yet passed
  std::int32_t pending_gets_ = 0;
};

}  // namespace sombrelk
