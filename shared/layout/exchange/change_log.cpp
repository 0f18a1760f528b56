/*
 * Reads and writes the project's change log through the log exchange library, treating the absence
 * of a file as an empty log in both directions.
 */
#include "layout/exchange/change_log.hpp"

#include <filesystem>
#include <system_error>

#include "base/project/project_name.hpp"
#include "tessovex/tessovex.h"

namespace sombrelk {

void log_handle_release::operator()(tessovex_codec* handle) const { tessovex_delete(handle); }

owned_change_log new_change_log() { return owned_change_log(tessovex_init()); }

std::string change_log_file_name() { return project_name() + ".layoutlog.xml"; }

change_log_reading read_change_log_file() {
  change_log_reading reading{new_change_log(), false};
  const std::string name = change_log_file_name();
  std::error_code error;
  if (!std::filesystem::exists(name, error)) {
    // `exists` returns false both for an absent file and for a failed look; the error code tells
    // them apart.
    reading.read = !error;
    return reading;
  }
  reading.read = tessovex_read_XML_file(reading.log.get(), name.c_str()) == TESSOVEX_SUCCESS;
  return reading;
}

bool write_change_log_file(tessovex_codec* log) {
  const std::string name = change_log_file_name();
  if (tessovex_get_entry_count(log) > 0) return tessovex_write_XML_file(log, name.c_str()) == TESSOVEX_SUCCESS;
  std::error_code error;
  // Removing a file that is not there sets no error, so this succeeds.
  std::filesystem::remove(name, error);
  return !error;
}

}  // namespace sombrelk
