#pragma once

// The library's way to the user when the program has windows. Boxes, questions and choices asked on other threads
// are carried out on the GUI thread; the asking thread waits for the answer. A GUI thread that waits for workers
// serves those requests meanwhile (`serve_other_threads`), so neither waits for the other for ever.

#include <deque>
#include <functional>
#include <mutex>

#include "base/user_port.hpp"
#include "ui/backend.hpp"

namespace sombrelk {

class framework_user_port final : public user_port {
 public:
  /// Starts using `backend`, and takes part in the notices between programs.
  void attach(window_backend& backend);
  void detach();

  void message(std::string_view caption, std::string_view text, message_icon icon) override;
  bool question(std::string_view caption, std::string_view text) override;
  std::optional<size_t> choose(std::string_view title, std::span<const std::string> lines, size_t preselected) override;
  std::optional<std::vector<bool>> tick(std::string_view title, std::span<const std::string> lines,
                                        const std::vector<bool>& preset) override;
  std::string edit_text(const text_window& window) override;
  void show_text(const text_window& window) override;
  /// In the status bar of the program's main window.
  void show_status(std::string_view text) override;
  int open_progress(std::string_view caption, int total) override;
  void set_progress(int bar, int position) override;
  void close_progress(int bar) override;
  std::optional<std::string> ask_project_name() override;
  std::optional<std::string> choose_file(const file_request& request) override;
  void show_manual(std::string_view folder, std::string_view page) override;
  void broadcast(int code) override;
  bool broadcast_received(int code, bool consume) override;
  std::vector<monitor_entry> monitors() override;
  void process_pending_messages() override;
  void serve_other_threads() override;

 private:
  /// Runs `job` on the GUI thread and waits for it there.
  void run_on_gui_thread(const std::function<void()>& job);

  window_backend* backend_ = nullptr;
  std::mutex lock_;
  std::deque<std::function<void()>> requests_;
};

}  // namespace sombrelk
