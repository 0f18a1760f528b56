/*
 * Stores a text in one array of bytes with two layouts, told apart by the last byte. Short names
 * lie in the array itself; for long ones it holds a pointer and a size, and the object owns the
 * block. Reading goes through `data` and `size`, which pick the layout, and each assignment builds
 * a new name and swaps it in.
 */
#pragma once

// A name that keeps up to 23 characters in its own 24 bytes, and a longer one in a block of the heap. The cells of a
// ship's subdivision are tens of thousands of solids with names of some twenty characters, which a `std::string`
// would each put on the heap.

#include <array>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace sombrelk {

class record_name {
 public:
  record_name() { set_inline_size(0); }
  record_name(std::string_view text) { place(text); }
  record_name(const std::string& text) : record_name(std::string_view(text)) {}
  record_name(const char* text) : record_name(std::string_view(text)) {}
  record_name(const record_name& other) : record_name(other.view()) {}
  record_name& operator=(const record_name& other) { return *this = other.view(); }
  record_name& operator=(std::string_view text) {
    // Skips assignment of the name to itself. Otherwise the copy is complete before the old text
    // goes, so `text` may be a part of this very name, and a failed allocation leaves the name as
    // it was. The old block is freed with `made`.
    if (text.data() != data() || text.size() != size()) {
      record_name made(text);
      swap(made);
    }
    return *this;
  }
  record_name& operator=(const std::string& text) { return *this = std::string_view(text); }
  record_name& operator=(const char* text) { return *this = std::string_view(text); }
  ~record_name() {
    if (on_heap()) delete[] heap_text();
  }

  void assign(const char* text, std::size_t size) { *this = std::string_view(text, size); }

  const char* data() const { return on_heap() ? heap_text() : bytes_.data(); }
  const char* c_str() const { return data(); }
  // A name of 20 characters has 3 in its last byte, and 23 - 3 gives 20 again.
  std::size_t size() const { return on_heap() ? heap_size() : inline_room - static_cast<unsigned char>(bytes_.back()); }
  bool empty() const { return size() == 0; }
  // Valid until the name is changed or destroyed; an inline text also moves with the object.
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool starts_with(std::string_view text) const { return view().starts_with(text); }

  friend bool operator==(const record_name& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const record_name& a, const record_name& b) { return a.view() == b.view(); }
  friend bool operator==(const record_name& a, const char* b) { return a.view() == b; }
  friend bool operator==(const record_name& a, const std::string& b) { return a.view() == b; }
  friend std::string operator+(std::string a, const record_name& b) { return a.append(b.view()); }
  friend std::string operator+(const char* a, const record_name& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const record_name& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const record_name& a, const char* b) { return a.str().append(b); }
  friend std::ostream& operator<<(std::ostream& out, const record_name& name) { return out << name.view(); }

 private:
  /// Characters kept inline. The last byte holds the room left, so that it is the terminating null of a full name.
  static constexpr std::size_t inline_room = 23;
  // Cannot be mistaken for the room left, which runs from 0 to 23.
  static constexpr unsigned char heap_mark = 0xFF;

  bool on_heap() const { return static_cast<unsigned char>(bytes_.back()) == heap_mark; }
  char* heap_text() const {
    char* text = nullptr;
    // Copied out by bytes, as the array has no alignment for a pointer.
    std::memcpy(&text, bytes_.data(), sizeof text);
    return text;
  }
  std::size_t heap_size() const {
    std::size_t size = 0;
    std::memcpy(&size, bytes_.data() + sizeof(char*), sizeof size);
    return size;
  }
  void set_inline_size(std::size_t size) {
    // At size 23 this is the last byte itself, and the next line writes 23 - 23 = 0 there, which
    // still ends the text.
    bytes_[size] = '\0';
    bytes_.back() = static_cast<char>(inline_room - size);
  }
  // Does not free an earlier block, so it is only for a name under construction.
  void place(std::string_view text) {
    if (text.size() <= inline_room) {
      std::memcpy(bytes_.data(), text.data(), text.size());
      set_inline_size(text.size());
      return;
    }
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    const std::size_t size = text.size();
    std::memcpy(bytes_.data(), &copy, sizeof copy);
    std::memcpy(bytes_.data() + sizeof copy, &size, sizeof size);
    bytes_.back() = static_cast<char>(heap_mark);
  }
  // Exchanging the bytes suffices in both layouts, as neither holds a pointer into the object
  // itself.
  void swap(record_name& other) noexcept { std::swap(bytes_, other.bytes_); }

  std::array<char, 24> bytes_{};
};

}  // namespace sombrelk
