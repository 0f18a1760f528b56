/*
 * Turns what Qt reports to a window into backend events and passes them to the core. The handlers
 * fill in the fields that matter for their event and call send(), which adds the window's id. The
 * window also makes its scroll bars when first asked for them and keeps them along its edges. What
 * it shows is the image in image_, which is read and replaced under that surface's lock because
 * drawing code paints on it too.
 */
#include "ui/qt/detail/framework_window.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "ui/qt/detail/input.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

void surface_changed(qt_core& core, surface_id id) { core.window_surface_changed(id); }

bool framework_window::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // QWidget would use these keys to move the focus, so they are taken out first and handled as
    // ordinary key presses.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void framework_window::keyPressEvent(QKeyEvent* key) {
  // Accelerators come first, and a key used by one is not also sent as a key or character. Code 0
  // marks keys that no accelerator can name.
  if (const int code = accelerator_key(*key);
      code != 0 && core_.send_accelerator(this, code, modifier_bits_of(key->modifiers())))
    return;
  if (auto translated = translate_key(*key)) send(*translated);
}

void framework_window::wheelEvent(QWheelEvent* wheel) {
  const QPoint at = wheel->position().toPoint();
  send({.kind = event_kind::wheel,
        .modifiers = modifier_bits_of(wheel->modifiers()),
        .buttons = buttons_of(wheel->buttons()),
        .point = {at.x(), at.y()},
        .delta = wheel->angleDelta().y()});
}

QScrollBar& framework_window::scroll_bar(int which) {
  if (!scroll_bars_[which]) {
    auto* made = new QScrollBar(which == 0 ? Qt::Horizontal : Qt::Vertical, this);
    // This signal follows the user's actions and not setValue(), so moves made by the program are
    // not reported back.
    QObject::connect(made, &QAbstractSlider::actionTriggered, [this, made, which](int action) {
      scroll_request request = scroll_request::end;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
          request = scroll_request::line_up;
          break;
        case QAbstractSlider::SliderSingleStepAdd:
          request = scroll_request::line_down;
          break;
        case QAbstractSlider::SliderPageStepSub:
          request = scroll_request::page_up;
          break;
        case QAbstractSlider::SliderPageStepAdd:
          request = scroll_request::page_down;
          break;
        case QAbstractSlider::SliderMove:
          request = scroll_request::thumb_track;
          break;
        // Other actions send nothing, so the initial value of request does not get out.
        default:
          return;
      }
      // When this signal arrives the slider position is already new but value() is still the old
      // one.
      send({.kind = event_kind::scroll, .bar = which, .request = request, .position = made->sliderPosition()});
    });
    // A drag sends thumb_track on the way and thumb_position once the thumb is let go.
    QObject::connect(made, &QAbstractSlider::sliderReleased, [this, made, which] {
      send({.kind = event_kind::scroll,
            .bar = which,
            .request = scroll_request::thumb_position,
            .position = made->sliderPosition()});
    });
    // Stored before the layout call, which places just the bars it finds here.
    scroll_bars_[which] = made;
    place_scroll_bars();
    made->show();
  }
  return *scroll_bars_[which];
}

void framework_window::place_scroll_bars() {
  const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Each bar leaves the corner free if the other exists. In a window of 300 by 200 with bars 16
  // thick, the horizontal one is 284 wide and the vertical one 184 high.
  const int right = scroll_bars_[1] ? thickness : 0;
  const int bottom = scroll_bars_[0] ? thickness : 0;
  if (scroll_bars_[0]) scroll_bars_[0]->setGeometry(0, height() - thickness, width() - right, thickness);
  if (scroll_bars_[1]) scroll_bars_[1]->setGeometry(width() - thickness, 0, thickness, height() - bottom);
}

void framework_window::resizeEvent(QResizeEvent*) {
  place_scroll_bars();
  if (image_) {
    const std::scoped_lock hold(image_->lock);
    // A window without area keeps its old image, since a QImage of that size would be null and the
    // picture lost.
    if (image_->image.size() != size() && width() > 0 && height() > 0) {
      QImage larger(width(), height(), QImage::Format_RGB32);
      larger.fill(Qt::white);
      QPainter painter(&larger);
      painter.drawImage(0, 0, image_->image);
      // The painter must let go of the new image before it is moved.
      painter.end();
      image_->image = std::move(larger);
    }
  }
  // Sent after the image lock is released, so a handler can draw on the window at once.
  send({.kind = event_kind::resized, .size = {width(), height()}});
}

void framework_window::closeEvent(QCloseEvent* close) {
  // Ignoring the event keeps the window open; closing is left to whoever receives the request.
  close->ignore();
  send({.kind = event_kind::close_request});
}

void framework_window::focusInEvent(QFocusEvent*) { send({.kind = event_kind::focus_in}); }
void framework_window::focusOutEvent(QFocusEvent*) { send({.kind = event_kind::focus_out}); }

void framework_window::changeEvent(QEvent* change) {
  if (change->type() == QEvent::ActivationChange)
    send({.kind = isActiveWindow() ? event_kind::activated : event_kind::deactivated});
  QWidget::changeEvent(change);
}

void framework_window::paintEvent(QPaintEvent* paint) {
  QPainter painter(this);
  if (!image_) {
    painter.fillRect(paint->rect(), Qt::white);
    return;
  }
  const std::scoped_lock hold(image_->lock);
  // Copies just the exposed part, at the same coordinates and unscaled.
  painter.drawImage(paint->rect(), image_->image, paint->rect());
}

// The event carries both the button that caused it and the set of buttons held down.
void framework_window::mouse_event(event_kind kind, const QMouseEvent& mouse) {
  const QPoint at = mouse.position().toPoint();
  send({.kind = kind,
        .modifiers = modifier_bits_of(mouse.modifiers()),
        .button = button_of(mouse.button()),
        .buttons = buttons_of(mouse.buttons()),
        .point = {at.x(), at.y()}});
}

void framework_window::send(backend_event event) {
  event.window = id_;
  core_.send(event);
}

}  // namespace sombrelk::qt
