#pragma once

// Showing and logging what the checks have reported. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/messages/message_registry.hpp"

namespace sombrelk {

/// All occurrences of one message.
struct show_message_type {
  const CER_registered_message_type* message;
  std::int32_t times = 0;
  std::vector<std::string> lines;  ///< the description, an empty line, and the extra texts in display order
};

/// The rows, in order of each message's first occurrence. Occurrences are ordered by value, then by report order.
std::vector<show_message_type> CER_message_rows();

/// The user's remembered choice to see warnings besides errors.
bool CER_shows_warnings();
void CER_set_shows_warnings(bool shown);

/// When there is anything that the user wants to see, writes all rows to "CER.log" in the current folder and shows
/// the wanted ones. Then forgets the occurrences, and with `halt_after` ends the program with exit code 1.
void CER_show_messages(bool halt_after);

/// Lists the registry, for developers and translators, in a text file in the current folder, and opens that.
void CER_write_registered_messages();

}  // namespace sombrelk
