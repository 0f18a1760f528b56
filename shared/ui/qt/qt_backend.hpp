#pragma once

// The window framework on Qt. Starting it makes this thread the GUI thread, installs the backend for the framework
// and the framework's user port for the library, and puts both back when it ends. The environment's
// QT_QPA_PLATFORM chooses the display ("offscreen" needs none).

#include <memory>

#include "ui/backend.hpp"

class QWidget;

namespace sombrelk {

class qt_backend_session {
 public:
  qt_backend_session();
  qt_backend_session(const qt_backend_session&) = delete;
  qt_backend_session& operator=(const qt_backend_session&) = delete;
  ~qt_backend_session();

  window_backend& backend();

 private:
  struct parts;
  std::unique_ptr<parts> parts_;
};

/// The widget behind a window, a dialog or a control, for the backend's own code; null when there is none.
QWidget* qt_widget(window_id window);

}  // namespace sombrelk
