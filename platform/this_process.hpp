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

/// One variable of the environment, as `getenv` finds it, looked up again only when the environment's list of entries
/// is not the one seen at the last look-up: a variable that is set, added or removed puts another entry in the list, or
/// moves the list. Far cheaper than `getenv` for a variable read very often. Not for use from several threads at once.
class environment_watch {
 public:
  explicit environment_watch(std::string name);

  /// The variable's value ("" when it is empty), or null when it is not set. Valid until the environment changes.
  const char* value();

 private:
  /// Whether the list holds the entries seen at the last look-up, at the same place.
  bool unchanged(char* const* list) const;

  std::string name_;
  char** list_ = nullptr;    ///< the list as seen
  std::vector<char*> seen_;  ///< its entries then, with the null that ends them
  const char* value_ = nullptr;
};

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

/// What the process holds in memory now (its resident pages), in MB.
double resident_megabytes();

/// Lets the heap keep up to `bytes` of memory that was freed, and serve blocks below that size from itself, instead of
/// giving the pages back to the system after every large free and having each of them cleared and mapped again on the
/// next use. Costs at most that much memory for each thread that allocates.
void keep_freed_heap(std::size_t bytes);

/// Gives the pages of the heap that were freed back to the system, in the part of every thread, whatever
/// `keep_freed_heap` allows.
void give_freed_heap_back();

/// Starts giving the freed pages of the heap back, as `give_freed_heap_back` does, on a thread of its own, so that the
/// caller goes on with its work meanwhile. One giving back runs at a time: a second waits for the first to end.
void start_giving_freed_heap_back();

/// Waits until the giving back that `start_giving_freed_heap_back` started has ended, so that what the process holds
/// can be read; returns at once if none runs.
void wait_for_freed_heap_given_back();

/// Lets it open as many descriptors as it may ask for, and returns how many that is.
std::size_t raise_descriptor_limit();

}  // namespace sombrelk::platform
