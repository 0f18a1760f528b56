/*
 * Shows manual topics in a separate viewer program that is steered by command lines written to its
 * input. The process is started at the first request and kept in `viewer` for the next ones. One
 * that has ended is replaced at the next request, and one that does not take a command in time is
 * dropped, so that a later request starts afresh. A failed start is reported in a message box as
 * well as by the false result.
 */
#include "ui/detail/help_viewer.hpp"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "platform/process.hpp"

namespace sombrelk {
namespace {

/// The namespace under which the collection's documentation is registered.
constexpr std::string_view help_namespace = "nl.tulm.ruvo";
constexpr auto command_patience = std::chrono::seconds(2);
constexpr auto cleaner_patience = std::chrono::seconds(20);

std::unique_ptr<platform::program_with_input> viewer;
bool help_cache_cleared = false;

void cannot_execute(std::string_view command) {
  Y_messagebox(translate("Error message"),
               translate("Cannot execute the following command:") + " " + std::string(command),
               message_icon::exclamation);
}

// The result serves the error message only. Processes receive the separate arguments, so quotes
// inside an argument are not escaped here.
std::string joined(const std::vector<std::string>& arguments) {
  std::string line;
  for (const auto& argument : arguments) line += (line.empty() ? "\"" : " \"") + argument + "\"";
  return line;
}

/// Clears the viewer's cached data of the collection, once a run, where the program's folder has the cleaner.
void clear_help_cache(const std::filesystem::path& folder, const std::filesystem::path& collection) {
  if (help_cache_cleared) return;
  // Set before the work, so a missing cleaner or one that fails to start is not tried again at a
  // later start of the viewer.
  help_cache_cleared = true;
  const auto cleaner = folder / "wipeDocStore";
  if (!std::filesystem::exists(cleaner)) return;
  const std::vector<std::string> arguments = {cleaner.string(), collection.string()};
  try {
    platform::started_program program(arguments);
    // The wait blocks the caller, but for no more than about 20 seconds; after that the viewer is
    // started even if the cleaner is still running.
    const auto limit = std::chrono::steady_clock::now() + cleaner_patience;
    while (!program.has_ended() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } catch (const std::system_error&) {
    cannot_execute(joined(arguments));
  }
}

}  // namespace

// A semicolon separates commands and a newline ends the line, so neither may come through raw from
// a topic; the percent sign is escaped because it introduces the escapes. The topic "a;b%" becomes
// "a%3Bb%25". Bytes from 128 up pass unchanged, which keeps UTF-8 text whole.
std::string help_page_command(std::string_view topic) {
  std::string escaped;
  for (const char c : topic) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ';' || c == '%' || byte < 32 || byte == 127)
      escaped += fmt::format("%{:02X}", byte);
    else
      escaped += c;
  }
  return fmt::format("Show Contents;ExpandToc -1;SetSource qthelp://{}/help/{};SyncContents\n", help_namespace,
                     escaped);
}

bool help_viewer_show_with(std::string_view program, std::string_view folder, std::string_view topic) {
  const std::filesystem::path home(folder);
  const auto collection = home / "help" / (translate("Ruvo_en") + ".qhc");
  // The user may have closed the viewer since the last request; the ended process must go first,
  // or no new one would be started.
  if (viewer && viewer->has_ended()) viewer.reset();
  if (!viewer) {
    clear_help_cache(home, collection);
    const std::vector<std::string> arguments = {std::string(program), "-collectionFile", collection.string(),
                                                "-enableRemoteControl"};
    try {
      viewer = std::make_unique<platform::program_with_input>(arguments);
    } catch (const std::system_error&) {
      cannot_execute(joined(arguments));
      return false;
    }
  }
  // A refused or late command gives false without a message.
  if (!viewer->write(help_page_command(topic), std::chrono::steady_clock::now() + command_patience)) {
    viewer.reset();
    return false;
  }
  return true;
}

bool help_viewer_show(std::string_view folder, std::string_view topic) {
  return help_viewer_show_with(help_viewer_program, folder, topic);
}

void help_viewer_close() { viewer.reset(); }

}  // namespace sombrelk
