#include "tessovex/messages/logger.hpp"

#include <dlfcn.h>
#include <strings.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tessovex/support/console.hpp"

namespace tessovex {
namespace {

enum class log_level { error, warning, debug, information };

bool runs_in_host_program() {
  std::error_code ignored;
  return strcasecmp(std::filesystem::read_symlink("/proc/self/exe", ignored).filename().c_str(), "morvik.exe") == 0;
}

/// The host takes a line as a format, without its line end, and of limited length.
std::string host_line(log_level level, std::string_view message) {
  constexpr const char* prefixes[] = {"(E)", "(W)", "DBG: ", ""};
  constexpr size_t longest_line = 254;
  constexpr std::string_view ellipsis = "...";

  std::string line = prefixes[static_cast<int>(level)];
  if (message.ends_with('\n')) message.remove_suffix(1);
  for (const char character : message) line.append(character == '%' ? 2 : 1, character);
  if (line.size() <= longest_line) return line;

  line.resize(longest_line - ellipsis.size());
  const size_t final_percent_signs = line.size() - (line.find_last_not_of('%') + 1);
  if (final_percent_signs % 2 != 0) line.pop_back();  // half a pair would start a conversion
  return line += ellipsis;
}

class Logger {
 public:
  static const Logger& instance() {
    static const Logger logger;
    return logger;
  }

  void log(log_level level, const char* format, std::va_list arguments) const {
    if (level == log_level::debug && !debug_) return;
    const std::string message = vprintf_text(format, arguments);
    if (host_print_ && host_handle_ != 0 && std::this_thread::get_id() == host_thread_) {
      host_print_(host_handle_, host_line(level, message).c_str());
    } else {
      put_flushed(level == log_level::error ? stderr : stdout, message);
    }
  }

 private:
  using print_function = int (*)(int32_t handle, const char* format, ...);
  using handle_function = int32_t (*)();

  Logger() {
    // Only if the host has loaded it. Our reference is never dropped, so that its functions stay callable.
    void* library = dlopen("KVX.DLL", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    const auto get_handle = reinterpret_cast<handle_function>(dlsym(library, "KVX_getMorvikHandle"));
    if (get_handle) host_print_ = reinterpret_cast<print_function>(dlsym(library, "KVX_printf"));
    if (host_print_ && runs_in_host_program()) host_handle_ = get_handle();
  }

  print_function host_print_ = nullptr;
  int32_t host_handle_ = 0;
  std::thread::id host_thread_ = std::this_thread::get_id();
  bool debug_ = debug_enabled();
};

}  // namespace

int32_t run_mode() {
  constexpr int32_t unread = -1;
  static std::atomic<int32_t> mode = unread;
  if (mode == unread) {
    const char* text = std::getenv("vq_run_mode");
    mode = text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
  }
  return mode;
}

bool debug_enabled() {
  const int32_t mode = run_mode();
  return mode == 1 || mode == 3 || mode >= 30;
}

void log_error(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Logger::instance().log(log_level::error, format, arguments);
  va_end(arguments);
}

void log_warning(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Logger::instance().log(log_level::warning, format, arguments);
  va_end(arguments);
}

void log_info(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Logger::instance().log(log_level::information, format, arguments);
  va_end(arguments);
}

void log_debug(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Logger::instance().log(log_level::debug, format, arguments);
  va_end(arguments);
}

}  // namespace tessovex
