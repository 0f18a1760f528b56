#include "base/messages/message_registry.hpp"

#include <algorithm>
#include <deque>
#include <mutex>

#include "base/program/manual_topics.hpp"
#include "base/system/thread_identity.hpp"
#include "base/text/text_editing.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

std::mutex registry_lock;

/// A deque, because occurrences point into it while it grows.
std::deque<CER_registered_message_type>& registry() {
  static std::deque<CER_registered_message_type> messages;
  return messages;
}

std::vector<CER_message_type>& occurrences() {
  static std::vector<CER_message_type> reported;
  return reported;
}

const CER_registered_message_type& registered_message(std::int32_t id) {
  const std::scoped_lock lock(registry_lock);
  return registry()[checked_offset(std::int64_t{id} - 1, registry().size())];
}

void show_at_once(const CER_registered_message_type& message) {
  const bool has_context_help = is_main_thread();
  const bool is_error = message.nature == CER_nature_of_message_type::Error;
  if (has_context_help) push_manual_topic(message.manual, !message.manual.empty());
  Y_messagebox(message.title, message.description, is_error ? message_icon::exclamation : message_icon::information);
  if (has_context_help) pop_manual_topic();
}

void record(const CER_registered_message_type& message, std::int32_t value, std::string_view extra) {
  const std::scoped_lock lock(registry_lock);
  const auto sequence = static_cast<std::int32_t>(occurrences().size()) + 1;
  occurrences().push_back({&message, value, sequence, strip_text(extra).empty() ? "" : std::string(extra)});
}

}  // namespace

std::int32_t CER_register_message(CER_registered_message_type message) {
  message.manual = std::string(strip_text(message.manual));
  const std::scoped_lock lock(registry_lock);
  message.id = static_cast<std::int32_t>(registry().size()) + 1;
  return registry().emplace_back(std::move(message)).id;
}

bool CER_report_message(bool condition, std::int32_t id, std::int32_t value, std::string_view extra, bool show_now) {
  if (!condition) return false;
  if (show_now)
    show_at_once(registered_message(id));
  else
    record(registered_message(id), value, extra);
  return true;
}

std::int32_t CER_count_messages(CER_nature_of_message_type nature) {
  const std::scoped_lock lock(registry_lock);
  return static_cast<std::int32_t>(
      std::ranges::count(occurrences(), nature, [](const auto& occurrence) { return occurrence.message->nature; }));
}

void CER_clear_messages() {
  const std::scoped_lock lock(registry_lock);
  occurrences().clear();
}

std::vector<CER_message_type> CER_reported_messages() {
  const std::scoped_lock lock(registry_lock);
  return occurrences();
}

std::vector<CER_registered_message_type> CER_registered_messages() {
  const std::scoped_lock lock(registry_lock);
  return {registry().begin(), registry().end()};
}

}  // namespace sombrelk
