#pragma once

// The change log of the physical planes: who changed what and when, kept beside the project in the log XML of the
// log exchange library, and travelling with the layout when it is synchronised with a remote system. The library
// holds the entries; a handle to its list is owned by whoever made it.

#include <memory>
#include <string>

struct tessovex_codec;

namespace sombrelk {

struct log_handle_release {
  void operator()(tessovex_codec* handle) const;
};

/// A list of log entries of the library; null for none.
using owned_change_log = std::unique_ptr<tessovex_codec, log_handle_release>;

/// A new, empty list; null when the library has no memory for one.
owned_change_log new_change_log();

/// The project's file base followed by ".layoutlog.xml".
std::string change_log_file_name();

struct change_log_reading {
  owned_change_log log;  ///< never null unless memory ran out; after a failure, the entries read before it
  bool read = false;     ///< no file (an empty log), or a file that the library read whole
};

/// The project's change log.
change_log_reading read_change_log_file();

/// Writes the log to the project's file; a log without entries removes the file. False when the file could not be
/// written or removed, which the library or the file system has told on standard output.
bool write_change_log_file(tessovex_codec* log);

}  // namespace sombrelk
