#pragma once

// How, where and by whom this process was started, and what it has at its disposal.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sombrelk::platform {

std::uint32_t process_id();

/// The command line; the first entry is the program as it was started.
const std::vector<std::string>& process_arguments();

/// The environment, as texts "NAME=value".
std::vector<std::string> process_environment();

/// The file that this process runs.
std::filesystem::path program_file();

/// Both are empty when the system does not tell.
std::string host_name();
std::string login_name();

bool debugger_is_attached();

/// The processors on which it may run, which in a container can be fewer than the machine has. At least 1.
int available_processors();

/// The bytes that the heap has given out and not got back.
std::size_t heap_in_use();

/// Lets the heap keep up to `bytes` of memory that was freed, and serve blocks below that size from itself, instead of
/// giving the pages back to the system after every large free and having each of them cleared and mapped again on the
/// next use. Costs at most that much memory for each thread that allocates.
void keep_freed_heap(std::size_t bytes);

/// Lets it open as many descriptors as it may ask for, and returns how many that is.
std::size_t raise_descriptor_limit();

}  // namespace sombrelk::platform
