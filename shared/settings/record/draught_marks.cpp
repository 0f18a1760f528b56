/*
 * Finds draught marks by place number: writing through a place may add its mark, reading never
 * does.
 */
#include "settings/record/detail/draught_marks.hpp"

#include "compat/errors.hpp"

namespace sombrelk {

merk_type& draught_mark_places::operator[](int place) { return marks_[offset(place)]; }

const merk_type& draught_mark_places::operator[](int place) const {
  // All absent places share this one.
  static const merk_type default_mark;
  const auto found = marks_.find(offset(place));
  return found == marks_.end() ? default_mark : found->second;
}

// Place lo gives offset 0.
std::size_t draught_mark_places::offset(int place) { return checked_offset(std::int64_t{place} - lo, hi - lo + 1); }

}  // namespace sombrelk
