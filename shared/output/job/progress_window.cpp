#include "output/job/detail/progress_window.hpp"

#include <memory>
#include <string>

#include "base/text/translation.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

constexpr int close_command = 2;

/// The count of the window, and its end when the user closes it.
class progress_events final : public dialog_events {
 public:
  void initialise(window_id) override {}
  void notify(window_id, int, control_notification) override {}
  void close_requested(window_id dialog) override {
    if (window_backend* backend = ui_backend()) backend->end_dialog(dialog, close_command);
  }
  int pages = 0;
};

/// One window at a time: that of the running pass.
std::unique_ptr<progress_events> events;

bool is_open(window_id window) {
  window_backend* backend = ui_backend();
  return backend && window != window_id::none && backend->is_window(window);
}

}  // namespace

window_id PRS_open_progress_window() {
  window_backend* backend = ui_backend();
  if (!backend) return window_id::none;
  events = std::make_unique<progress_events>();
  const window_info_type* main = Y_root_window();
  const dialog_spec spec{.title = translate("Ruvo is printing"),
                         .x = 40,
                         .y = 40,
                         .width = 120,
                         .height = 20,
                         .owner = main ? main->hwnd : window_id::none,
                         .controls = {{.kind = control_kind::label,
                                       .id = -1,
                                       .text = translate("Page"),
                                       .x = 25,
                                       .y = 5,
                                       .width = 75,
                                       .height = 10},
                                      {.kind = control_kind::label,
                                       .id = progress_page_control,
                                       .text = "0",
                                       .x = 80,
                                       .y = 5,
                                       .width = 25,
                                       .height = 10}}};
  return backend->open_modeless_dialog(spec, events.get());
}

void PRS_progress_window_page(window_id window) {
  if (!is_open(window) || !events) return;
  window_backend& backend = *ui_backend();
  backend.set_control_text(backend.dialog_control(window, progress_page_control), std::to_string(++events->pages));
}

void PRS_close_progress_window(window_id& window) {
  if (is_open(window)) ui_backend()->end_dialog(window, close_command);
  window = window_id::none;
  events.reset();
}

}  // namespace sombrelk
