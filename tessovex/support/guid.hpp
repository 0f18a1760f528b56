#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "tessovex/tessovex.h"

inline bool operator==(const tessovex_guid& a, const tessovex_guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace tessovex {

inline constexpr tessovex_guid guid_null{};

/// A new random GUID. False when the system has no random bytes to give.
bool guid_create(tessovex_guid& guid);

/// As {12345678-9ABC-DEF0-0123-456789ABCDEF}.
std::u16string guid_to_string(const tessovex_guid& guid);

/// Reads exactly that form, in either case. For any other text it gives false and leaves `guid` alone.
bool guid_from_string(std::u16string_view text, tessovex_guid& guid);

}  // namespace tessovex
