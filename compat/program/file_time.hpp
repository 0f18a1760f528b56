#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// A moment as files store it: the ticks of 100 nanoseconds since 1 January 1601, UTC, in two halves.
struct FILETIME {
  using tick_count = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  static constexpr std::uint64_t ticks_before_1970 = 116'444'736'000'000'000;

  static constexpr FILETIME from_ticks(std::uint64_t ticks) {
    return {static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
  }

  static constexpr FILETIME from_system_time(std::chrono::system_clock::time_point moment) {
    return from_ticks(ticks_before_1970 + std::chrono::floor<tick_count>(moment.time_since_epoch()).count());
  }

  constexpr std::uint64_t ticks() const { return std::uint64_t{dwHighDateTime} << 32 | dwLowDateTime; }

  bool operator==(const FILETIME&) const = default;

  std::uint32_t dwLowDateTime = 0;
  std::uint32_t dwHighDateTime = 0;
  STORED(dwLowDateTime, dwHighDateTime)
};

}  // namespace sombrelk
