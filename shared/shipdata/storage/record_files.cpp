/*
 * Raises a recoverable_error for a count out of range or a number that does not fit in 16 bits,
 * while a failed save is caught here, reported and turned into false.
 */
#include "shipdata/storage/detail/record_files.hpp"

#include <fmt/format.h>

#include "base/program/internal_error.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {

// Catches recoverable_error alone; other exceptions pass on to the caller.
bool save_or_report(const std::string& name, std::string_view bytes) {
  try {
    save_file(name, bytes);
    return true;
  } catch (const recoverable_error& failure) {
    report_failed_save(name, failure);
    return false;
  }
}

void expect_count(std::string_view field, std::int64_t count, std::int32_t most) {
  if (count < 0 || count > most)
    throw recoverable_error(fmt::format("{} is {}, which is not within 0 to {}", field, count, most));
}

// 65535 still fits, while 65536 and -1 throw instead of wrapping round.
std::uint16_t to_stored_word(std::int32_t number) {
  if (number < 0) throw recoverable_error("Conversion negative overflow");
  if (number > UINT16_MAX) throw recoverable_error("Conversion positive overflow");
  return static_cast<std::uint16_t>(number);
}

void halt_for_newer_file() {
  halt_with_message(translate("You need to update your Ruvo software to read these newer files. Ruvo will now close."));
}

}  // namespace sombrelk
