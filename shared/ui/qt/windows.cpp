// Windows: making, placing, showing and painting them, and the input they take.

#include "ui/qt/detail/qt_core.hpp"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

namespace {

/// Keeps a window inside a frame from being dragged by its caption. A press there still makes it the frame's active
/// window, and the caption's buttons work as ever.
class caption_lock : public QObject {
 public:
  explicit caption_lock(QMdiSubWindow* sub) : QObject(sub) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window that is being destroyed is no longer a frame's window by the time its last events pass here.
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (!sub) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !on_caption(*sub, press->position().toPoint())) return false;
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        held_on_caption_ = true;
        return true;
      }
      // The window would follow the pointer while the button is held, press or no press.
      case QEvent::MouseMove:
        return held_on_caption_;
      case QEvent::MouseButtonRelease:
        // The window hears the release, which ends the move that it had prepared for when the pointer came over
        // the caption.
        held_on_caption_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  static bool on_caption(const QMdiSubWindow& sub, QPoint at) {
    if (sub.isMaximized() || sub.isMinimized()) return false;
    QStyleOptionTitleBar caption;
    caption.initFrom(&sub);
    caption.titleBarFlags = sub.windowFlags();
    caption.titleBarState = static_cast<int>(sub.windowState());
    caption.subControls = QStyle::SC_All;
    const int height = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &caption, &sub);
    caption.rect = QRect(0, 0, sub.width(), height);
    if (!caption.rect.contains(at)) return false;
    const QStyle::SubControl hit = sub.style()->hitTestComplexControl(QStyle::CC_TitleBar, &caption, at, &sub);
    return hit == QStyle::SC_TitleBarLabel || hit == QStyle::SC_None;
  }

  bool held_on_caption_ = false;
};

}  // namespace

window_id qt_core::create_window(const window_spec& spec) {
  QWidget* parent = widget(spec.parent);
  const auto id = static_cast<window_id>(last_id_ + 1);
  framework_window* made = nullptr;
  switch (spec.role) {
    case window_role::top_level:
    case window_role::mdi_frame:
      made = new framework_window(*this, id, nullptr);
      break;
    case window_role::mdi_child: {
      made = new framework_window(*this, id, nullptr);
      auto* frame = dynamic_cast<framework_window*>(parent);
      if (frame && frame->area) {
        QMdiSubWindow* sub = frame->area->addSubWindow(made);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(neutral_icon(16, qtext(spec.title)));
        if (!spec.caption_drags) sub->installEventFilter(new caption_lock(sub));
        // The frame's active child changes whether or not the frame itself is active.
        QObject::connect(
            sub, &QMdiSubWindow::windowStateChanged, [this, id](Qt::WindowStates before, Qt::WindowStates now) {
              if (((before ^ now) & Qt::WindowActive) == 0) return;
              send({.kind = (now & Qt::WindowActive) ? event_kind::mdi_activated : event_kind::mdi_deactivated,
                    .window = id});
            });
      }
      break;
    }
    case window_role::child:
    case window_role::control_host:
      made = new framework_window(*this, id, parent);
      break;
  }
  if (spec.role == window_role::mdi_frame) {
    made->area = new QMdiArea(made);
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(made->area);
  }
  if (!spec.close_box && made->isWindow()) made->setWindowFlag(Qt::WindowCloseButtonHint, false);
  add(made);
  made->setWindowTitle(qtext(spec.title));
  if (spec.geometry.width() > 0 && spec.geometry.height() > 0) place(made, spec.geometry);
  send({.kind = event_kind::created, .window = id});
  if (spec.visible) show_widget(made);
  return id;
}

void qt_core::destroy_window(window_id id) {
  QWidget* gone = widget(id);
  if (!gone) return;
  send({.kind = event_kind::destroyed, .window = id});
  menus_.forget_window(id);
  forget(gone);
  gone->hide();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(gone->parentWidget())) sub->deleteLater();
  gone->deleteLater();
}

pixel_rect qt_core::frame_geometry(window_id id) {
  QWidget* shown = widget(id);
  return shown ? prect(shown->frameGeometry()) : pixel_rect{};
}

pixel_rect qt_core::client_geometry(window_id id) {
  QWidget* shown = widget(id);
  return shown ? prect(shown->geometry()) : pixel_rect{};
}

pixel_rect qt_core::child_area(window_id id) {
  QWidget* shown = widget(id);
  if (!shown) return {};
  if (auto* frame = dynamic_cast<framework_window*>(shown); frame && frame->area) {
    if (QLayout* layout = frame->layout()) layout->activate();
    return prect(frame->area->viewport()->geometry().translated(frame->area->pos()));
  }
  // What a window's menu bar, toolbar and status bar leave of it.
  if (QLayout* layout = shown->layout()) layout->activate();
  QRect free = shown->rect();
  if (auto* bar = shown->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); bar && !bar->isHidden())
    free.setTop(std::max(free.top(), bar->geometry().bottom() + 1));
  if (auto* bar = shown->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly); bar && !bar->isHidden()) {
    if (bar->orientation() == Qt::Vertical) {
      free.setLeft(bar->geometry().right() + 1);
      free.setTop(std::max(free.top(), bar->geometry().top()));
    } else {
      free.setTop(std::max(free.top(), bar->geometry().bottom() + 1));
    }
  }
  if (auto* bar = shown->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); bar && !bar->isHidden())
    free.setBottom(bar->geometry().top() - 1);
  return prect(free);
}

void qt_core::set_geometry(window_id id, pixel_rect client) {
  if (QWidget* shown = widget(id)) place(shown, client);
}

void qt_core::show(window_id id, window_show how) {
  QWidget* shown = widget(id);
  if (!shown) return;
  switch (how) {
    case window_show::hide:
      shown->hide();
      break;
    case window_show::normal:
      if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
      else if (shown->isWindow() && shown->isMinimized())
        shown->showNormal();
      show_widget(shown);
      break;
    case window_show::minimised:
      shown->showMinimized();
      break;
    case window_show::maximised:
      shown->showMaximized();
      break;
  }
}

void qt_core::enable(window_id id, bool enabled) {
  QWidget* shown = widget(id);
  if (!shown) return;
  shown->setEnabled(enabled);
  // Qt disables a widget's own windows with it; the dialogs and boxes that a window owns stay usable, or a dialog
  // could never be answered while its owner waits for it.
  if (!enabled)
    for (QWidget* child : shown->findChildren<QWidget*>())
      if (child->isWindow() && !child->testAttribute(Qt::WA_ForceDisabled)) child->setEnabled(true);
}

bool qt_core::is_enabled(window_id id) {
  QWidget* shown = widget(id);
  return shown && !shown->testAttribute(Qt::WA_ForceDisabled);
}

void qt_core::set_title(window_id id, std::string_view title) {
  if (QWidget* shown = widget(id)) shown->setWindowTitle(qtext(title));
}

void qt_core::set_focus(window_id id) {
  if (QWidget* shown = widget(id)) shown->setFocus(Qt::OtherFocusReason);
}

void qt_core::activate(window_id id) {
  if (QWidget* shown = widget(id)) {
    shown->raise();
    shown->activateWindow();
  }
}

void qt_core::cascade(window_id frame) {
  if (auto* window = dynamic_cast<framework_window*>(widget(frame)); window && window->area)
    window->area->cascadeSubWindows();
}

void qt_core::tile(window_id frame) {
  if (auto* window = dynamic_cast<framework_window*>(widget(frame)); window && window->area)
    window->area->tileSubWindows();
}

void qt_core::invalidate(window_id id, std::optional<pixel_rect> area) {
  auto* window = dynamic_cast<framework_window*>(widget(id));
  if (!window) return;
  const QRect rect = area ? qrect(*area) : window->rect();
  pending_paint_[id] = pending_paint_[id].united(rect);
  if (pending_paint_[id] == rect) post([this, id] { raise_paint(id); });
}

void qt_core::update_now(window_id id) {
  raise_paint(id);
  if (QWidget* shown = widget(id)) shown->repaint();
}

bool qt_core::save_screenshot(window_id id, const std::string& path) {
  QWidget* shown = widget(id);
  if (!shown) return false;
  QWidget* whole = shown->window();
  return whole->grab().save(QString::fromStdString(path), "PNG");
}

void qt_core::set_timer(window_id id, int timer, int milliseconds) {
  const auto key = std::pair(id, timer);
  if (milliseconds <= 0) {
    if (const auto found = timers_.find(key); found != timers_.end()) {
      delete found->second.data();
      timers_.erase(found);
    }
    return;
  }
  QPointer<QTimer>& slot = timers_[key];
  if (!slot) {
    slot = new QTimer(widget(id));
    QObject::connect(slot, &QTimer::timeout,
                     [this, id, timer] { send({.kind = event_kind::timer, .window = id, .id = timer}); });
  }
  slot->start(milliseconds);
}

void qt_core::set_cursor(window_id id, std::uint8_t shape) {
  static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::ArrowCursor,     Qt::PointingHandCursor,
                                           Qt::WaitCursor,  Qt::ForbiddenCursor, Qt::WhatsThisCursor,
                                           Qt::IBeamCursor, Qt::SizeHorCursor,   Qt::CrossCursor};
  if (QWidget* shown = widget(id)) shown->setCursor(shapes[std::min<int>(shape, 8)]);
}

pixel_point qt_core::pointer_position() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

void qt_core::capture_pointer(window_id id, bool capture) {
  if (QWidget* shown = widget(id)) capture ? shown->grabMouse() : shown->releaseMouse();
}

void qt_core::set_scroll_bar(window_id id, int bar, int minimum, int maximum, int page, int position) {
  auto* window = dynamic_cast<framework_window*>(widget(id));
  if (!window) return;
  QScrollBar& shown = window->scroll_bar(bar == 0 ? 0 : 1);
  const QSignalBlocker quiet(shown);
  shown.setRange(minimum, std::max(minimum, maximum - std::max(0, page - 1)));
  shown.setPageStep(std::max(1, page));
  shown.setValue(position);
}

void qt_core::show_caret(window_id id, pixel_rect caret, bool shown) {
  auto* window = dynamic_cast<framework_window*>(widget(id));
  if (!window) return;
  const auto target = surface_of(*window);
  drawing_.rectangle(target, {.mode = raster_mode::xor_pen}, {.kind = brush_kind::solid, .color = 0xFFFFFF}, caret);
  (void)shown;  // a caret is drawn by exclusive or, so showing and hiding are the same stroke
}

bool qt_core::is_minimised(window_id id) {
  QWidget* shown = widget(id);
  if (!shown) return false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) return sub->isMinimized();
  return shown->window()->isMinimized();
}

bool qt_core::is_maximised(window_id id) {
  QWidget* shown = widget(id);
  if (!shown) return false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) return sub->isMaximized();
  return shown->window()->isMaximized();
}

pixel_rect qt_core::normal_geometry(window_id id) {
  QWidget* shown = widget(id);
  if (!shown) return {};
  const QRect normal = shown->window()->normalGeometry();
  return prect(normal.isValid() ? normal : shown->window()->geometry());
}

pixel_point qt_core::to_screen(window_id id, pixel_point client) {
  QWidget* shown = widget(id);
  if (!shown) return client;
  const QPoint at = shown->mapToGlobal(QPoint(client.x, client.y));
  return {at.x(), at.y()};
}

bool qt_core::send_accelerator(QWidget* from, int key, std::uint8_t modifiers) {
  const auto [window, command] =
      menus_.accelerated(from, key, modifiers, [this](const QWidget* shown) { return id_of(shown); });
  if (command == 0) return false;
  send({.kind = event_kind::command, .window = window, .id = command, .from_accelerator = true});
  return true;
}

void qt_core::raise_paint(window_id id) {
  const auto found = pending_paint_.find(id);
  if (found == pending_paint_.end()) return;
  const QRect rect = found->second;
  pending_paint_.erase(found);
  send({.kind = event_kind::paint, .window = id, .rect = prect(rect)});
  if (QWidget* shown = widget(id)) shown->update(rect);
}

window_id qt_core::id_of(const QWidget* shown) const {
  for (const auto& [id, known] : widgets_)
    if (known == shown) return id;
  return window_id::none;
}

void qt_core::place(QWidget* shown, pixel_rect rect) {
  if (shown->isWindow())
    shown->setGeometry(qrect(rect));
  else if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget()))
    sub->setGeometry(qrect(rect));
  else
    shown->setGeometry(qrect(rect));
}

void qt_core::show_widget(QWidget* shown) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) sub->show();
  shown->show();
}

void qt_core::forget(QWidget* gone) {
  for (auto entry = widgets_.begin(); entry != widgets_.end();) {
    QWidget* known = entry->second.data();
    if (known == gone || (known && gone->isAncestorOf(known)))
      entry = widgets_.erase(entry);
    else
      ++entry;
  }
  for (auto entry = dialog_controls_.begin(); entry != dialog_controls_.end();)
    entry = widgets_.contains(entry->second) ? std::next(entry) : dialog_controls_.erase(entry);
  for (auto entry = dialog_events_.begin(); entry != dialog_events_.end();)
    entry = widgets_.contains(entry->first) ? std::next(entry) : dialog_events_.erase(entry);
  for (auto entry = pending_paint_.begin(); entry != pending_paint_.end();)
    entry = widgets_.contains(entry->first) ? std::next(entry) : pending_paint_.erase(entry);
  for (auto entry = area_tips_.begin(); entry != area_tips_.end();)
    entry = widgets_.contains(entry->first) ? std::next(entry) : area_tips_.erase(entry);
  const std::scoped_lock hold(surface_map_lock_);
  for (auto entry = window_of_surface_.begin(); entry != window_of_surface_.end();) {
    if (widgets_.contains(entry->second)) {
      ++entry;
    } else {
      drawing_.destroy_surface(entry->first);
      entry = window_of_surface_.erase(entry);
    }
  }
}

}  // namespace sombrelk::qt
