#include "tessovex/messages/message_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <new>
#include <system_error>

#include "tessovex/messages/logger.hpp"
#include "tessovex/support/console.hpp"
#include "tessovex/support/files.hpp"
#include "tessovex/support/folders.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

void write_to_logger(std::u16string_view name, std::u16string_view context, const common::Message& message) {
  using enum message_level;
  if (message.level != debug) name = context = {};
  const bool labelled = message.level == error || message.level == warning;
  const auto log = message.level == error         ? log_error
                   : message.level == warning     ? log_warning
                   : message.level == information ? log_info
                                                  : log_debug;
  log("%s",
      utf16_to_utf8(message.full_text(name, context, {.time = false, .thread = false, .level = labelled})).c_str());
}

void write_to_debugger(std::u16string line) {
  constexpr size_t longest_line = 2000;
  constexpr size_t most_bytes = 2047;
  if (line.size() > longest_line) line.replace(longest_line, line.npos, u" [clipped]");

  const std::string bytes = utf16_to_utf8(line);
  size_t length = std::min(bytes.size(), most_bytes);
  while ((bytes[length] & 0xC0) == 0x80) --length;  // not in the middle of a character
  put_flushed(stderr, bytes.substr(0, length));
}

void append_to_log_file(const std::string& path, const std::string& line) {
  constexpr int folder_retries = 5;
  const std::string_view folder = folder_part(path);
  if (!folder.empty() && !path_exists(path)) make_folders_with_retries(folder, folder_retries);
  try {
    open_file(path, O_WRONLY | O_CREAT | O_APPEND).write(with_crlf(line));
  } catch (const std::system_error&) {
    // There is nowhere to report that reporting failed.
  }
}

}  // namespace

std::unique_ptr<common::Message> MessageCreator::create(message_level kind, std::u16string_view text) {
  try {
    auto message = std::make_unique<common::Message>(common::Message::no_time, u"", kind, std::u16string(text));
    if (settings_.withTime) message->time = std::time(nullptr);
    if (settings_.withThread) message->thread = utf8_to_utf16(std::to_string(gettid()));
    if (settings_.appendLineFeed && !text.ends_with(u'\n')) message->text += u'\n';
    return message;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::optional<writer_settings> MessageWriter::settings() const {
  try {
    return settings_;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void MessageWriter::write(std::u16string_view context, const common::Message& message) {
  if (settings_.suppressDebug && message.level == message_level::debug) return;
  const std::u16string text = message.full_text(settings_.name, context, {});
  const std::string line = utf16_to_utf8(text) + '\n';

  switch (settings_.mode) {
    case writer_mode::console:
    case writer_mode::console_only:
      put_flushed(stdout, line);
      break;
    case writer_mode::console_and_logger:
      put_flushed(stdout, line);
      write_to_logger(settings_.name, context, message);
      break;
    case writer_mode::debugger:
      write_to_debugger(text);
      break;
  }
  if (!settings_.logFile.empty()) append_to_log_file(utf16_to_utf8(settings_.logFile), line);
}

MessageReceiverBase& default_receiver() {
  static auto& receiver = *new MessageReceiver({}, {});  // never released: usable while the process ends
  return receiver;
}

}  // namespace tessovex
