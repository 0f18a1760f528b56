#pragma once

#include <string>
#include <string_view>

// Unicode case mappings of UTF-8 texts. Bytes that are not UTF-8 stay as they are.

namespace sombrelk {

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
void to_lower_in_place(std::string& text);
void to_upper_in_place(std::string& text);

/// The first character in title case and all others in lower case.
std::string capitalised(std::string_view text);

/// Equality apart from case and from white space at both ends.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace sombrelk
