#pragma once

// What XML allows in names and texts, and how an identifier is spelled in it.

#include <string>
#include <string_view>

#include "base/types/guid.hpp"

namespace sombrelk {

bool is_xml_name(std::string_view name);

/// Whether it is UTF-8, of characters that a document may hold.
bool is_xml_text(std::string_view text);

/// Whether every "&" begins a character reference, or one to the five entities that need no declaration.
bool has_only_known_references(std::string_view text);

/// The 16 bytes in the order in which they are stored, as lower-case digits in groups of 8, 4, 4, 4 and 12.
std::string guid_attribute(const GUID_type& guid);

/// The reverse, for either case. Any other text is a recoverable error.
GUID_type guid_from_attribute(std::string_view text);

}  // namespace sombrelk
