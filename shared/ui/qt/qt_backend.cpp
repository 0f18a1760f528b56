#include "ui/qt/qt_backend.hpp"

#include <QApplication>
#include <clocale>
#include <memory>

#include "compat/errors.hpp"
#include "ui/event_dispatch.hpp"
#include "ui/qt/detail/qt_core.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_user_port.hpp"

namespace sombrelk::qt {

qt_core* running_core = nullptr;

qt_core::qt_core()
    : drawing_(*this),
      menus_([this](window_id id) { return widget(id); }, [this](const backend_event& event) { send(event); },
             [this](surface_id id) { return drawing_.image_copy(id); }),
      gui_thread_(std::this_thread::get_id()) {
  running_core = this;
}

qt_core::~qt_core() {
  for (auto& [id, widget] : widgets_)
    if (widget && !widget->parent()) delete widget.data();
  running_core = nullptr;
}

void qt_core::send(const backend_event& event) {
  if (sink_) sink_->on_event(event);
}

QWidget* qt_core::widget(window_id id) const {
  const auto found = widgets_.find(id);
  return found == widgets_.end() ? nullptr : found->second.data();
}

window_id qt_core::add(QWidget* widget) {
  const auto id = static_cast<window_id>(++last_id_);
  widgets_[id] = widget;
  return id;
}

void qt_core::window_surface_changed(surface_id id) {
  // A window whose image changed is repainted from it; other threads ask the GUI thread to do that.
  window_id window = window_id::none;
  {
    const std::scoped_lock hold(surface_map_lock_);
    const auto found = window_of_surface_.find(id);
    if (found == window_of_surface_.end()) return;
    window = found->second;
  }
  if (on_gui_thread()) {
    if (auto* shown = widget(window)) shown->update();
  } else {
    post([this, window] {
      if (auto* shown = widget(window)) shown->update();
    });
  }
}

surface_id qt_core::surface_of(framework_window& window) {
  const std::scoped_lock hold(surface_map_lock_);
  for (const auto& [surface, owner] : window_of_surface_)
    if (owner == window.id()) return surface;
  const surface_id id = drawing_.add_window_surface(window.image());
  window_of_surface_[id] = window.id();
  return id;
}

}  // namespace sombrelk::qt

namespace sombrelk {

struct qt_backend_session::parts {
  int argc = 1;
  char name[16] = "sombrelk";
  char* argv[2] = {name, nullptr};
  QApplication application{argc, argv};
  qt::qt_core core;
  framework_event_sink events;
  window_backend* previous_backend = nullptr;
  framework_user_port port;
  user_port* previous_port = nullptr;
};

qt_backend_session::qt_backend_session() {
  require(QCoreApplication::instance() == nullptr, "Qt started twice");
  parts_ = std::make_unique<parts>();
  // Qt takes the locale of the environment; numbers are read and written without it.
  std::setlocale(LC_NUMERIC, "C");
  parts_->previous_backend = install_ui_backend(&parts_->core);
  parts_->core.set_event_sink(&parts_->events);
  Y_set_window_disabling(true);
  parts_->port.attach(parts_->core);
  parts_->previous_port = install_user_port(&parts_->port);
}

qt_backend_session::~qt_backend_session() {
  install_user_port(parts_->previous_port);
  parts_->port.detach();
  Y_set_window_disabling(false);
  parts_->core.set_event_sink(nullptr);
  install_ui_backend(parts_->previous_backend);
}

window_backend& qt_backend_session::backend() { return parts_->core; }

QWidget* qt_widget(window_id window) { return qt::running_core ? qt::running_core->widget(window) : nullptr; }

}  // namespace sombrelk
