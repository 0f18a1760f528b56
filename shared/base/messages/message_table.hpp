#pragma once

// Showing and logging what the checks have reported. Main thread only.

#include <cstdint>
#include <functional>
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

/// How the rows of each nature are drawn, as 0xBBGGRR.
struct CER_message_colours {
  std::uint32_t warning_text = 0x000000;
  std::uint32_t warning_background = 0x7DBEFF;  ///< light orange
  std::uint32_t error_text = 0xFFFFFF;
  std::uint32_t error_background = 0x7D7DFF;  ///< light red

  bool operator==(const CER_message_colours&) const = default;
};

/// The user's remembered colours; the defaults until some are stored.
CER_message_colours CER_colours();
void CER_set_colours(const CER_message_colours& colours);

/// Opens "CER.log" in the program that shows texts, unless the one started before still shows it.
void CER_open_log();

/// The lines of a row in a text window of their own, titled with the message's title.
void CER_show_row_text(const show_message_type& row);

/// What shows the rows instead of the plain text window; none gives that back. The rows are all of them, warnings
/// included. Gives the one it replaces.
using CER_message_window = std::function<void(const std::vector<show_message_type>& rows)>;
CER_message_window CER_install_message_window(CER_message_window window);

/// When there is anything that the user wants to see, writes all rows to "CER.log" in the current folder and shows
/// the wanted ones. Then forgets the occurrences, and with `halt_after` ends the program with exit code 1.
void CER_show_messages(bool halt_after);

/// Lists the registry, for developers and translators, in a text file in the current folder, and opens that.
void CER_write_registered_messages();

}  // namespace sombrelk
