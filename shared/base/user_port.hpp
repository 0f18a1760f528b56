#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/system/monitors.hpp"

namespace sombrelk {

enum class message_icon : uint8_t { none, exclamation = 2, information, question, stop };

/// A text to be shown in a window of its own.
struct text_window {
  std::string title;
  std::string text;  ///< lines that end in CR LF
  int width = 80;    ///< characters
  int height = 24;   ///< lines
  bool read_only = true;
};

enum class file_dialog_kind {
  open,
  open_shared,  ///< a file that other programs may have open
  save,         ///< asks before an existing file is overwritten
};

/// A list of files that a dialog offers, such as "Ruvo files" with "*.hyd;*.ins".
struct file_filter {
  std::string description;
  std::string patterns;  ///< separated by ';'
};

/// What a file dialog asks.
struct file_request {
  std::string title;
  file_dialog_kind kind = file_dialog_kind::open;
  std::vector<file_filter> filters;
  std::string folder;  ///< where the dialog opens
  std::string name;    ///< proposed, without folder
};

/// The library's way to the user. A program with windows installs its own; this class itself is the console's port,
/// which never blocks: a message goes to standard error, a question answers No, a choice is cancelled and the rest
/// does nothing.
///
/// Every member may be called from any thread. Library code calls the `Y_` functions below, not the port.
class user_port {
 public:
  virtual ~user_port() = default;

  virtual void message(std::string_view caption, std::string_view text, message_icon icon);
  virtual bool question(std::string_view caption, std::string_view text);
  /// The index (from 0) of the line that the user picks; none when cancelled.
  virtual std::optional<size_t> choose(std::string_view title, std::span<const std::string> lines, size_t preselected);
  /// The ticks of the lines as the user leaves them; none when cancelled.
  virtual std::optional<std::vector<bool>> tick(std::string_view title, std::span<const std::string> lines,
                                                const std::vector<bool>& preset);
  /// The text of the window as the user leaves it.
  virtual std::string edit_text(const text_window& window) { return window.text; }
  /// The path of a project's files, without extension; none when cancelled.
  virtual std::optional<std::string> ask_project_name() { return std::nullopt; }
  /// The full name of the file that the user chose; none when cancelled.
  virtual std::optional<std::string> choose_file(const file_request&) { return std::nullopt; }
  virtual void show_text(const text_window&) {}
  virtual void show_status(std::string_view /*text*/) {}
  virtual void show_manual(std::string_view /*folder*/, std::string_view /*page*/) {}

  /// Opens a bar that runs from 0 to `total`, and gives the number by which the next two know it.
  virtual int open_progress(std::string_view /*caption*/, int /*total*/) { return 0; }
  virtual void set_progress(int /*bar*/, int /*position*/) {}
  virtual void close_progress(int /*bar*/) {}

  /// Tells the family's other running programs that the data known by `code` has changed.
  virtual void broadcast(int /*code*/) {}
  /// Whether another program has broadcast `code`. With `consume` the arrival is forgotten.
  virtual bool broadcast_received(int /*code*/, bool /*consume*/) { return false; }

  /// The settings have been loaded or saved, so the project's description in the captions may have changed.
  virtual void update_window_titles() {}
  /// The settings' output medium has been read from a file, and must be squared with the chosen printer.
  virtual void refresh_output_destination() {}

  virtual bool output_goes_to_preview() { return false; }
  virtual std::vector<monitor_entry> monitors() { return {}; }
  /// The pens, fonts and other drawing objects that the program holds.
  virtual std::uint32_t gui_object_count() { return 0; }

  /// Keeps the windows alive during long work.
  virtual void process_pending_messages() {}
  /// Called again and again by a thread that waits for other threads. A port that hands its calls to one thread
  /// carries them out here, or that thread and its workers would wait for each other for ever.
  virtual void serve_other_threads() {}
};

/// Makes `port` the user's port (null: the console's) and gives the one it replaces. The caller keeps it alive.
user_port* install_user_port(user_port* port);
user_port& current_user_port();

/// A message under a caption of the caller's. Like all below, it takes texts that are already translated.
void Y_messagebox(std::string_view caption, std::string_view text, message_icon icon);
void Y_info_messagebox(std::string_view caption, std::string_view text);

enum class message_kind { error, informative };
/// A message under the caption "Error message" or "Informative message".
void Y_message(std::string_view text, message_kind kind);

/// Reports the system's error number `error` (an errno value), met while the program was doing `action`.
void Y_windows_error_message(std::string_view action, int error);

/// True when the user answers Yes.
bool Y_question(std::string_view text);
bool Y_question_captioned(std::string_view caption, std::string_view text);

/// The index (from 0) of the line that the user picks; none when cancelled.
std::optional<size_t> Y_popup_choice(std::string_view title, std::span<const std::string> lines,
                                     size_t preselected = 0);

/// The ticks of the lines as the user leaves them; none when cancelled.
std::optional<std::vector<bool>> Y_popup_ticks(std::string_view title, std::span<const std::string> lines,
                                               const std::vector<bool>& preset);

/// The text as the user leaves it.
std::string Y_popup_edit_text(std::string_view title, std::string_view text, int width, int height);

void Y_show_text_read_only(std::string_view title, std::string_view text, int width, int height);
void Y_show_text_editor(std::string_view title, std::string_view text, int width, int height);
void Y_set_statusbar_text(std::string_view text);

void Y_broadcast(int code);
bool Y_broadcast_code_received(int code, bool consume);
void Y_process_pending_messages();

/// A progress bar of `total` steps, open for as long as this object lives.
class progress_window {
 public:
  progress_window(std::string_view caption, int total);
  progress_window(const progress_window&) = delete;
  progress_window& operator=(const progress_window&) = delete;
  ~progress_window();

  /// Advances the bar by one. Several threads may step the same bar.
  void step();
  void set_position(int position);

 private:
  /// Tells the bar the position until it stands still. Threads that step at once leave it to the one that tells, so
  /// that the bar ends at the last position and no thread waits for another.
  void tell_position();

  user_port& port_;
  int bar_;
  std::atomic<int> position_ = 0;
  std::mutex telling_;
};

}  // namespace sombrelk
