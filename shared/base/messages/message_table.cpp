#include "base/messages/message_table.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "base/files/safe_save.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/program/internal_error.hpp"
#include "base/program/program_identification.hpp"
#include "base/program/remarks.hpp"
#include "base/system/detail/programs.hpp"
#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "base/time/date_texts.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view warnings_setting = "CER_incl_warnings";
constexpr std::string_view colours_setting = "CER_cell_colors";
constexpr std::string_view log_file = "CER.log";
/// The registry's buffer for the text of one row.
constexpr int row_text_buffer = 12;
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

CER_message_window& message_window() {
  static CER_message_window window;
  return window;
}

process_handle& log_viewer() {
  static process_handle viewer;
  return viewer;
}

/// Four colours, each four bytes with red first.
std::string colour_bytes(const CER_message_colours& colours) {
  std::string bytes;
  for (const auto colour :
       {colours.warning_text, colours.warning_background, colours.error_text, colours.error_background})
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((colour >> shift) & 0xFF);
  return bytes;
}

std::optional<CER_message_colours> colours_of(std::string_view bytes) {
  if (bytes.size() != 16) return std::nullopt;
  std::array<std::uint32_t, 4> colour{};
  for (size_t i = 0; i < bytes.size(); ++i)
    colour[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
  return CER_message_colours{colour[0], colour[1], colour[2], colour[3]};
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

CER_message_colours CER_colours() {
  const auto stored = read_user_bytes(user_section::General, colours_setting);
  return stored ? colours_of(*stored).value_or(CER_message_colours{}) : CER_message_colours{};
}

void CER_set_colours(const CER_message_colours& colours) {
  write_user_bytes(user_section::General, colours_setting, colour_bytes(colours));
}

void CER_open_log() {
  if (process_is_running(log_viewer())) {
    Y_message(translate("The log file is already open."), message_kind::informative);
    return;
  }
  log_viewer() = open_with_associated_program(".txt", std::string(log_file));
}

void CER_show_row_text(const show_message_type& row) {
  const remarks_internal_use registry_buffers;
  clear_remarks(row_text_buffer);
  for (const auto& row_line : row.lines) add_remark(row_line, row_text_buffer);
  // As high as the wrapped lines need, and four more.
  PRS_print_remarksEx(row_text_buffer, row.message->title, page_width, 0,
                      PRS_read_only | PRS_word_wrap | PRS_clear_after_printing);
}

CER_message_window CER_install_message_window(CER_message_window window) {
  return std::exchange(message_window(), std::move(window));
}

void CER_show_messages(bool halt_after) {
  const auto rows = CER_message_rows();
  auto wanted = rows;
  if (!rows.empty() && !CER_shows_warnings())
    std::erase_if(wanted, [](const auto& row) { return is_warning(*row.message); });
  if (!wanted.empty()) {
    try_to_save(std::string(log_file),
                line("Date log file written: " + now_date_time_text()) + rule() + line() + rows_text(rows));
    if (message_window())
      message_window()(rows);
    else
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
