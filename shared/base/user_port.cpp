/*
 * Passes each request for the user on to the port that is installed at that moment, or to a
 * console port when there is none. The `Y_` functions add captions and fill in defaults, and then
 * make one call on `current_user_port`. A progress window differs: it holds on to the port it was
 * opened with, and gathers the steps of several threads in an atomic position that one thread at a
 * time reports.
 */
#include "base/user_port.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <system_error>

#include "base/text/translation.hpp"

namespace sombrelk {
namespace {

user_port console_port;
std::atomic<user_port*> installed_port = nullptr;

void write_to_error_output(std::string_view caption, std::string_view text, std::string_view tail = {}) {
  // One write, so that the messages of two threads do not mingle.
  const auto line = fmt::format("{}{}{}{}\n", caption, caption.empty() ? "" : ": ", text, tail);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void user_port::message(std::string_view caption, std::string_view text, message_icon) {
  write_to_error_output(caption, text);
}

bool user_port::question(std::string_view caption, std::string_view text) {
  // The answer is printed behind the question, so that the error output shows what was decided.
  write_to_error_output(caption, text, " " + translate("No"));
  return false;
}

std::optional<size_t> user_port::choose(std::string_view, std::span<const std::string>, size_t) { return std::nullopt; }

std::optional<std::vector<bool>> user_port::tick(std::string_view, std::span<const std::string>,
                                                 const std::vector<bool>&) {
  return std::nullopt;
}

// Swaps in one atomic step. The result is null when the console's port was in use, and can be
// passed back later to restore the former state.
user_port* install_user_port(user_port* port) { return installed_port.exchange(port); }

user_port& current_user_port() {
  // Read once, so that the test and the use below see the same pointer even when another thread
  // installs a port in between.
  user_port* const port = installed_port;
  return port ? *port : console_port;
}

void Y_messagebox(std::string_view caption, std::string_view text, message_icon icon) {
  current_user_port().message(caption, text, icon);
}

void Y_info_messagebox(std::string_view caption, std::string_view text) {
  Y_messagebox(caption, text, message_icon::information);
}

void Y_message(std::string_view text, message_kind kind) {
  if (kind == message_kind::informative)
    Y_info_messagebox(translate("Informative message"), text);
  else
    Y_messagebox(translate("Error message"), text, message_icon::exclamation);
}

void Y_windows_error_message(std::string_view action, int error) {
  // The cast makes a negative number print as its 32-bit pattern: -1 gives 00000000FFFFFFFF
  // instead of a minus sign and a 1.
  auto text =
      fmt::format("{0}{1} (0x{1:016X}). {2}{3}\r\n", translate("Windows error number "), static_cast<unsigned>(error),
                  translate(" Description: "), std::generic_category().message(error));
  if (!action.empty()) text += fmt::format("{}{}.\r\n", translate("Ruvo action at that moment: "), action);
  text += translate("This is a message from Windows, not from Ruvo.");
  Y_messagebox(translate("Windows system error message"), text, message_icon::stop);
}

bool Y_question(std::string_view text) { return Y_question_captioned(translate("Question"), text); }

bool Y_question_captioned(std::string_view caption, std::string_view text) {
  return current_user_port().question(caption, text);
}

std::optional<size_t> Y_popup_choice(std::string_view title, std::span<const std::string> lines, size_t preselected) {
  return current_user_port().choose(title, lines, preselected);
}

std::optional<std::vector<bool>> Y_popup_ticks(std::string_view title, std::span<const std::string> lines,
                                               const std::vector<bool>& preset) {
  return current_user_port().tick(title, lines, preset);
}

std::string Y_popup_edit_text(std::string_view title, std::string_view text, int width, int height) {
  return current_user_port().edit_text({std::string(title), std::string(text), width, height, false});
}

void Y_show_text_read_only(std::string_view title, std::string_view text, int width, int height) {
  current_user_port().show_text({std::string(title), std::string(text), width, height, true});
}

// Nothing comes back from this window; a caller that needs the edited text uses
// `Y_popup_edit_text`.
void Y_show_text_editor(std::string_view title, std::string_view text, int width, int height) {
  current_user_port().show_text({std::string(title), std::string(text), width, height, false});
}

void Y_set_statusbar_text(std::string_view text) { current_user_port().show_status(text); }

void Y_broadcast(int code) { current_user_port().broadcast(code); }

bool Y_broadcast_code_received(int code, bool consume) { return current_user_port().broadcast_received(code, consume); }

void Y_process_pending_messages() { current_user_port().process_pending_messages(); }

// The bar's number means something only to the port that gave it, so the reference is kept for the
// later calls. That port must outlive this object, even when another is installed meanwhile.
progress_window::progress_window(std::string_view caption, int total)
    : port_(current_user_port()), bar_(port_.open_progress(caption, total)) {}

// Threads that step the bar must have finished by now, since they use this object's mutex and
// position.
progress_window::~progress_window() { port_.close_progress(bar_); }

void progress_window::step() {
  ++position_;
  tell_position();
}

void progress_window::set_position(int position) {
  position_ = position;
  tell_position();
}

void progress_window::tell_position() {
  for (;;) {
    std::unique_lock telling(telling_, std::try_to_lock);
    if (!telling) return;  // the thread that tells sees this position when it looks again
    int told = 0;
    do {
      // Steps made during the call to the port are caught up in the next round, which may skip
      // positions: if 3 is being told while others step to 6, the next one told is 6.
      told = position_;
      port_.set_progress(bar_, told);
    } while (position_ != told);
    telling.unlock();
    // Another thread may step after the last comparison but before the unlock, fail to get the
    // lock and leave. With 5 told and the position now 6, this second look starts a new round;
    // without it the bar could stay at 5.
    if (position_ == told) return;
  }
}

}  // namespace sombrelk
