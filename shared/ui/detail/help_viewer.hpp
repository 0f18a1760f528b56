#pragma once

// The manual, shown in an outside help viewer (Qt Assistant) that reads the help collection in the program's folder.
// One viewer is started and kept; each request sends it the page through its standard input. No help collection
// ships with the program.

#include <string>
#include <string_view>

namespace sombrelk {

/// The viewer's program, looked up on the PATH.
inline constexpr std::string_view help_viewer_program = "assistant-qt6";

/// Shows the manual page `topic`; `folder` is the program's folder. False, after a message, when no viewer can be
/// started or it does not take the page.
bool help_viewer_show(std::string_view folder, std::string_view topic);
/// The same with another viewer program, which takes the viewer's options and commands.
bool help_viewer_show_with(std::string_view viewer, std::string_view folder, std::string_view topic);
/// Ends the viewer, when one runs.
void help_viewer_close();

/// The command that opens `topic`, with the characters that would end or break a command escaped.
std::string help_page_command(std::string_view topic);

}  // namespace sombrelk
