#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/containers/dynamic_array.hpp"

namespace sombrelk {

/// A list of objects that others own, under a window of indices like that of `dynamic_array`. It forgives a wrong
/// index: reading gives null, and removing or inserting does nothing.
template <class Object>
class dynamic_class_array {
 public:
  int32_t lowest_index() const { return objects_.lowest_index(); }
  int32_t highest_index() const { return objects_.highest_index(); }

  Object* get(int32_t index) const { return objects_.covers(index) ? objects_.get(index) : nullptr; }
  /// Widens the window to include `index`.
  void put(int32_t index, Object* object) { objects_.put(index, object); }
  void append(Object* object) { objects_.append(object); }

  /// The objects from `index` on move up by one. The place just above the window counts too.
  void insert(int64_t index, Object* object) {
    if (index < lowest_index() || index > highest_index() + 1) return;
    objects_.append(object);
    for (int32_t place = highest_index(); place > index; --place) std::swap(objects_[place], objects_[place - 1]);
  }
  void insert_after(int64_t index, Object* object) { insert(index + 1, object); }

  void remove(int32_t index) {
    if (objects_.covers(index)) objects_.remove(index);
  }
  void clear() { objects_.clear(); }

  /// The lowest index in the window at which `object` stands.
  std::optional<int32_t> find(const Object* object) const {
    for (int32_t index = lowest_index(); index <= highest_index(); ++index)
      if (objects_.get(index) == object) return index;
    return std::nullopt;
  }

  auto begin() const { return objects_.begin(); }
  auto end() const { return objects_.end(); }

 private:
  dynamic_array<Object*> objects_;
};

}  // namespace sombrelk
