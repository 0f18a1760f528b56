/*
 * Carries the library's requests to the user over to windows on the GUI thread. Most methods wrap
 * their work in a job for `run_on_gui_thread`, which runs it at once or queues it, wakes the GUI
 * thread and waits; results come back through variables that the job captures by reference. The
 * queue is shared between threads under `lock_`, and `serve_other_threads` empties it. Before
 * `attach` and after `detach` there is no backend, and the methods then fall back on the base
 * class, do nothing or return an empty result.
 */
#include "ui/window_user_port.hpp"

#include <algorithm>
#include <future>

#include "base/system/thread_identity.hpp"
#include "ui/detail/broadcast.hpp"
#include "ui/detail/help_viewer.hpp"
#include "ui/detail/progress.hpp"
#include "ui/detail/project_names.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {

void framework_user_port::attach(window_backend& backend) {
  backend_ = &backend;
  start_broadcasts(backend);
}

// The order matters: `serve_other_threads` returns at once without a backend, so the threads still
// waiting are answered before the pointer is cleared. Call this on the GUI thread, since on
// another one the queue is not served.
void framework_user_port::detach() {
  stop_broadcasts();
  serve_other_threads();
  backend_ = nullptr;
}

void framework_user_port::run_on_gui_thread(const std::function<void()>& job) {
  // The GUI thread must not queue and wait for itself, so it runs the job directly.
  if (!backend_ || backend_->on_gui_thread()) {
    job();
    return;
  }
  std::promise<void> done;
  auto answer = done.get_future();
  {
    const std::scoped_lock hold(lock_);
    // The entry refers to the job and the promise of this call, so the caller has to stay here
    // until the promise is fulfilled.
    requests_.emplace_back([&] {
      job();
      done.set_value();
    });
  }
  // The posted call may find the queue already emptied by a GUI thread that served it while
  // waiting; it then simply returns.
  backend_->post([this] { serve_other_threads(); });
  answer.wait();
}

void framework_user_port::serve_other_threads() {
  if (!backend_ || !backend_->on_gui_thread()) return;
  for (;;) {
    std::function<void()> request;
    {
      const std::scoped_lock hold(lock_);
      if (requests_.empty()) return;
      // A request is taken out before it runs, so a nested call of this function cannot run it
      // twice. It runs after the lock is released, because it may show a box for a long time while
      // other threads add requests.
      request = std::move(requests_.front());
      requests_.pop_front();
    }
    request();
  }
}

void framework_user_port::message(std::string_view caption, std::string_view text, message_icon icon) {
  if (!backend_) return user_port::message(caption, text, icon);
  // A box from another thread has no window of that thread to stand on.
  const bool own_thread = backend_->on_gui_thread();
  run_on_gui_thread([&] {
    // Lives until the box is closed, and then gives the program's frames their earlier state back.
    const program_windows_disabled disabled;
    backend_->message_box(own_thread ? Y_owner_window() : window_id::none, caption, text, icon);
  });
}

bool framework_user_port::question(std::string_view caption, std::string_view text) {
  if (!backend_) return user_port::question(caption, text);
  bool yes = false;
  run_on_gui_thread([&] { yes = backend_->yes_no_box(Y_owner_window(), caption, text); });
  return yes;
}

std::optional<size_t> framework_user_port::choose(std::string_view title, std::span<const std::string> lines,
                                                  size_t preselected) {
  if (!backend_) return user_port::choose(title, lines, preselected);
  popup_choice_result choice;
  // The popup counts lines from 1 and this interface from 0: preselected 2 is passed as 3, and a
  // chosen 3 is returned as 2. A choice of 0 or less means that nothing was chosen.
  run_on_gui_thread([&] { choice = Y_popup_choice_among(title, lines, static_cast<int>(preselected) + 1, false); });
  if (choice.chosen <= 0) return std::nullopt;
  return static_cast<size_t>(choice.chosen - 1);
}

std::optional<std::vector<bool>> framework_user_port::tick(std::string_view title, std::span<const std::string> lines,
                                                           const std::vector<bool>& preset) {
  if (!backend_) return user_port::tick(title, lines, preset);
  auto schema = ywin_new_array_1_to_n(static_cast<int>(lines.size()) + 1);
  // Line i goes to element i + 1 of the schema, and the ticks are read back from the same places.
  // Lines beyond the end of `preset` start unticked.
  for (size_t i = 0; i < lines.size(); ++i) {
    auto& line = schema[static_cast<int>(i) + 1];
    line.data_type = popup_menu_data_type::popup_check;
    line.text = lines[i];
    line.checked = i < preset.size() && preset[i];
  }
  // Starts as true, so ticks are returned only when the menu reports that it was not cancelled.
  bool cancelled = true;
  run_on_gui_thread([&] { Y_popup_menu(title, schema, true, true, cancelled); });
  if (cancelled) return std::nullopt;
  std::vector<bool> ticks;
  for (size_t i = 0; i < lines.size(); ++i) ticks.push_back(schema[static_cast<int>(i) + 1].checked);
  return ticks;
}

namespace {

// Room for the text to grow while it is edited: a text of 100 characters gets a buffer of 4196.
constexpr int32_t spare_characters = 4096;

}  // namespace

std::string framework_user_port::edit_text(const text_window& window) {
  if (!backend_) return user_port::edit_text(window);
  char_buffer buffer = char_buffer::zeroed(static_cast<int32_t>(window.text.size()) + spare_characters);
  buffer.put_text(window.text);
  run_on_gui_thread([&] { Y_popup_text_buffer(window.title, &buffer, window.width, window.height); });
  return std::string(buffer.text());
}

void framework_user_port::show_text(const text_window& window) {
  if (!backend_) return;
  if (window.read_only) {
    run_on_gui_thread([&] { Y_popup_text_list(window.title, window.text, window.width, window.height); });
  } else {
    edit_text(window);
  }
}

void framework_user_port::show_status(std::string_view text) {
  if (!backend_) return;
  run_on_gui_thread([&] { Y_set_statusbar_text(Y_root_window(), text); });
}

// The window's handle serves as the bar's number, and `set_progress` and `close_progress` turn it
// back into a handle.
int framework_user_port::open_progress(std::string_view caption, int total) {
  if (!backend_) return 0;
  window_id bar = window_id::none;
  run_on_gui_thread([&] { bar = Y_open_progress_window(caption, 50, 0, total); });
  return static_cast<int>(bar);
}

void framework_user_port::set_progress(int bar, int position) {
  Y_progress_set_position(static_cast<window_id>(bar), position);
}

void framework_user_port::close_progress(int bar) {
  if (!backend_) return;
  run_on_gui_thread([&] { Y_close_progress_window(static_cast<window_id>(bar)); });
}

std::optional<std::string> framework_user_port::ask_project_name() {
  if (!backend_) return user_port::ask_project_name();
  std::optional<std::string> name;
  run_on_gui_thread([&] { name = Y_choose_project_name(); });
  return name;
}

std::optional<std::string> framework_user_port::choose_file(const file_request& request) {
  if (!backend_) return user_port::choose_file(request);
  // The toolkit's filters read "Description (*.a *.b)".
  std::vector<std::string> filters;
  for (const auto& filter : request.filters) {
    std::string patterns = filter.patterns;
    // Patterns arrive separated by semicolons: "Text" with "*.txt;*.log" becomes "Text (*.txt
    // *.log)".
    std::ranges::replace(patterns, ';', ' ');
    filters.push_back(filter.description + " (" + patterns + ")");
  }
  std::string start = request.folder;
  // Folder "/data" and name "a.txt" give "/data/a.txt". An empty folder gets no slash, which would
  // otherwise make the name start at the root.
  if (!start.empty() && start.back() != '/' && start.back() != '\\') start += '/';
  start += request.name;
  std::optional<std::string> chosen;
  run_on_gui_thread([&] {
    chosen = request.kind == file_dialog_kind::save
                 ? backend_->choose_file_to_save(Y_owner_window(), request.title, start, filters)
                 : backend_->choose_file(Y_owner_window(), request.title, start, filters);
  });
  return chosen;
}

void framework_user_port::show_manual(std::string_view folder, std::string_view page) {
  run_on_gui_thread([&] { help_viewer_show(folder, page); });
}

void framework_user_port::broadcast(int code) { Y_broadcast_message(1, code); }

bool framework_user_port::broadcast_received(int code, bool consume) {
  bool kept = false;
  run_on_gui_thread([&] {
    // Notices that have arrived are taken in first, so that the check below can see them.
    Y_receive_broadcasts();
    kept = Y_broadcast_code_kept(code, consume);
  });
  return kept;
}

std::vector<monitor_entry> framework_user_port::monitors() {
  if (!backend_) return {};
  std::vector<monitor_entry> found;
  run_on_gui_thread([&] { found = backend_->monitors(); });
  return found;
}

// Does nothing on other threads. Waiting threads are served before the window events are handled.
void framework_user_port::process_pending_messages() {
  if (backend_ && backend_->on_gui_thread()) {
    serve_other_threads();
    backend_->dispatch_pending();
  }
}

}  // namespace sombrelk
