#pragma once

// Starting other programs for the user. No shell is involved: every argument arrives as it is given.

#include <chrono>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// Gives the exit status of a started program; not `valid()` when none was started. Dropping it leaves the program
/// running.
using process_handle = std::shared_future<int>;

/// Starts `command[0]`, looked up on the PATH, with the rest as its arguments. A failure brings no message.
process_handle start_program(const std::vector<std::string>& command);

/// Whether the program has still not ended after `wait`.
bool process_is_running(const process_handle& process, std::chrono::milliseconds wait = {});

/// Tells the user when no program is associated with `extension`.
process_handle open_with_associated_program(std::string_view extension, const std::string& file);

struct pdf_request {
  bool open = true;    ///< start the reader on it, besides looking for it
  bool report = true;  ///< tell the user when it is missing
};

/// Whether `name` + ".pdf" is in the folder of the variable RUVOMANUAL, in the program's folder or its "manual" or
/// "help", in the project's folder or its "manual", or where the name itself says. False also without a reader.
bool show_pdf_document(const std::string& name, pdf_request request = {});

/// Opens the maker's web site, whose address is the external variable RUVOWEBSITE.
void open_web_browser();

}  // namespace sombrelk
