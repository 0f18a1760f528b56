#pragma once

// What the program knows of how and where it was started, and starting another.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// The entries of the command line, the program itself included.
std::int32_t argumentCount();

/// Entry 0 is the program as it was started. An entry that is not there is a program error.
const std::string& paramStr(std::int32_t index);

/// The arguments with one blank between them, unquoted.
std::string commandLineTail();

/// Empty when the variable is not set.
std::string environmentValue(const std::string& name);

struct program_location {
  std::string folder;  ///< ends in a separator
  std::string name;    ///< without the folder, and without a suffix ".exe"
};

program_location programFolderAndName();

/// `name` from the root, with "." and ".." worked out and links left as they are. Empty stays empty.
std::string fullPath(std::string_view name);

/// The items of a command line: blanks separate them, but not between double quotes.
std::vector<std::string> command_line_items(std::string_view line);

/// Runs `program`, or if that is empty the first item of `arguments`, without a shell. Waits for it, and then passes on
/// to standard output what it wrote. Returns its exit status, or -1 after a message when it cannot be run.
std::int32_t runCommand(std::string_view program, std::string_view arguments);

/// The bytes of the heap that are in use.
std::size_t usedMemory();

}  // namespace sombrelk
