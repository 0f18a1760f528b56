#pragma once

// How the records of the layout project file differ from the objects they hold: a record's own time stamps are stored
// in UTC while the model keeps local time, and a position is stored without its cached absolute value.

#include <type_traits>

#include "base/time/time_stamps.hpp"
#include "compat/records/codec.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

/// Encodes `value` with every position's cache cleared: no resolution time and no owner. A position whose plane is
/// still named provisionally keeps its number. A plane equation also loses its own stamp.
template <class T>
void encode_without_caches(const T& value, ByteSink& sink) {
  if constexpr (std::is_same_v<T, RV_extended_real_type>) {
    RV_extended_real_type stored = value;
    stored.resolved_at = {};
    encodeValue(stored, sink);
  } else if constexpr (std::is_same_v<T, RV_reference_plane_equation_type>) {
    encodeValue(value.normal, sink);
    encode_without_caches(value.distance, sink);
    encodeValue(FILETIME{}, sink);
  } else if constexpr (stored_kind::record<T> && !stored_kind::own_layout<T>) {
    value.visit_stored([&](const auto&... fields) { (encode_without_caches(fields, sink), ...); });
  } else if constexpr (stored_kind::array<T>) {
    for (const auto& element : value) encode_without_caches(element, sink);
  } else {
    encodeValue(value, sink);
  }
}

/// A section record: its own time stamps (the top-level fields) go to UTC, nested ones are caches and go unset.
template <class Record>
void encode_section_record(const Record& record, ByteSink& sink) {
  record.visit_stored([&](const auto&... fields) {
    const auto field = [&](const auto& f) {
      if constexpr (std::is_same_v<std::decay_t<decltype(f)>, FILETIME>)
        encodeValue(local_to_utc_time_stamp(f), sink);
      else
        encode_without_caches(f, sink);
    };
    (field(fields), ...);
  });
}

/// The reverse of `encode_section_record`, into an object that holds the values of a new one. The position caches
/// come back unset.
template <class Record>
void decode_section_record(Record& record, ByteSlice& bytes) {
  decodeValue(record, bytes);
  record.visit_stored([&](auto&... fields) {
    const auto field = [&](auto& f) {
      if constexpr (std::is_same_v<std::decay_t<decltype(f)>, FILETIME>) f = utc_to_local_time_stamp(f);
    };
    (field(fields), ...);
  });
}

/// Calls `visit` on every position inside `value`. Through a const `value` it gives points that are shared until they
/// are written (`CP_point_held_on_use`, `CP_frustum_pairs`) no storage of their own.
template <class T, class Visit>
void for_each_stored_position(T& value, Visit&& visit) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, RV_extended_real_type>) {
    visit(value);
  } else if constexpr (stored_kind::record<std::remove_const_t<T>> &&
                       !stored_kind::own_layout<std::remove_const_t<T>>) {
    value.visit_stored([&](auto&... fields) { (for_each_stored_position(fields, visit), ...); });
  } else if constexpr (stored_kind::held_on_use<std::remove_const_t<T>>) {
    // Initial elements hold positions from the principal planes, with no time and nothing to link: the visits of the
    // file's reader leave them as they are, and they stay without storage.
    if (value.is_held())
      for (auto& element : value) for_each_stored_position(element, visit);
  } else if constexpr (stored_kind::array<std::remove_const_t<T>>) {
    for (auto& element : value) for_each_stored_position(element, visit);
  }
}

}  // namespace sombrelk
