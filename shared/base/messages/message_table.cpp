#include "base/messages/message_table.hpp"

#include <algorithm>

#include "base/files/safe_save.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/program/internal_error.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/detail/programs.hpp"
#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "base/time/date_texts.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view warnings_setting = "CER_incl_warnings";
constexpr int page_width = 80;
constexpr int tallest_window = 30;

std::string line(std::string_view text = {}) { return std::string(text) + "\r\n"; }

std::string rule() { return line(std::string(page_width, '-')); }

bool is_warning(const CER_registered_message_type& message) {
  return message.nature == CER_nature_of_message_type::Warning;
}

std::string rows_text(const std::vector<show_message_type>& rows) {
  std::string text;
  for (const auto& row : rows) {
    text += line(row.message->title);
    for (const auto& row_line : row.lines) text += line(row_line);
    text += rule();
  }
  return text;
}

std::string registration_text(const CER_registered_message_type& message) {
  return line("Registered in module \"" + message.module + "\" with message ID: " + std::to_string(message.id)) +
         line("Title: " + message.title) + line("Description: " + message.description) +
         line("Manual: " + message.manual) + line(is_warning(message) ? "Nature: Warning" : "Nature: Error") +
         line("Message body can be description: " + yes_no_text(message.message_body_can_be_description)) + rule();
}

/// These files are a courtesy: the work goes on without them.
bool try_to_save(const std::string& name, std::string_view text) {
  try {
    save_file(name, text);
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

void show_rows(const std::vector<show_message_type>& rows) {
  const auto text = rows_text(rows);
  const auto height = std::min<std::ptrdiff_t>(std::ranges::count(text, '\n'), tallest_window);
  Y_show_text_read_only(translate("Error messages and well-intentioned warnings"), text, page_width,
                        static_cast<int>(height));
}

}  // namespace

std::vector<show_message_type> CER_message_rows() {
  auto occurrences = CER_reported_messages();
  std::ranges::stable_sort(occurrences, {}, &CER_message_type::value);

  std::vector<show_message_type> rows;
  for (const auto& occurrence : occurrences) {
    auto row = std::ranges::find(rows, occurrence.message, &show_message_type::message);
    if (row == rows.end()) row = rows.insert(row, {occurrence.message, 0, {occurrence.message->description, ""}});
    if (!occurrence.extra.empty()) row->lines.push_back(occurrence.extra);
    ++row->times;
  }
  return rows;
}

bool CER_shows_warnings() {
  const auto choice = read_general_setting(warnings_setting).value_or("");
  return choice.empty() || choice == "Yes";
}

void CER_set_shows_warnings(bool shown) { write_general_setting(warnings_setting, shown ? "Yes" : "No"); }

void CER_show_messages(bool halt_after) {
  const auto rows = CER_message_rows();
  auto wanted = rows;
  if (!rows.empty() && !CER_shows_warnings())
    std::erase_if(wanted, [](const auto& row) { return is_warning(*row.message); });
  if (!wanted.empty()) {
    try_to_save("CER.log", line("Date log file written: " + now_date_time_text()) + rule() + line() + rows_text(rows));
    show_rows(wanted);
  }
  CER_clear_messages();
  if (!halt_after) return;
  halt_with_message(translate("The error messages found must first be resolved before this module can be started."));
}

void CER_write_registered_messages() {
  std::string text;
  for (const auto& message : CER_registered_messages()) text += registration_text(message);
  const auto name = "CER_messages_" + program_name + ".txt";
  if (try_to_save(name, text)) open_with_associated_program(".txt", name);
}

}  // namespace sombrelk
