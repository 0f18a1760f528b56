#include "base/threads/processors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>

#include "base/program/external_variables.hpp"
#include "base/system/user_store.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view limit_name = "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS";

std::atomic<int> processors_used = 0;  ///< 0 before the set-up
std::atomic<int> processor_limit = 0;
std::atomic<bool> token_taken = false;

void ensure_set_up() {
  if (processors_used == 0) initialise_threads();
}

/// The limit that a text gives: a whole number with a sign if need be, and blanks around it. Other texts, such as
/// "abc" or "2.5", give none, since picking digits out of them would make a limit that nobody wrote.
std::optional<int> limit_written_in(std::string_view text) {
  auto digits = strip_text(text);
  if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return text_to_integer(strip_text(text));
}

}  // namespace

void initialise_threads() {
  read_processor_limit_setting();
  processors_used = read_external_variable("NO_MULTITHREADING") ? 1 : number_of_processors_in_system();
}

int number_of_processors_in_system() { return platform::available_processors(); }

int number_of_processors_used() {
  ensure_set_up();
  return processors_used;
}

int worker_thread_limit() {
  const int processors = number_of_processors_used();
  const int limit = processor_limit;
  return limit > 0 ? std::min(limit, processors) : processors;
}

int maximum_processors_setting() {
  ensure_set_up();
  return processor_limit;
}

void set_maximum_processors_setting(int limit) {
  ensure_set_up();  // or a later set-up would overrule the caller
  processor_limit = limit;
}

bool read_processor_limit_setting() {
  if (const auto stored = read_user_number(user_section::General, limit_name)) {
    processor_limit = *stored;
    return true;
  }
  const auto given = read_external_variable_verbatim(limit_name);
  if (!given) return false;
  const auto limit = limit_written_in(*given);
  if (!limit) {
    Y_message(fmt::format("{}{}=\"{}\"{}", translate("The setting "), limit_name, *given,
                          translate(" is not a whole number, and sets no limit.")),
              message_kind::error);
    return false;
  }
  processor_limit = *limit;
  return true;
}

void write_processor_limit_setting() {
  write_user_number(user_section::General, limit_name, maximum_processors_setting());
}

bool claim_parallelism() {
  // Looking first spares the workers of a run, who all ask in vain, a write to shared memory.
  return number_of_processors_used() > 1 && !token_taken && !token_taken.exchange(true);
}

void release_parallelism(bool held) {
  if (held) token_taken = false;
}

bool parallel_run_active() { return token_taken; }

}  // namespace sombrelk
