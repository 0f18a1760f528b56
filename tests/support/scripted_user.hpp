#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/user_port.hpp"

namespace sombrelk {

/// The user of a test. For as long as it lives it is the user port: it records what is shown and answers from its
/// script. When the script has run out, a question gets No and a choice is cancelled.
///
/// The library may call it from any thread; the test looks at the records once those threads are done.
class scripted_user : public user_port {
 public:
  struct shown_text {
    std::string caption;
    std::string text;
    message_icon icon = message_icon::none;

    bool operator==(const shown_text&) const = default;
  };

  struct offered_choice {
    std::string title;
    std::vector<std::string> lines;
    size_t preselected = 0;
  };

  struct progress_bar {
    std::string caption;
    int total = 0;
    int position = 0;
    bool open = true;
  };

  scripted_user() : replaced_(install_user_port(this)) {}
  /// A port that was installed over this one while it lived, such as the window system's that started meanwhile, stays.
  ~scripted_user() override {
    if (user_port* over = install_user_port(replaced_); over != this) install_user_port(over);
  }

  // The script.
  std::deque<bool> answers;
  std::deque<std::optional<size_t>> picks;
  std::deque<std::optional<std::vector<bool>>> ticks;
  std::deque<std::optional<std::string>> typed_texts;  ///< for editors and for the name of a project
  std::vector<int> arrived_broadcasts;
  std::deque<std::optional<std::string>> chosen_files;

  // The records.
  std::vector<shown_text> messages;
  std::vector<shown_text> questions;
  std::vector<offered_choice> choices;
  std::vector<text_window> windows;
  std::vector<std::string> status_texts;
  std::vector<std::string> manual_pages;
  std::vector<progress_bar> progress_bars;
  std::atomic<int> pending_message_rounds = 0;  ///< how often the program let the windows handle their messages
  std::vector<int> broadcasts;
  std::vector<file_request> file_requests;

  /// The texts of the messages, without their captions.
  std::vector<std::string> message_texts() const {
    std::vector<std::string> texts;
    for (const auto& shown : messages) texts.push_back(shown.text);
    return texts;
  }

  /// Whether some message contains `part`.
  bool was_told(std::string_view part) const {
    return std::ranges::any_of(messages, [&](const auto& shown) { return shown.text.find(part) != std::string::npos; });
  }

  void message(std::string_view caption, std::string_view text, message_icon icon) override {
    record(messages, {std::string(caption), std::string(text), icon});
  }

  bool question(std::string_view caption, std::string_view text) override {
    record(questions, {std::string(caption), std::string(text), message_icon::question});
    return next_of(answers);
  }

  std::optional<size_t> choose(std::string_view title, std::span<const std::string> lines,
                               size_t preselected) override {
    record(choices, {std::string(title), {lines.begin(), lines.end()}, preselected});
    return next_of(picks);
  }

  std::optional<std::vector<bool>> tick(std::string_view title, std::span<const std::string> lines,
                                        const std::vector<bool>&) override {
    record(choices, {std::string(title), {lines.begin(), lines.end()}});
    return next_of(ticks);
  }

  std::string edit_text(const text_window& window) override {
    record(windows, window);
    return next_of(typed_texts).value_or(window.text);
  }

  std::optional<std::string> ask_project_name() override { return next_of(typed_texts); }
  std::optional<std::string> choose_file(const file_request& request) override {
    record(file_requests, request);
    return next_of(chosen_files);
  }
  void show_text(const text_window& window) override { record(windows, window); }
  void show_status(std::string_view text) override { record(status_texts, std::string(text)); }
  void show_manual(std::string_view, std::string_view page) override { record(manual_pages, std::string(page)); }
  void broadcast(int code) override { record(broadcasts, code); }

  bool broadcast_received(int code, bool consume) override {
    const std::lock_guard lock(lock_);
    return (consume ? std::erase(arrived_broadcasts, code) : std::ranges::count(arrived_broadcasts, code)) > 0;
  }

  int open_progress(std::string_view caption, int total) override {
    return record(progress_bars, {std::string(caption), total});
  }

  void set_progress(int bar, int position) override {
    const std::lock_guard lock(lock_);
    progress_bars.at(bar).position = position;
  }

  void process_pending_messages() override { ++pending_message_rounds; }

  void close_progress(int bar) override {
    const std::lock_guard lock(lock_);
    progress_bars.at(bar).open = false;
  }

 private:
  /// Gives the index of the new entry.
  template <class Entry>
  int record(std::vector<Entry>& entries, Entry entry) {
    const std::lock_guard lock(lock_);
    entries.push_back(std::move(entry));
    return static_cast<int>(entries.size()) - 1;
  }

  template <class Answer>
  Answer next_of(std::deque<Answer>& script) {
    const std::lock_guard lock(lock_);
    if (script.empty()) return {};
    const Answer answer = script.front();
    script.pop_front();
    return answer;
  }

  std::mutex lock_;
  user_port* replaced_;
};

}  // namespace sombrelk
