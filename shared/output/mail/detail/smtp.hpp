#pragma once

// Mail of output files over SMTP. A message is opened, given its parts and closed; closing sends it. A message
// that fails at any step is reported to the debugger output and sends nothing more.

#include <string>
#include <string_view>

namespace sombrelk {

/// Starts a multipart message to `recipient`. The server may end in ":port"; without one the port of the "mail"
/// service is used, else 25. Nothing is sent when the server, the sender or the recipient is empty; the result tells
/// whether the message was opened.
bool smtp_open_message(std::string_view server, std::string_view sender, std::string_view recipient,
                       std::string_view subject);
/// Adds a text/plain part.
void smtp_text_part(std::string_view text);
/// Adds the file as an attachment under its own name; a missing file is reported and ends the message.
void smtp_attach_file(const std::string& path);
/// Sends the message with its closing boundary, and ends the message.
void smtp_close_message();

/// Writes the text to the debugger output and ends the message.
void smtp_report_failure(std::string_view text);

}  // namespace sombrelk
