#pragma once

// The widget of a framework window and the image behind it.

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <mutex>

#include "ui/backend.hpp"

class QMdiArea;
class QScrollBar;

namespace sombrelk::qt {

class qt_core;

/// An image that callers draw on from any thread, and that a window's paint only copies. A printed page is a surface
/// too: its drawing goes straight to the printer's painter, so that texts stay texts.
struct surface {
  std::mutex lock;
  QImage image;
  QPainter* painter = nullptr;  ///< not owned; set for a printed page, whose image stays empty
  QSize painter_size;
};

/// Repaints the window whose image `id` is, if it is one.
void surface_changed(qt_core& core, surface_id id);

/// A window of the framework: it reports what the user does and shows its image.
class framework_window : public QWidget {
 public:
  framework_window(qt_core& core, window_id id, QWidget* parent) : QWidget(parent), core_(core), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  window_id id() const { return id_; }
  std::shared_ptr<surface> image() {
    if (!image_) {
      image_ = std::make_shared<surface>();
      image_->image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
      image_->image.fill(Qt::white);
    }
    return image_;
  }
  QMdiArea* area = nullptr;  // of a multi-window frame
  /// The window's scroll bar (0 horizontal, 1 vertical), made on first use along the bottom or the right edge.
  QScrollBar& scroll_bar(int which);

 protected:
  bool event(QEvent* event) override;  // sees Tab before focus handling takes it
  void keyPressEvent(QKeyEvent* key) override;
  void mouseMoveEvent(QMouseEvent* mouse) override { mouse_event(event_kind::mouse_move, *mouse); }
  void mousePressEvent(QMouseEvent* mouse) override { mouse_event(event_kind::button_down, *mouse); }
  void mouseReleaseEvent(QMouseEvent* mouse) override { mouse_event(event_kind::button_up, *mouse); }
  void mouseDoubleClickEvent(QMouseEvent* mouse) override { mouse_event(event_kind::double_click, *mouse); }
  void wheelEvent(QWheelEvent* wheel) override;
  void resizeEvent(QResizeEvent* resize) override;
  void closeEvent(QCloseEvent* close) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void changeEvent(QEvent* change) override;
  void paintEvent(QPaintEvent* paint) override;

 private:
  void mouse_event(event_kind kind, const QMouseEvent& mouse);
  void send(backend_event event);

  void place_scroll_bars();

  qt_core& core_;
  window_id id_;
  std::shared_ptr<surface> image_;
  QScrollBar* scroll_bars_[2] = {nullptr, nullptr};
};

}  // namespace sombrelk::qt
