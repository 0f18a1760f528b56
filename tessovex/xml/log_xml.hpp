#pragma once

// The XML document in which log entries travel; docs/file-formats.md shows it.

#include <deque>
#include <string>

#include "tessovex/log_entry.hpp"
#include "tessovex/xml/dom_builder.hpp"

namespace tessovex {

/// Entries stay where they are while the list grows.
using entry_list = std::deque<owned_entry>;

/// Lines end with a line feed. A character that XML cannot hold becomes U+FFFD, except in the description.
std::u16string tessovex_build_xml(const entry_list& entries);

/// Every `log_entry` element below the current one. What is missing or cannot be understood is left null or zero.
entry_list tessovex_entries_from_dom(XercesDomBuilder& document);

}  // namespace tessovex
