#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sombrelk {

/// The large odd number by whose product a key's bits are spread over the high bits, which choose its place.
inline constexpr std::uint64_t flat_table_spreading_factor = 0x9E3779B97F4A7C15ull;

/// A table from keys to values, each entry in the first free place from where its key lands: where tables of tens of
/// thousands of entries are made and read in a loop, a place is one read of memory where a node-based map makes
/// several. No entry holds `Value{}` (a null pointer, a zero), so a place holding it is free. `Place` gives a key's 64
/// bits whose high bits choose its place. The table fills at most three quarters of its places, and so takes about the
/// memory of a node-based map; reading it from many threads at once is safe while none writes. Entries move when it
/// grows or one is erased: nothing keeps their addresses.
template <class Key, class Value, class Place>
class flat_table {
 public:
  void reserve(std::size_t count) {
    if (!room_for(count)) grow(count);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// The key's value, or `Value{}` when it has none.
  Value find(const Key& key) const {
    if (places_.empty()) return Value{};
    for (std::size_t at = first_place(key);; at = (at + 1) & mask_) {
      const entry& e = places_[at];
      if (is_free(e)) return Value{};
      if (e.key == key) return e.value;
    }
  }

  bool contains(const Key& key) const { return !(find(key) == Value{}); }

  /// Asks for the memory of the place where the key lands to be fetched, so that a look-up of it soon after need not
  /// wait for it: a loop whose keys are known a few turns ahead reads tables far larger than the caches.
  void prefetch(const Key& key) const {
    if (!places_.empty()) __builtin_prefetch(&places_[first_place(key)]);
  }

  /// The key's value, made `value` when it had none; whether it was made. The reference holds until the table next
  /// changes.
  std::pair<Value&, bool> try_emplace(const Key& key, Value value) {
    if (!room_for(size_ + 1)) grow(size_ + 1);
    std::size_t at = first_place(key);
    for (; !is_free(places_[at]); at = (at + 1) & mask_) {
      if (places_[at].key == key) return {places_[at].value, false};
    }
    places_[at] = {key, std::move(value)};
    ++size_;
    return {places_[at].value, true};
  }

  /// Takes the key's entry out; whether it had one. The entries that came after it in its run move back, so that each
  /// is still found from where its key lands.
  bool erase(const Key& key) {
    if (places_.empty()) return false;
    std::size_t at = first_place(key);
    for (;; at = (at + 1) & mask_) {
      if (is_free(places_[at])) return false;
      if (places_[at].key == key) break;
    }
    for (std::size_t next = (at + 1) & mask_; !is_free(places_[next]); next = (next + 1) & mask_) {
      // An entry may fill the gap when the gap lies on its way from where it lands: its run passes the gap.
      const std::size_t home = first_place(places_[next].key);
      if (((next - home) & mask_) >= ((next - at) & mask_)) {
        places_[at] = std::move(places_[next]);
        at = next;
      }
    }
    places_[at] = entry{};
    --size_;
    return true;
  }

  /// Empties the table; its places stay for what comes next.
  void clear() {
    for (entry& e : places_) e = entry{};
    size_ = 0;
  }

  /// Calls `visit(key, value)` for every entry, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (const entry& e : places_) {
      if (!is_free(e)) visit(e.key, e.value);
    }
  }

 private:
  struct entry {
    Key key{};
    Value value{};
  };

  static bool is_free(const entry& e) { return e.value == Value{}; }

  std::size_t first_place(const Key& key) const { return static_cast<std::size_t>(Place{}(key) >> shift_); }

  bool room_for(std::size_t count) const { return 4 * count <= 3 * places_.size(); }

  /// Places for `count` entries at least, as few as hold them.
  void grow(std::size_t count) {
    int bits = 4;
    while (4 * count > 3 * (std::size_t{1} << bits)) ++bits;
    std::vector<entry> old = std::exchange(places_, std::vector<entry>(std::size_t{1} << bits));
    mask_ = places_.size() - 1;
    shift_ = 64 - bits;
    for (entry& e : old) {
      if (is_free(e)) continue;
      std::size_t at = first_place(e.key);
      while (!is_free(places_[at])) at = (at + 1) & mask_;
      places_[at] = std::move(e);
    }
  }

  std::vector<entry> places_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
};

}  // namespace sombrelk
