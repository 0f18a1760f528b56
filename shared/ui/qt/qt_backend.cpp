#include "ui/qt/qt_backend.hpp"
#include "ui/qt/detail/printing.hpp"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <clocale>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "compat/errors.hpp"
#include "ui/event_dispatch.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_user_port.hpp"

namespace sombrelk {
namespace {

std::string utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor qcolour(Y_color colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

Y_color ycolour(const QColor& colour) { return Y_color_of(colour.red(), colour.green(), colour.blue()); }

pixel_rect prect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect qrect(pixel_rect rect) { return QRect(rect.left, rect.top, rect.width(), rect.height()); }

std::uint8_t modifier_bits_of(Qt::KeyboardModifiers modifiers) {
  std::uint8_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= shift_held;
  if (modifiers & Qt::ControlModifier) bits |= control_held;
  if (modifiers & Qt::AltModifier) bits |= alt_held;
  return bits;
}

std::uint8_t buttons_of(Qt::MouseButtons buttons) {
  return static_cast<std::uint8_t>(((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
                                   ((buttons & Qt::MiddleButton) ? 4 : 0));
}

mouse_button button_of(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return mouse_button::left;
    case Qt::RightButton:
      return mouse_button::right;
    case Qt::MiddleButton:
      return mouse_button::middle;
    default:
      return mouse_button::none;
  }
}

// Keys that the framework sees as keys, not characters.
const std::map<int, int> navigation_keys = {
    {Qt::Key_PageUp, virtual_key::page_up}, {Qt::Key_PageDown, virtual_key::page_down},
    {Qt::Key_End, virtual_key::end},        {Qt::Key_Home, virtual_key::home},
    {Qt::Key_Left, virtual_key::left},      {Qt::Key_Up, virtual_key::up},
    {Qt::Key_Right, virtual_key::right},    {Qt::Key_Down, virtual_key::down},
    {Qt::Key_Insert, virtual_key::insert},  {Qt::Key_Delete, virtual_key::del},
};

// Control characters that Qt reports as keys.
const std::map<int, int> control_characters = {
    {Qt::Key_Tab, virtual_key::tab},     {Qt::Key_Backtab, virtual_key::tab},   {Qt::Key_Return, virtual_key::enter},
    {Qt::Key_Enter, virtual_key::enter}, {Qt::Key_Escape, virtual_key::escape}, {Qt::Key_Backspace, virtual_key::back},
};

/// The code by which an accelerator names a key: a `virtual_key`, a capital letter or a digit; 0 for other keys.
int accelerator_key(const QKeyEvent& key) {
  if (const auto found = navigation_keys.find(key.key()); found != navigation_keys.end()) return found->second;
  if (const auto found = control_characters.find(key.key()); found != control_characters.end()) return found->second;
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) return virtual_key::f1 + (key.key() - Qt::Key_F1);
  if ((key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) || (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9))
    return key.key();
  return 0;
}

/// The key or character that a key press gives the framework, if any.
std::optional<backend_event> translate_key(const QKeyEvent& key) {
  backend_event event;
  event.modifiers = modifier_bits_of(key.modifiers());
  if (const auto found = navigation_keys.find(key.key()); found != navigation_keys.end()) {
    event.kind = event_kind::key_down;
    event.key = found->second;
    return event;
  }
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) {
    event.kind = event_kind::key_down;
    event.key = virtual_key::f1 + (key.key() - Qt::Key_F1);
    return event;
  }
  event.kind = event_kind::character;
  if (const auto found = control_characters.find(key.key()); found != control_characters.end()) {
    event.key = found->second;
    return event;
  }
  if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
    event.key = 1 + (key.key() - Qt::Key_A);
    return event;
  }
  const QString text = key.text();
  if (text.isEmpty() || text[0].unicode() < 32) return std::nullopt;
  event.key = text[0].unicode();
  return event;
}

/// An image that callers draw on from any thread, and that a window's paint only copies. A printed page is a surface
/// too: its drawing goes straight to the printer's painter, so that texts stay texts.
struct surface {
  std::mutex lock;
  QImage image;
  QPainter* painter = nullptr;  ///< not owned; set for a printed page, whose image stays empty
  QSize painter_size;
};

class qt_core;
qt_core* running_core = nullptr;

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

/// Keeps a window inside a frame from being dragged by its caption. A press there still makes it the frame's active
/// window, and the caption's buttons work as ever.
class caption_lock : public QObject {
 public:
  explicit caption_lock(QMdiSubWindow* sub) : QObject(sub) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* sub = static_cast<QMdiSubWindow*>(watched);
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

/// Draws a list's items with their tabs at the stops given to the list, and measures them so.
class tab_stop_delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void set_stops(std::span<const int> positions) {
    stops_.clear();
    for (const int position : positions) stops_.append(QTextOption::Tab(position, QTextOption::LeftTab));
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const int margin = text_margin(*style, item.widget);
    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(margin, 0, -margin, 0);
    QTextLayout laid(text, item.font);
    const QTextLine line = lay_out(laid);
    if (!line.isValid()) return;
    const QPalette::ColorGroup group = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setPen(
        item.palette.color(group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(area);
    laid.draw(painter, QPointF(area.left(), area.top() + (area.height() - line.height()) / 2));
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextLayout laid(item.text, item.font);
    const QTextLine line = lay_out(laid);
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    if (line.isValid())
      size.setWidth(std::max(
          size.width(), static_cast<int>(std::ceil(line.naturalTextWidth())) + 2 * text_margin(*style, item.widget)));
    return size;
  }

 private:
  QTextLine lay_out(QTextLayout& laid) const {
    QTextOption layout(Qt::AlignLeft);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabs(stops_);
    laid.setTextOption(layout);
    laid.beginLayout();
    QTextLine line = laid.createLine();
    laid.endLayout();
    return line;
  }
  /// What the styles leave between an item's edge and its text.
  static int text_margin(QStyle& style, const QWidget* view) {
    return style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  }

  QList<QTextOption::Tab> stops_;
};

/// A radio button or check box whose check only the framework sets.
template <class Button>
class framework_button : public Button {
 public:
  using Button::Button;

 protected:
  void nextCheckState() override {}
};

class framework_dialog : public QDialog {
 public:
  framework_dialog(QWidget* owner, dialog_events* events) : QDialog(owner), events_(events) {}
  window_id id = window_id::none;
  bool ended = false;
  int end_code = 0;
  void reject() override {
    if (events_)
      events_->close_requested(id);
    else
      QDialog::reject();
  }

 private:
  dialog_events* events_;
};

/// The date picker with its box for "no date".
class date_control : public QWidget {
 public:
  explicit date_control(QWidget* parent)
      : QWidget(parent), has_date(new QCheckBox(this)), picker(new QDateTimeEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(has_date);
    layout->addWidget(picker, 1);
    picker->setCalendarPopup(true);
    QObject::connect(has_date, &QCheckBox::toggled, picker, &QWidget::setEnabled);
  }
  QCheckBox* has_date;
  QDateTimeEdit* picker;
};

/// A tree view whose items the framework names by number. It reports the keys that the framework handles and a drop
/// of one item onto another, and leaves moving items to the program.
class framework_tree : public QTreeWidget {
 public:
  explicit framework_tree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAcceptDrops(true);
  }
  std::function<void(backend_event)> notify;

  tree_item add(QTreeWidgetItem* made) {
    const tree_item id = ++last_item_;
    made->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(id));
    items_[id] = made;
    return id;
  }
  QTreeWidgetItem* item(tree_item id) const {
    const auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
  }
  static tree_item id_of(const QTreeWidgetItem* item) {
    return item ? static_cast<tree_item>(item->data(0, Qt::UserRole).toLongLong()) : 0;
  }
  /// Forgets `gone` and its children, the children first, and reports each as it goes.
  void forget(QTreeWidgetItem* gone) {
    for (int child = gone->childCount() - 1; child >= 0; --child) forget(gone->child(child));
    const int held = static_cast<int>(items_.size());
    items_.erase(id_of(gone));
    tell(control_notification::item_deleted, id_of(gone), 0, held);
  }
  void tell(control_notification what, tree_item item, tree_item other = 0, int position = 0, QString text = {}) {
    if (!notify) return;
    backend_event event;
    event.position = position;
    event.notification = what;
    event.item = item;
    event.other_item = other;
    event.text = text.toStdString();
    notify(std::move(event));
  }
  int count() const { return static_cast<int>(items_.size()); }
  bool search_by_typing = true;
  void keyboardSearch(const QString& typed) override {
    if (search_by_typing) QTreeWidget::keyboardSearch(typed);
  }

 protected:
  void keyPressEvent(QKeyEvent* key) override {
    // A key that a label's editor leaves comes here too; it is the editor's.
    const int code = state() == QAbstractItemView::EditingState ? 0 : reported_key(*key);
    if (code != 0 && notify) {
      backend_event event;
      event.key = code;
      event.notification = control_notification::key_pressed;
      notify(std::move(event));
    }
    QTreeWidget::keyPressEvent(key);
    // Reported here, the key goes no further, to the window around the tree.
    if (code != 0) key->accept();
  }
  void dropEvent(QDropEvent* drop) override {
    const tree_item target = id_of(itemAt(drop->position().toPoint()));
    tell(control_notification::dropped, id_of(currentItem()), target);
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
  }

 private:
  static int reported_key(const QKeyEvent& key) {
    if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) return virtual_key::f1 + (key.key() - Qt::Key_F1);
    if (const auto found = navigation_keys.find(key.key()); found != navigation_keys.end()) return found->second;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return virtual_key::enter;
    if (key.key() == Qt::Key_Escape) return virtual_key::escape;
    return 0;
  }
  std::unordered_map<tree_item, QTreeWidgetItem*> items_;
  tree_item last_item_ = 0;
};

/// The tips of areas of a widget, shown while the pointer rests on one of them.
class area_tips : public QObject {
 public:
  explicit area_tips(QWidget* owner) : QObject(owner) { owner->installEventFilter(this); }
  std::map<int, std::pair<pixel_rect, std::string>> tips;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint at = help->pos();
    for (const auto& [tool, tip] : tips) {
      const pixel_rect& area = tip.first;
      if (at.x() >= area.left && at.x() < area.right && at.y() >= area.top && at.y() < area.bottom) {
        QToolTip::showText(help->globalPos(), qtext(tip.second), static_cast<QWidget*>(watched));
        return true;
      }
    }
    QToolTip::hideText();
    return true;
  }
};

/// Tells the framework when a control of one of its windows gains or loses the focus.
class focus_reporter : public QObject {
 public:
  focus_reporter(QObject* parent, std::function<void(control_notification)> tell) : QObject(parent), tell_(tell) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) tell_(control_notification::focus_in);
    if (event->type() == QEvent::FocusOut) tell_(control_notification::focus_out);
    return false;
  }

 private:
  std::function<void(control_notification)> tell_;
};

class qt_drawing final : public drawing_backend {
 public:
  explicit qt_drawing(qt_core& core) : core_(core) {}
  surface_id window_surface(window_id window) override;
  surface_id create_surface(int width, int height) override {
    auto made = std::make_shared<surface>();
    made->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    made->image.fill(Qt::white);
    const std::scoped_lock hold(lock_);
    const auto id = static_cast<surface_id>(++last_id_);
    surfaces_[id] = std::move(made);
    return id;
  }
  void destroy_surface(surface_id id) override {
    const std::scoped_lock hold(lock_);
    surfaces_.erase(id);
  }
  pixel_point surface_size(surface_id id) override {
    const auto found = find(id);
    if (!found) return {};
    const std::scoped_lock hold(found->lock);
    if (found->painter) return {found->painter_size.width(), found->painter_size.height()};
    return {found->image.width(), found->image.height()};
  }
  void line(surface_id id, const pen_spec& pen, pixel_point from, pixel_point to) override {
    draw(id, pen, {}, [&](QPainter& painter) { painter.drawLine(from.x, from.y, to.x, to.y); });
  }
  void polyline(surface_id id, const pen_spec& pen, std::span<const pixel_point> points) override {
    const QPolygon polygon = qpolygon(points);
    draw(id, pen, {}, [&](QPainter& painter) { painter.drawPolyline(polygon); });
  }
  void polygon(surface_id id, const pen_spec& pen, const brush_spec& brush,
               std::span<const pixel_point> points) override {
    const QPolygon polygon = qpolygon(points);
    draw(id, pen, brush, [&](QPainter& painter) { painter.drawPolygon(polygon); });
  }
  void rectangle(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) override {
    draw(id, pen, brush, [&](QPainter& painter) { painter.drawRect(qrect(rect).adjusted(0, 0, -1, -1)); });
  }
  void rounded_rectangle(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect, int corner_width,
                         int corner_height) override {
    draw(id, pen, brush, [&](QPainter& painter) {
      painter.drawRoundedRect(qrect(rect).adjusted(0, 0, -1, -1), corner_width / 2.0, corner_height / 2.0);
    });
  }
  void ellipse(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) override {
    draw(id, pen, brush, [&](QPainter& painter) { painter.drawEllipse(qrect(rect).adjusted(0, 0, -1, -1)); });
  }
  void set_pixel(surface_id id, pixel_point point, Y_color colour) override {
    const auto found = find(id);
    if (!found) return;
    if (found->painter) {
      draw(id, {.color = colour}, {}, [&](QPainter& painter) { painter.drawPoint(point.x, point.y); });
      return;
    }
    const std::scoped_lock hold(found->lock);
    if (found->image.rect().contains(point.x, point.y)) found->image.setPixelColor(point.x, point.y, qcolour(colour));
  }
  Y_color pixel(surface_id id, pixel_point point) override {
    const auto found = find(id);
    if (!found) return 0;
    const std::scoped_lock hold(found->lock);
    if (!found->image.rect().contains(point.x, point.y)) return 0;
    return ycolour(found->image.pixelColor(point.x, point.y));
  }
  void text(surface_id id, const font_spec& font, Y_color colour, pixel_point at, text_anchor anchor,
            std::string_view text, raster_mode mode, std::optional<pixel_rect> clip) override {
    const QFont qfont = font_of(font);
    const QString qtext_ = qtext(text);
    draw(id, {.color = colour, .mode = mode}, {}, [&](QPainter& painter) {
      painter.setFont(qfont);
      if (clip) painter.setClipRect(qrect(*clip));
      const QFontMetrics metrics(qfont);
      const int width = metrics.horizontalAdvance(qtext_);
      painter.translate(at.x, at.y);
      painter.rotate(-font.angle_tenths / 10.0);
      int x = 0;
      int y = 0;
      switch (anchor) {
        case text_anchor::baseline_left:
          break;
        case text_anchor::baseline_centre:
          x = -width / 2;
          break;
        case text_anchor::baseline_right:
          x = -width;
          break;
        case text_anchor::top_left:
          y = metrics.ascent();
          break;
      }
      painter.drawText(x, y, qtext_);
    });
  }
  pixel_point text_extent(const font_spec& font, std::string_view text) override {
    const QFontMetrics metrics(font_of(font));
    return {metrics.horizontalAdvance(qtext(text)), metrics.height()};
  }
  std::vector<int> character_offsets(const font_spec& font, std::string_view text) override {
    const QFontMetrics metrics(font_of(font));
    const QString whole = qtext(text);
    std::vector<int> offsets;
    for (qsizetype i = 0; i < whole.size(); ++i) offsets.push_back(metrics.horizontalAdvance(whole.left(i)));
    return offsets;
  }
  font_metrics metrics(const font_spec& font) override {
    const QFont qfont = font_of(font);
    const QFontMetrics metrics(qfont);
    return {metrics.height(),
            metrics.ascent(),
            metrics.descent(),
            metrics.leading(),
            metrics.averageCharWidth(),
            metrics.maxWidth(),
            QFontInfo(qfont).fixedPitch()};
  }
  void blit(surface_id source, pixel_rect from, surface_id target, pixel_rect to, raster_mode mode,
            std::optional<Y_color> transparent) override {
    const auto from_surface = find(source);
    if (!from_surface) return;
    QImage piece;
    {
      const std::scoped_lock hold(from_surface->lock);
      piece = from_surface->image.copy(qrect(from));
    }
    if (transparent) {
      piece = piece.convertToFormat(QImage::Format_ARGB32);
      const QRgb hidden = qcolour(*transparent).rgb();
      for (int y = 0; y < piece.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(piece.scanLine(y));
        for (int x = 0; x < piece.width(); ++x)
          if ((row[x] & 0xFFFFFF) == (hidden & 0xFFFFFF)) row[x] = 0;
      }
    }
    draw(target, {.mode = mode}, {}, [&](QPainter& painter) { painter.drawImage(qrect(to), piece); });
  }
  surface_id load_image(std::span<const char> bytes) override {
    QImage image = QImage::fromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (image.isNull()) return surface_id::none;
    auto made = std::make_shared<surface>();
    made->image = image.convertToFormat(QImage::Format_RGB32);
    const std::scoped_lock hold(lock_);
    const auto id = static_cast<surface_id>(++last_id_);
    surfaces_[id] = std::move(made);
    return id;
  }
  bool save_png(surface_id id, const std::string& path) override {
    const auto found = find(id);
    if (!found) return false;
    const std::scoped_lock hold(found->lock);
    return found->image.save(QString::fromStdString(path), "PNG");
  }

  /// A copy of the surface's image; a null image for none.
  QImage image_copy(surface_id id) {
    const auto found = find(id);
    if (!found) return {};
    const std::scoped_lock hold(found->lock);
    return found->image.copy();
  }

  surface_id add_painter_surface(QPainter& painter, QSize size) {
    auto made = std::make_shared<surface>();
    made->painter = &painter;
    made->painter_size = size;
    return add_window_surface(std::move(made));
  }

  surface_id add_window_surface(std::shared_ptr<surface> image) {
    const std::scoped_lock hold(lock_);
    const auto id = static_cast<surface_id>(++last_id_);
    surfaces_[id] = std::move(image);
    return id;
  }

 private:
  std::shared_ptr<surface> find(surface_id id) {
    const std::scoped_lock hold(lock_);
    const auto found = surfaces_.find(id);
    return found == surfaces_.end() ? nullptr : found->second;
  }
  static QPolygon qpolygon(std::span<const pixel_point> points) {
    QPolygon polygon;
    for (const auto& point : points) polygon << QPoint(point.x, point.y);
    return polygon;
  }
  static QFont font_of(const font_spec& spec) {
    QFont font(QString::fromStdString(spec.face));
    font.setPixelSize(std::max(1, spec.height));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight / 10 * 10, 100, 900)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strike_out);
    font.setFixedPitch(spec.fixed_pitch);
    if (spec.fixed_pitch) font.setStyleHint(QFont::Monospace);
    return font;
  }
  static QPainter::CompositionMode composition_of(raster_mode mode) {
    switch (mode) {
      case raster_mode::copy:
        return QPainter::CompositionMode_SourceOver;
      case raster_mode::xor_pen:
        return QPainter::RasterOp_SourceXorDestination;
      case raster_mode::merge_pen:
        return QPainter::RasterOp_SourceOrDestination;
      case raster_mode::mask_not_pen:
        return QPainter::RasterOp_NotSourceAndDestination;
    }
    return QPainter::CompositionMode_SourceOver;
  }
  static QBrush brush_of(const brush_spec& brush) {
    static const Qt::BrushStyle hatches[] = {Qt::NoBrush,      Qt::VerPattern,   Qt::HorPattern,      Qt::BDiagPattern,
                                             Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    switch (brush.kind) {
      case brush_kind::none:
        return Qt::NoBrush;
      case brush_kind::solid:
        return QBrush(qcolour(brush.color));
      case brush_kind::hatch:
        return QBrush(qcolour(brush.color), hatches[std::min<int>(brush.hatch, 6)]);
      case brush_kind::checkerboard: {
        QImage squares(2, 2, QImage::Format_RGB32);
        squares.setPixelColor(0, 0, qcolour(brush.color));
        squares.setPixelColor(1, 1, qcolour(brush.color));
        squares.setPixelColor(0, 1, qcolour(brush.second_color));
        squares.setPixelColor(1, 0, qcolour(brush.second_color));
        return QBrush(squares);
      }
    }
    return Qt::NoBrush;
  }
  template <class Work>
  void draw(surface_id id, const pen_spec& pen, const brush_spec& brush, Work work);

  qt_core& core_;
  std::mutex lock_;
  std::uint64_t last_id_ = 0;
  std::unordered_map<surface_id, std::shared_ptr<surface>> surfaces_;
};

template <class Work>
void qt_drawing::draw(surface_id id, const pen_spec& pen, const brush_spec& brush, Work work) {
  const auto found = find(id);
  if (!found) return;
  {
    const std::scoped_lock hold(found->lock);
    std::optional<QPainter> own;
    QPainter* painter = found->painter;
    if (painter)
      painter->save();
    else
      painter = &own.emplace(&found->image);
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen qpen(qcolour(pen.color));
    qpen.setWidth(std::max(1, pen.width));
    qpen.setStyle(styles[static_cast<int>(pen.style)]);
    painter->setPen(qpen);
    painter->setBrush(brush_of(brush));
    // A printer knows no raster operations; what it is given is drawn over what is there.
    if (!found->painter) painter->setCompositionMode(composition_of(pen.mode));
    work(*painter);
    if (found->painter) painter->restore();
  }
  surface_changed(core_, id);
}

/// A neutral picture where the program has none of its own: a framed grey square with the first letter of `name`.
QIcon neutral_icon(int size, const QString& name) {
  QPixmap picture(size, size);
  picture.fill(QColor(0xE0, 0xE0, 0xE0));
  QPainter painter(&picture);
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.drawRect(0, 0, size - 1, size - 1);
  painter.drawText(picture.rect(), Qt::AlignCenter, name.left(1).toUpper());
  return QIcon(picture);
}

/// Menu bars, popups, the toolbar and the status bar of framework windows. A menu bar's commands go to the window that
/// shows it; a popup's only to the caller of `track_popup`.
class qt_menus final : public menu_backend {
 public:
  qt_menus(std::function<QWidget*(window_id)> widget_of, std::function<void(const backend_event&)> send,
           std::function<QImage(surface_id)> image_of)
      : widget_of_(std::move(widget_of)), send_(std::move(send)), image_of_(std::move(image_of)) {}
  ~qt_menus() override {
    for (auto& [id, menu] : menus_)
      if (menu && !menu->parent()) delete menu.data();
  }

  menu_id create_menu_bar() override { return add(new QMenuBar); }
  menu_id create_popup_menu() override { return add(new QMenu); }
  void destroy_menu(menu_id id) override {
    QWidget* gone = menu(id);
    menus_.erase(id);
    parent_of_.erase(id);
    if (gone) gone->deleteLater();
  }
  void append_item(menu_id id, int command, std::string_view text, menu_item_state state) override {
    QWidget* target = menu(id);
    if (!target) return;
    auto* action = new QAction(qtext(text), target);
    action->setData(command);
    apply(*action, state);
    QObject::connect(action, &QAction::triggered, [this, id, command] {
      if (const window_id owner = owner_of(id); owner != window_id::none)
        send_({.kind = event_kind::command, .window = owner, .id = command});
    });
    target->addAction(action);
  }
  void append_submenu(menu_id id, menu_id submenu, std::string_view text) override {
    QWidget* target = menu(id);
    auto* sub = qobject_cast<QMenu*>(menu(submenu));
    if (!target || !sub) return;
    sub->setTitle(qtext(text));
    if (auto* bar = qobject_cast<QMenuBar*>(target))
      bar->addMenu(sub);
    else if (auto* popup = qobject_cast<QMenu*>(target))
      popup->addMenu(sub);
    parent_of_[submenu] = id;
  }
  void append_separator(menu_id id) override {
    if (auto* popup = qobject_cast<QMenu*>(menu(id)))
      popup->addSeparator();
    else if (auto* bar = qobject_cast<QMenuBar*>(menu(id)))
      bar->addSeparator();
  }
  void change_item(menu_id id, int command, std::string_view text, menu_item_state state) override {
    if (QAction* action = find(id, command)) {
      if (!text.empty()) action->setText(qtext(text));
      apply(*action, state);
    }
  }
  void remove_item(menu_id id, int command) override {
    if (QAction* action = find(id, command)) {
      menu(id)->removeAction(action);
      delete action;
    }
  }
  void set_item_picture(menu_id id, int command, surface_id picture) override {
    QAction* action = find(id, command);
    if (!action) return;
    const QImage image = picture == surface_id::none ? QImage() : image_of_(picture);
    action->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    action->setIconVisibleInMenu(!image.isNull());
  }
  void set_menu_bar(window_id window, menu_id bar) override {
    QWidget* shown = widget_of_(window);
    if (!shown) return;
    for (auto entry = bar_owner_.begin(); entry != bar_owner_.end();)
      entry = entry->second == window ? bar_owner_.erase(entry) : std::next(entry);
    auto* made = qobject_cast<QMenuBar*>(menu(bar));
    if (QMenuBar* old = shown->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); old && old != made) {
      old->hide();
      old->setParent(nullptr);
    }
    if (!made) return;
    bar_owner_[bar] = window;
    layout_of(*shown).setMenuBar(made);
    made->show();
  }
  int track_popup(menu_id popup, window_id owner, pixel_point at) override {
    auto* shown = qobject_cast<QMenu*>(menu(popup));
    if (!shown) return 0;
    (void)owner;
    QAction* chosen = shown->exec(QPoint(at.x, at.y));
    return chosen ? chosen->data().toInt() : 0;
  }
  void set_accelerators(window_id window, std::span<const accelerator> table) override {
    accelerators_[window].assign(table.begin(), table.end());
  }
  void set_toolbar(window_id window, std::span<const int> commands, std::span<const std::string> pictures,
                   int icon_size, bool vertical) override {
    QWidget* shown = widget_of_(window);
    if (!shown) return;
    delete shown->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (commands.empty()) return;
    auto* bar = new QToolBar(shown);
    bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    bar->setIconSize(QSize(icon_size, icon_size));
    for (std::size_t index = 0; index < commands.size(); ++index) {
      const int command = commands[index];
      if (command == 0) {
        bar->addSeparator();
        continue;
      }
      const QString name = index < pictures.size() ? qtext(pictures[index]) : QString::number(command);
      QAction* action = bar->addAction(neutral_icon(icon_size, name), name);
      action->setData(command);
      QObject::connect(action, &QAction::triggered, [this, window, command] {
        send_({.kind = event_kind::command, .window = window, .id = command});
      });
    }
    // A vertical toolbar stands at the left, beside the window's area, from the menu bar down to the status bar.
    if (vertical)
      row_of(layout_of(*shown)).insertWidget(0, bar, 0, Qt::AlignLeft);
    else
      layout_of(*shown).insertWidget(0, bar);
  }
  void set_status_parts(window_id window, std::span<const int> right_edges) override {
    QStatusBar* bar = status_bar(window);
    if (!bar) return;
    for (QLabel* old : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      bar->removeWidget(old);
      delete old;
    }
    int left = 0;
    for (std::size_t index = 0; index < right_edges.size(); ++index) {
      auto* part = new QLabel(bar);
      part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      const bool last = right_edges[index] < 0;
      if (!last) part->setFixedWidth(std::max(1, right_edges[index] - left));
      bar->addWidget(part, last ? 1 : 0);
      left = right_edges[index];
    }
  }
  void set_status_text(window_id window, int part, std::string_view text) override {
    QStatusBar* bar = status_bar(window);
    if (!bar) return;
    const auto parts = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (part >= 0 && part < parts.size()) parts[part]->setText(qtext(text));
  }

  /// The command of the accelerator that `key` with `modifiers` gives in `window` or the windows around it; 0 for
  /// none.
  std::pair<window_id, int> accelerated(QWidget* from, int key, std::uint8_t modifiers,
                                        const std::function<window_id(const QWidget*)>& id_of) const {
    for (QWidget* shown = from; shown; shown = shown->parentWidget()) {
      const auto found = accelerators_.find(id_of(shown));
      if (found == accelerators_.end()) continue;
      for (const accelerator& entry : found->second)
        if (entry.key == key && entry.modifiers == modifiers) return {found->first, entry.command};
    }
    return {window_id::none, 0};
  }

  void forget_window(window_id window) {
    accelerators_.erase(window);
    for (auto entry = bar_owner_.begin(); entry != bar_owner_.end();)
      entry = entry->second == window ? bar_owner_.erase(entry) : std::next(entry);
  }

 private:
  menu_id add(QWidget* made) {
    const auto id = static_cast<menu_id>(++last_id_);
    menus_[id] = made;
    return id;
  }
  QWidget* menu(menu_id id) const {
    const auto found = menus_.find(id);
    return found == menus_.end() ? nullptr : found->second.data();
  }
  window_id owner_of(menu_id id) const {
    for (auto found = parent_of_.find(id); found != parent_of_.end(); found = parent_of_.find(id)) id = found->second;
    const auto bar = bar_owner_.find(id);
    return bar == bar_owner_.end() ? window_id::none : bar->second;
  }
  QAction* find(menu_id id, int command) const {
    QWidget* target = menu(id);
    if (!target) return nullptr;
    for (QAction* action : target->actions())
      if (!action->menu() && action->data().toInt() == command) return action;
    return nullptr;
  }
  static void apply(QAction& action, menu_item_state state) {
    action.setEnabled(state.enabled);
    action.setCheckable(state.checked || action.isCheckable());
    action.setChecked(state.checked);
  }
  /// The vertical layout that carries a window's bars around its own area, made on first use.
  static QVBoxLayout& layout_of(QWidget& shown) {
    if (auto* made = qobject_cast<QVBoxLayout*>(shown.layout())) return *made;
    auto* made = new QVBoxLayout(&shown);
    made->setContentsMargins(0, 0, 0, 0);
    made->setSpacing(0);
    made->addStretch(1);
    return *made;
  }
  /// The row in the window's layout that holds its own area (a frame's child area) and a vertical toolbar beside it,
  /// made on first use.
  static QHBoxLayout& row_of(QVBoxLayout& column) {
    for (int index = 0; index < column.count(); ++index)
      if (auto* row = qobject_cast<QHBoxLayout*>(column.itemAt(index)->layout())) return *row;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int index = 0; index < column.count(); ++index) {
      QLayoutItem* item = column.itemAt(index);
      if (item->spacerItem() || qobject_cast<QMdiArea*>(item->widget())) {
        row->addItem(column.takeAt(index));
        column.insertLayout(index, row, 1);
        return *row;
      }
    }
    column.addLayout(row, 1);
    return *row;
  }
  QStatusBar* status_bar(window_id window) {
    QWidget* shown = widget_of_(window);
    if (!shown) return nullptr;
    if (auto* bar = shown->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) return bar;
    auto* bar = new QStatusBar(shown);
    bar->setSizeGripEnabled(false);
    layout_of(*shown).addWidget(bar);
    return bar;
  }
  std::function<QWidget*(window_id)> widget_of_;
  std::function<void(const backend_event&)> send_;
  std::function<QImage(surface_id)> image_of_;
  std::uint64_t last_id_ = 0;
  std::unordered_map<menu_id, QPointer<QWidget>> menus_;
  std::unordered_map<menu_id, menu_id> parent_of_;
  std::unordered_map<menu_id, window_id> bar_owner_;
  std::unordered_map<window_id, std::vector<accelerator>> accelerators_;
};

class qt_core final : public window_backend {
 public:
  qt_core()
      : drawing_(*this),
        menus_([this](window_id id) { return widget(id); }, [this](const backend_event& event) { send(event); },
               [this](surface_id id) { return drawing_.image_copy(id); }),
        gui_thread_(std::this_thread::get_id()) {
    running_core = this;
  }
  ~qt_core() override {
    for (auto& [id, widget] : widgets_)
      if (widget && !widget->parent()) delete widget.data();
    running_core = nullptr;
  }

  void send(const backend_event& event) {
    if (sink_) sink_->on_event(event);
  }
  QWidget* widget(window_id id) const {
    const auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second.data();
  }
  window_id add(QWidget* widget) {
    const auto id = static_cast<window_id>(++last_id_);
    widgets_[id] = widget;
    return id;
  }
  void window_surface_changed(surface_id id) {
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
  surface_id surface_of(framework_window& window) {
    const std::scoped_lock hold(surface_map_lock_);
    for (const auto& [surface, owner] : window_of_surface_)
      if (owner == window.id()) return surface;
    const surface_id id = drawing_.add_window_surface(window.image());
    window_of_surface_[id] = window.id();
    return id;
  }
  std::mutex surface_map_lock_;
  std::unordered_map<surface_id, window_id> window_of_surface_;

  void set_event_sink(backend_event_sink* sink) override { sink_ = sink; }

  window_id create_window(const window_spec& spec) override {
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

  window_id create_control(window_id parent, const control_spec& spec) override {
    QWidget* host = widget(parent);
    const auto report = [this, parent, control_id = spec.id](backend_event event) {
      event.kind = event_kind::notification;
      event.window = parent;
      event.id = control_id;
      send(event);
    };
    QWidget* control = make_control(host, spec, report);
    const auto tell = [report](control_notification what) {
      backend_event event;
      event.notification = what;
      report(event);
    };
    auto* combo = qobject_cast<QComboBox*>(control);
    QWidget* focused = combo && combo->lineEdit() ? combo->lineEdit() : control;
    focused->installEventFilter(new focus_reporter(control, tell));
    control->setGeometry(spec.x, spec.y, spec.width, spec.height);
    control->show();
    return add(control);
  }

  void destroy_window(window_id id) override {
    QWidget* gone = widget(id);
    if (!gone) return;
    send({.kind = event_kind::destroyed, .window = id});
    menus_.forget_window(id);
    forget(gone);
    gone->hide();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(gone->parentWidget())) sub->deleteLater();
    gone->deleteLater();
  }

  bool is_window(window_id id) override { return widget(id) != nullptr; }

  pixel_rect frame_geometry(window_id id) override {
    QWidget* shown = widget(id);
    return shown ? prect(shown->frameGeometry()) : pixel_rect{};
  }
  pixel_rect client_geometry(window_id id) override {
    QWidget* shown = widget(id);
    return shown ? prect(shown->geometry()) : pixel_rect{};
  }
  pixel_rect child_area(window_id id) override {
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
  void set_geometry(window_id id, pixel_rect client) override {
    if (QWidget* shown = widget(id)) place(shown, client);
  }
  void show(window_id id, window_show how) override {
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
  void enable(window_id id, bool enabled) override {
    QWidget* shown = widget(id);
    if (!shown) return;
    shown->setEnabled(enabled);
    // Qt disables a widget's own windows with it; the dialogs and boxes that a window owns stay usable, or a dialog
    // could never be answered while its owner waits for it.
    if (!enabled)
      for (QWidget* child : shown->findChildren<QWidget*>())
        if (child->isWindow() && !child->testAttribute(Qt::WA_ForceDisabled)) child->setEnabled(true);
  }
  bool is_enabled(window_id id) override {
    QWidget* shown = widget(id);
    return shown && !shown->testAttribute(Qt::WA_ForceDisabled);
  }
  void set_title(window_id id, std::string_view title) override {
    if (QWidget* shown = widget(id)) shown->setWindowTitle(qtext(title));
  }
  void set_focus(window_id id) override {
    if (QWidget* shown = widget(id)) shown->setFocus(Qt::OtherFocusReason);
  }
  window_id focus() override { return id_of(QApplication::focusWidget()); }
  void activate(window_id id) override {
    if (QWidget* shown = widget(id)) {
      shown->raise();
      shown->activateWindow();
    }
  }
  window_id active_window() override { return id_of(QApplication::activeWindow()); }
  bool program_active() override { return QApplication::activeWindow() != nullptr; }
  void cascade(window_id frame) override {
    if (auto* window = dynamic_cast<framework_window*>(widget(frame)); window && window->area)
      window->area->cascadeSubWindows();
  }
  void tile(window_id frame) override {
    if (auto* window = dynamic_cast<framework_window*>(widget(frame)); window && window->area)
      window->area->tileSubWindows();
  }
  void invalidate(window_id id, std::optional<pixel_rect> area) override {
    auto* window = dynamic_cast<framework_window*>(widget(id));
    if (!window) return;
    const QRect rect = area ? qrect(*area) : window->rect();
    pending_paint_[id] = pending_paint_[id].united(rect);
    if (pending_paint_[id] == rect) post([this, id] { raise_paint(id); });
  }
  void update_now(window_id id) override {
    raise_paint(id);
    if (QWidget* shown = widget(id)) shown->repaint();
  }
  bool save_screenshot(window_id id, const std::string& path) override {
    QWidget* shown = widget(id);
    if (!shown) return false;
    QWidget* whole = shown->window();
    return whole->grab().save(QString::fromStdString(path), "PNG");
  }

  void set_timer(window_id id, int timer, int milliseconds) override {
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
  void set_cursor(window_id id, std::uint8_t shape) override {
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::ArrowCursor,     Qt::PointingHandCursor,
                                             Qt::WaitCursor,  Qt::ForbiddenCursor, Qt::WhatsThisCursor,
                                             Qt::IBeamCursor, Qt::SizeHorCursor,   Qt::CrossCursor};
    if (QWidget* shown = widget(id)) shown->setCursor(shapes[std::min<int>(shape, 8)]);
  }
  pixel_point pointer_position() override {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
  }
  void set_pointer_position(pixel_point screen) override { QCursor::setPos(screen.x, screen.y); }
  void capture_pointer(window_id id, bool capture) override {
    if (QWidget* shown = widget(id)) capture ? shown->grabMouse() : shown->releaseMouse();
  }
  std::uint8_t modifiers() override { return modifier_bits_of(QApplication::queryKeyboardModifiers()); }
  void set_scroll_bar(window_id id, int bar, int minimum, int maximum, int page, int position) override {
    auto* window = dynamic_cast<framework_window*>(widget(id));
    if (!window) return;
    QScrollBar& shown = window->scroll_bar(bar == 0 ? 0 : 1);
    const QSignalBlocker quiet(shown);
    shown.setRange(minimum, std::max(minimum, maximum - std::max(0, page - 1)));
    shown.setPageStep(std::max(1, page));
    shown.setValue(position);
  }
  void show_caret(window_id id, pixel_rect caret, bool shown) override {
    auto* window = dynamic_cast<framework_window*>(widget(id));
    if (!window) return;
    const auto target = surface_of(*window);
    drawing_.rectangle(target, {.mode = raster_mode::xor_pen}, {.kind = brush_kind::solid, .color = 0xFFFFFF}, caret);
    (void)shown;  // a caret is drawn by exclusive or, so showing and hiding are the same stroke
  }
  bool is_minimised(window_id id) override {
    QWidget* shown = widget(id);
    if (!shown) return false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) return sub->isMinimized();
    return shown->window()->isMinimized();
  }
  pixel_point to_screen(window_id id, pixel_point client) override {
    QWidget* shown = widget(id);
    if (!shown) return client;
    const QPoint at = shown->mapToGlobal(QPoint(client.x, client.y));
    return {at.x(), at.y()};
  }

  window_id dialog_control(window_id dialog, int control) override {
    const auto found = dialog_controls_.find({dialog, control});
    return found == dialog_controls_.end() ? window_id::none : found->second;
  }
  void set_control_text(window_id id, std::string_view text) override {
    QWidget* control = widget(id);
    const QSignalBlocker quiet(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
      edit->setText(qtext(text));
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(control))
      lines->setPlainText(qtext(text));
    else if (auto* label = qobject_cast<QLabel*>(control))
      label->setText(qtext(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
      button->setText(qtext(text));
    else if (auto* group = qobject_cast<QGroupBox*>(control))
      group->setTitle(qtext(text));
    else if (auto* date = dynamic_cast<date_control*>(control))
      date->picker->setDisplayFormat(qtext(text));
    else if (control)
      control->setWindowTitle(qtext(text));
  }
  std::string control_text(window_id id) override {
    QWidget* control = widget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return utf8(edit->text());
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) return utf8(lines->toPlainText());
    if (auto* label = qobject_cast<QLabel*>(control)) return utf8(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return utf8(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(control)) return utf8(group->title());
    if (auto* combo = qobject_cast<QComboBox*>(control)) return utf8(combo->currentText());
    return control ? utf8(control->windowTitle()) : std::string();
  }
  void set_text_limit(window_id id, int characters) override {
    QWidget* control = widget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setMaxLength(std::max(1, characters));
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) text_limits_[lines] = characters;
  }
  void select_text(window_id id, int from, int to) override {
    QWidget* control = widget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      from < 0 ? edit->deselect() : edit->setSelection(from, to - from);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
      QTextCursor cursor = lines->textCursor();
      if (from < 0) {
        cursor.clearSelection();
      } else {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
      }
      lines->setTextCursor(cursor);
    }
  }
  void set_checked(window_id id, bool checked) override {
    if (auto* button = qobject_cast<QAbstractButton*>(widget(id))) {
      const QSignalBlocker quiet(button);
      // A push button holds a check only once it is made checkable.
      if (checked) button->setCheckable(true);
      button->setChecked(checked);
    }
  }
  bool is_checked(window_id id) override {
    auto* button = qobject_cast<QAbstractButton*>(widget(id));
    return button && button->isChecked();
  }
  void add_item(window_id id, std::string_view text) override {
    QWidget* control = widget(id);
    const QSignalBlocker quiet(control);
    if (auto* list = qobject_cast<QListWidget*>(control)) list->addItem(qtext(text));
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
      combo->addItem(qtext(text));
      combo->setCurrentIndex(-1);
    }
  }
  void clear_items(window_id id) override {
    QWidget* control = widget(id);
    const QSignalBlocker quiet(control);
    if (auto* list = qobject_cast<QListWidget*>(control)) list->clear();
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->clear();
  }
  int item_count(window_id id) override {
    QWidget* control = widget(id);
    if (auto* list = qobject_cast<QListWidget*>(control)) return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->count();
    return 0;
  }
  void set_selection(window_id id, int index) override {
    QWidget* control = widget(id);
    const QSignalBlocker quiet(control);
    if (auto* list = qobject_cast<QListWidget*>(control)) {
      list->setCurrentRow(index);
      if (index < 0) list->clearSelection();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setCurrentIndex(index);
  }
  int selection(window_id id) override {
    QWidget* control = widget(id);
    if (auto* list = qobject_cast<QListWidget*>(control)) {
      // While the current row changes, the selection has not yet followed it.
      if (list->selectionMode() == QAbstractItemView::SingleSelection) return list->currentRow();
      return list->selectedItems().isEmpty() ? -1 : list->currentRow();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
    return -1;
  }
  void set_date(window_id id, std::optional<calendar_time> date) override {
    auto* control = dynamic_cast<date_control*>(widget(id));
    if (!control) return;
    const QSignalBlocker quiet_box(control->has_date);
    const QSignalBlocker quiet_picker(control->picker);
    control->has_date->setChecked(date.has_value());
    control->picker->setEnabled(date.has_value());
    if (date)
      control->picker->setDateTime(QDateTime(QDate(date->year, date->month, date->day),
                                             QTime(date->hour, date->minute, date->second, date->millisecond)));
  }
  std::optional<calendar_time> date(window_id id) override {
    auto* control = dynamic_cast<date_control*>(widget(id));
    if (!control || !control->has_date->isChecked()) return std::nullopt;
    const QDateTime when = control->picker->dateTime();
    return calendar_time{when.date().year(),   when.date().month(),  when.date().day(), when.time().hour(),
                         when.time().minute(), when.time().second(), when.time().msec()};
  }
  void set_range(window_id id, int minimum, int maximum) override {
    QWidget* control = widget(id);
    if (auto* bar = qobject_cast<QProgressBar*>(control)) bar->setRange(minimum, maximum);
    if (auto* slider = qobject_cast<QSlider*>(control)) {
      const QSignalBlocker quiet(slider);
      slider->setRange(minimum, maximum);
    }
  }
  void set_position(window_id id, int value) override {
    QWidget* control = widget(id);
    if (auto* bar = qobject_cast<QProgressBar*>(control)) bar->setValue(value);
    if (auto* slider = qobject_cast<QSlider*>(control)) {
      const QSignalBlocker quiet(slider);
      slider->setValue(value);
    }
  }
  int position(window_id id) override {
    QWidget* control = widget(id);
    if (auto* bar = qobject_cast<QProgressBar*>(control)) return bar->value();
    if (auto* slider = qobject_cast<QSlider*>(control)) return slider->value();
    return 0;
  }
  void set_control_colours(window_id id, std::optional<Y_color> text, std::optional<Y_color> back) override {
    QWidget* control = widget(id);
    if (!control) return;
    // From the palette that the control would inherit, so that a colour given before and not now goes.
    QPalette palette = control->parentWidget() ? control->parentWidget()->palette() : QApplication::palette(control);
    if (text) {
      for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, qcolour(*text));
    }
    if (back) {
      palette.setColor(QPalette::Window, qcolour(*back));
      palette.setColor(QPalette::Base, qcolour(*back));
    }
    control->setAutoFillBackground(back.has_value());
    control->setPalette(palette);
  }
  void set_tooltip(window_id id, std::string_view text) override {
    if (QWidget* control = widget(id)) control->setToolTip(qtext(text));
  }
  void set_area_tooltip(window_id id, int tool, pixel_rect area, std::string_view text) override {
    QWidget* owner = widget(id);
    if (!owner) return;
    QPointer<area_tips>& kept = area_tips_[id];
    if (!kept) kept = new area_tips(owner);
    kept->tips[tool] = {area, std::string(text)};
  }
  std::optional<std::pair<pixel_rect, std::string>> area_tooltip(window_id id, int tool) override {
    const auto at = area_tips_.find(id);
    area_tips* kept = at == area_tips_.end() ? nullptr : at->second.data();
    if (!kept) return std::nullopt;
    const auto found = kept->tips.find(tool);
    if (found == kept->tips.end()) return std::nullopt;
    return found->second;
  }

  void insert_item(window_id id, int row, std::string_view text) override {
    QWidget* control = widget(id);
    const QSignalBlocker quiet(control);
    if (auto* list = qobject_cast<QListWidget*>(control))
      list->insertItem(row < 0 || row > list->count() ? list->count() : row, qtext(text));
    if (auto* combo = qobject_cast<QComboBox*>(control))
      combo->insertItem(row < 0 || row > combo->count() ? combo->count() : row, qtext(text));
  }
  void remove_item(window_id id, int row) override {
    QWidget* control = widget(id);
    const QSignalBlocker quiet(control);
    if (auto* list = qobject_cast<QListWidget*>(control); list && row >= 0 && row < list->count())
      delete list->takeItem(row);
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->removeItem(row);
  }
  void set_tab_stops(window_id id, std::span<const int> positions) override {
    auto* list = qobject_cast<QListWidget*>(widget(id));
    if (!list) return;
    auto* drawn = dynamic_cast<tab_stop_delegate*>(list->itemDelegate());
    if (!drawn) {
      drawn = new tab_stop_delegate(list);
      list->setItemDelegate(drawn);
    }
    drawn->set_stops(positions);
    list->doItemsLayout();
    list->viewport()->update();
  }
  std::vector<int> selected_rows(window_id id) override {
    std::vector<int> rows;
    if (auto* list = qobject_cast<QListWidget*>(widget(id)))
      for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows.push_back(row);
    return rows;
  }
  void set_row_selected(window_id id, int row, bool selected) override {
    auto* list = qobject_cast<QListWidget*>(widget(id));
    if (!list) return;
    const QSignalBlocker quiet(list);
    const auto set = [list, selected](int at) {
      if (at >= 0 && at < list->count()) list->item(at)->setSelected(selected);
    };
    if (row >= 0) {
      set(row);
      return;
    }
    for (int at = 0; at < list->count(); ++at) set(at);
  }
  void scroll_to_row(window_id id, int row) override {
    auto* list = qobject_cast<QListWidget*>(widget(id));
    if (list && row >= 0 && row < list->count()) list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
  }
  std::pair<int, int> range(window_id id) override {
    if (auto* slider = qobject_cast<QSlider*>(widget(id))) return {slider->minimum(), slider->maximum()};
    return {0, 0};
  }
  void set_tick_interval(window_id id, int interval) override {
    if (auto* slider = qobject_cast<QSlider*>(widget(id))) slider->setTickInterval(interval);
  }
  void set_button_picture(window_id id, surface_id picture) override {
    auto* button = qobject_cast<QAbstractButton*>(widget(id));
    if (!button) return;
    const QImage image = drawing_.image_copy(picture);
    if (image.isNull()) {
      button->setIcon(QIcon());
      return;
    }
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(image.size());
  }

  tree_item insert_tree_item(window_id id, tree_item parent, tree_item after, std::string_view text) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    if (!tree) return 0;
    const QSignalBlocker quiet(tree);
    QTreeWidgetItem* above = parent != 0 ? tree->item(parent) : nullptr;
    if (parent != 0 && !above) return 0;
    auto* made = new QTreeWidgetItem(QStringList(qtext(text)));
    made->setFlags(made->flags() | Qt::ItemIsEditable);
    const auto count = [&] { return above ? above->childCount() : tree->topLevelItemCount(); };
    const auto index_of = [&](QTreeWidgetItem* sibling) {
      return above ? above->indexOfChild(sibling) : tree->indexOfTopLevelItem(sibling);
    };
    int place = count();
    if (after == -1) place = 0;
    if (QTreeWidgetItem* sibling = after > 0 ? tree->item(after) : nullptr; sibling && index_of(sibling) >= 0)
      place = index_of(sibling) + 1;
    if (above)
      above->insertChild(place, made);
    else
      tree->insertTopLevelItem(place, made);
    return tree->add(made);
  }
  bool remove_tree_item(window_id id, tree_item item) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    QTreeWidgetItem* gone = tree ? tree->item(item) : nullptr;
    if (!gone) return false;
    {
      const QSignalBlocker quiet(tree);
      tree->forget(gone);
    }
    const QSignalBlocker quiet(tree);
    delete gone;
    return true;
  }
  bool clear_tree(window_id id) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    if (!tree) return false;
    for (int top = tree->topLevelItemCount() - 1; top >= 0; --top) tree->forget(tree->topLevelItem(top));
    const QSignalBlocker quiet(tree);
    tree->clear();
    return true;
  }
  void set_tree_item(window_id id, tree_item item, std::string_view text, bool bold) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
    if (!shown) return;
    const QSignalBlocker quiet(tree);
    shown->setText(0, qtext(text));
    QFont font = shown->font(0);
    font.setBold(bold);
    shown->setFont(0, font);
  }
  std::string tree_item_text(window_id id, tree_item item) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
    return shown ? utf8(shown->text(0)) : std::string();
  }
  bool expand_tree_item(window_id id, tree_item item, bool expand) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
    if (!shown) return false;
    const QSignalBlocker quiet(tree);
    const bool changed = shown->isExpanded() != expand;
    shown->setExpanded(expand);
    return changed;
  }
  bool select_tree_item(window_id id, tree_item item) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
    if (!tree || (item != 0 && !shown)) return false;
    const QSignalBlocker quiet(tree);
    tree->setCurrentItem(shown);
    return true;
  }
  tree_item selected_tree_item(window_id id) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    return tree ? framework_tree::id_of(tree->currentItem()) : 0;
  }
  bool show_tree_item(window_id id, tree_item item) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
    if (!shown) return false;
    tree->scrollToItem(shown);
    return true;
  }
  int tree_item_count(window_id id) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    return tree ? tree->count() : 0;
  }
  void set_tree_habits(window_id id, bool expand_on_double_click, bool search_by_typing) override {
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    if (!tree) return;
    tree->setExpandsOnDoubleClick(expand_on_double_click);
    tree->search_by_typing = search_by_typing;
  }
  std::vector<tree_item> tree_children(window_id id, tree_item parent) override {
    std::vector<tree_item> children;
    auto* tree = dynamic_cast<framework_tree*>(widget(id));
    if (!tree) return children;
    QTreeWidgetItem* above = parent != 0 ? tree->item(parent) : tree->invisibleRootItem();
    if (!above) return children;
    for (int child = 0; child < above->childCount(); ++child)
      children.push_back(framework_tree::id_of(above->child(child)));
    return children;
  }

  int run_modal_dialog(const dialog_spec& spec, dialog_events& events) override {
    framework_dialog* dialog = build_dialog(spec, &events);
    // A dialog made on a window that waits for it takes that window's disabled state; the dialog itself must answer.
    dialog->setEnabled(true);
    dialog->setModal(true);
    events.initialise(dialog->id);
    int code = dialog->end_code;
    if (!dialog->ended) {
      dialog->activateWindow();
      code = dialog->exec();
      if (dialog->ended) code = dialog->end_code;
    }
    forget(dialog);
    delete dialog;
    return code;
  }
  window_id open_modeless_dialog(const dialog_spec& spec, dialog_events* events) override {
    framework_dialog* dialog = build_dialog(spec, events);
    if (events) events->initialise(dialog->id);
    dialog->show();
    return dialog->id;
  }
  void end_dialog(window_id id, int code) override {
    auto* dialog = dynamic_cast<framework_dialog*>(widget(id));
    if (!dialog) return;
    dialog->ended = true;
    dialog->end_code = code;
    if (dialog->isModal()) {
      dialog->done(code);
    } else {
      destroy_window(id);
    }
  }
  void message_box(window_id owner, std::string_view caption, std::string_view text, message_icon icon) override {
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon,      QMessageBox::NoIcon,   QMessageBox::Warning,
                                              QMessageBox::Information, QMessageBox::Question, QMessageBox::Critical};
    QMessageBox box(icons[std::min<int>(static_cast<int>(icon), 5)], qtext(caption), qtext(text), QMessageBox::Ok,
                    widget(owner));
    box.setObjectName("message box");
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  }
  bool yes_no_box(window_id owner, std::string_view caption, std::string_view text) override {
    QMessageBox box(QMessageBox::Question, qtext(caption), qtext(text), QMessageBox::Yes | QMessageBox::No,
                    widget(owner));
    box.setObjectName("question box");
    return box.exec() == QMessageBox::Yes;
  }
  std::optional<std::string> choose_file(window_id owner, std::string_view title, std::string_view start,
                                         std::span<const std::string> filters) override {
    QStringList patterns;
    for (const auto& filter : filters) patterns << qtext(filter);
    const QString chosen = QFileDialog::getOpenFileName(widget(owner), qtext(title), qtext(start), patterns.join(";;"));
    if (chosen.isEmpty()) return std::nullopt;
    return utf8(chosen);
  }
  std::optional<std::string> choose_file_to_save(window_id owner, std::string_view title, std::string_view start,
                                                 std::span<const std::string> filters) override {
    QStringList patterns;
    for (const auto& filter : filters) patterns << qtext(filter);
    const QString chosen = QFileDialog::getSaveFileName(widget(owner), qtext(title), qtext(start), patterns.join(";;"));
    if (chosen.isEmpty()) return std::nullopt;
    return utf8(chosen);
  }
  std::optional<Y_color> choose_colour(window_id owner, Y_color start, std::span<Y_color, 16> custom) override {
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, qcolour(custom[i]));
    const QColor chosen = QColorDialog::getColor(qcolour(start), widget(owner));
    for (int i = 0; i < 16; ++i) custom[i] = ycolour(QColorDialog::customColor(i));
    if (!chosen.isValid()) return std::nullopt;
    return ycolour(chosen);
  }
  std::optional<font_spec> choose_font(window_id owner, const font_spec& start) override {
    bool confirmed = false;
    QFont initial(QString::fromStdString(start.face));
    initial.setPixelSize(std::max(1, start.height));
    const QFont chosen = QFontDialog::getFont(&confirmed, initial, widget(owner));
    if (!confirmed) return std::nullopt;
    font_spec result = start;
    result.face = utf8(chosen.family());
    result.height = chosen.pixelSize() > 0 ? chosen.pixelSize() : QFontMetrics(chosen).height();
    result.weight = chosen.weight();
    result.italic = chosen.italic();
    result.underline = chosen.underline();
    result.strike_out = chosen.strikeOut();
    return result;
  }

  bool wait_and_dispatch() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!quit_requested_) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const bool quit = quit_requested_;
    quit_requested_ = false;
    return !quit;
  }
  void dispatch_pending() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  void post(std::function<void()> job) override {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
  }
  void quit() override {
    quit_requested_ = true;
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
      dispatcher->wakeUp();
  }
  bool on_gui_thread() override { return std::this_thread::get_id() == gui_thread_; }
  void watch_readable(int descriptor, std::function<void()> ready) override {
    auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, std::move(ready));
    notifiers_[descriptor] = std::move(notifier);
  }
  void unwatch(int descriptor) override { notifiers_.erase(descriptor); }

  system_metrics metrics() override {
    system_metrics result;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      result.work_area = prect(screen->availableGeometry());
      result.dpi_x = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
      result.dpi_y = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    }
    const auto [unit_x, unit_y] = dialog_units(false);
    result.dialog_unit_x = unit_x;
    result.dialog_unit_y = unit_y;
    QStyle* style = QApplication::style();
    result.caption_height = style->pixelMetric(QStyle::PM_TitleBarHeight);
    result.frame_width = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    result.scroll_bar_width = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    result.scroll_bar_height = result.scroll_bar_width;
    return result;
  }
  std::vector<monitor_entry> monitors() override {
    std::vector<monitor_entry> found;
    for (const QScreen* screen : QGuiApplication::screens()) {
      const auto whole = prect(screen->geometry());
      const auto work = prect(screen->availableGeometry());
      found.push_back({screen == QGuiApplication::primaryScreen(),
                       {whole.left, whole.top, whole.right, whole.bottom},
                       {work.left, work.top, work.right, work.bottom}});
    }
    return found;
  }
  Y_color colour(system_colour which) override {
    const QPalette palette = QApplication::palette();
    switch (which) {
      case system_colour::window:
        return ycolour(palette.color(QPalette::Base));
      case system_colour::window_text:
        return ycolour(palette.color(QPalette::Text));
      case system_colour::button_face:
        return ycolour(palette.color(QPalette::Button));
      case system_colour::button_text:
        return ycolour(palette.color(QPalette::ButtonText));
      case system_colour::highlight:
        return ycolour(palette.color(QPalette::Highlight));
      case system_colour::highlight_text:
        return ycolour(palette.color(QPalette::HighlightedText));
    }
    return 0;
  }
  void set_palette_scale(double factor) override {
    if (!day_palette_) day_palette_ = QApplication::palette();
    QPalette scaled = *day_palette_;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto which_group = static_cast<QPalette::ColorGroup>(group);
        const auto which_role = static_cast<QPalette::ColorRole>(role);
        const QColor day = day_palette_->color(which_group, which_role);
        const auto dim = [factor](int value) {
          return std::clamp(static_cast<int>(std::lround(value * factor)), 0, 255);
        };
        scaled.setColor(which_group, which_role,
                        QColor(dim(day.red()), dim(day.green()), dim(day.blue()), day.alpha()));
      }
    QApplication::setPalette(scaled);
  }
  void set_clipboard(std::string_view text, std::string_view rtf, std::string_view own_format) override {
    auto* data = new QMimeData;
    data->setText(qtext(text));
    if (!rtf.empty()) data->setData("text/rtf", QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    data->setData(own_format_name, QByteArray(own_format.data(), static_cast<qsizetype>(own_format.size())));
    QGuiApplication::clipboard()->setMimeData(data);
  }
  void set_clipboard_picture(surface_id picture) override {
    const QImage image = drawing_.image_copy(picture);
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
  }
  std::optional<std::string> clipboard_text() override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return std::nullopt;
    return utf8(data->text());
  }
  std::optional<std::string> clipboard_own_format() override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(own_format_name)) return std::nullopt;
    const QByteArray bytes = data->data(own_format_name);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  }

  drawing_backend* drawing() override { return &drawing_; }
  menu_backend* menus() override { return &menus_; }
  /// The accelerator that a key press in `from` gives; sent as a command when there is one.
  bool send_accelerator(QWidget* from, int key, std::uint8_t modifiers) {
    const auto [window, command] =
        menus_.accelerated(from, key, modifiers, [this](const QWidget* shown) { return id_of(shown); });
    if (command == 0) return false;
    send({.kind = event_kind::command, .window = window, .id = command, .from_accelerator = true});
    return true;
  }
  print_backend* printing() override { return printing_.get(); }

  void raise_paint(window_id id) {
    const auto found = pending_paint_.find(id);
    if (found == pending_paint_.end()) return;
    const QRect rect = found->second;
    pending_paint_.erase(found);
    send({.kind = event_kind::paint, .window = id, .rect = prect(rect)});
    if (QWidget* shown = widget(id)) shown->update(rect);
  }
  window_id id_of(const QWidget* shown) const {
    for (const auto& [id, known] : widgets_)
      if (known == shown) return id;
    return window_id::none;
  }

 private:
  static inline const QString own_format_name = QStringLiteral("application/x-ruvo-extra");

  /// Pixels in 4 dialog units across and in 8 down, of the dialog font.
  std::pair<int, int> dialog_units(bool fixed_pitch) const {
    QFont font = QApplication::font();
    if (fixed_pitch) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int across = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return {std::max(1, across), std::max(1, metrics.height())};
  }

  framework_dialog* build_dialog(const dialog_spec& spec, dialog_events* events) {
    auto* dialog = new framework_dialog(widget(spec.owner), events);
    dialog->setObjectName("dialog");
    dialog->setWindowTitle(qtext(spec.title));
    if (!spec.close_box) dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (spec.fixed_pitch_font) dialog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (spec.background) {
      QPalette palette = dialog->palette();
      palette.setColor(QPalette::Window, qcolour(*spec.background));
      dialog->setPalette(palette);
      dialog->setAutoFillBackground(true);
    }
    const auto [unit_x, unit_y] = dialog_units(spec.fixed_pitch_font);
    const auto px = [unit_x](int units) { return (units * unit_x + 2) / 4; };
    const auto py = [unit_y](int units) { return (units * unit_y + 4) / 8; };
    dialog->setFixedSize(px(spec.width), py(spec.height));
    dialog->id = add(dialog);
    const window_id id = dialog->id;
    for (const auto& control : spec.controls) {
      QWidget* made = make_control(dialog, control, [this, id, control_id = control.id](const backend_event& what) {
        if (auto* events_of = events_of_dialog(id)) events_of->notify(id, control_id, what.notification);
      });
      int height = py(control.height);
      // A drop-down list's height includes its list, which Qt draws apart.
      if (control.kind == control_kind::combo_box) height = std::min(height, made->sizeHint().height());
      made->setGeometry(px(control.x), py(control.y), px(control.width), height);
      made->setObjectName(QStringLiteral("control %1").arg(control.id));
      dialog_controls_[{id, control.id}] = add(made);
    }
    dialog_events_[id] = events;
    if (spec.x >= 0 && spec.y >= 0) dialog->move(px(spec.x), py(spec.y));
    return dialog;
  }
  dialog_events* events_of_dialog(window_id id) {
    const auto found = dialog_events_.find(id);
    return found == dialog_events_.end() ? nullptr : found->second;
  }

  QWidget* make_control(QWidget* parent, const control_spec& spec, std::function<void(backend_event)> notify) {
    const auto tell = [notify](control_notification what) {
      backend_event event;
      event.notification = what;
      notify(event);
    };
    const QString text = qtext(spec.text);
    const Qt::Alignment alignment = spec.alignment == text_alignment::centre  ? Qt::AlignHCenter
                                    : spec.alignment == text_alignment::right ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
    QWidget* made = nullptr;
    switch (spec.kind) {
      case control_kind::label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(alignment | Qt::AlignTop);
        made = label;
        break;
      }
      case control_kind::edit: {
        auto* edit = new QLineEdit(text, parent);
        edit->setAlignment(alignment);
        if (spec.password) edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(spec.read_only);
        QObject::connect(edit, &QLineEdit::textEdited, [tell] { tell(control_notification::text_changed); });
        made = edit;
        break;
      }
      case control_kind::multiline_edit: {
        auto* lines = new QPlainTextEdit(text, parent);
        lines->setReadOnly(spec.read_only);
        lines->setLineWrapMode(QPlainTextEdit::NoWrap);
        QObject::connect(lines, &QPlainTextEdit::textChanged, [this, lines, tell] {
          keep_text_limit(lines);
          tell(control_notification::text_changed);
        });
        made = lines;
        break;
      }
      case control_kind::push_button: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(spec.default_button);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, [tell] { tell(control_notification::clicked); });
        made = button;
        break;
      }
      case control_kind::radio_button:
      case control_kind::check_box: {
        QAbstractButton* button = spec.kind == control_kind::radio_button
                                      ? static_cast<QAbstractButton*>(new framework_button<QRadioButton>(text, parent))
                                      : new framework_button<QCheckBox>(text, parent);
        button->setAutoExclusive(false);
        QObject::connect(button, &QAbstractButton::clicked, [tell] { tell(control_notification::clicked); });
        made = button;
        break;
      }
      case control_kind::group_box:
        made = new QGroupBox(text, parent);
        break;
      case control_kind::list_box: {
        auto* list = new QListWidget(parent);
        if (spec.multiple_selection) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QObject::connect(list, &QListWidget::currentRowChanged,
                         [tell] { tell(control_notification::selection_changed); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, [tell] { tell(control_notification::double_clicked); });
        made = list;
        break;
      }
      case control_kind::combo_box: {
        auto* combo = new QComboBox(parent);
        if (spec.editable) {
          combo->setEditable(true);
          combo->setInsertPolicy(QComboBox::NoInsert);
          QObject::connect(combo->lineEdit(), &QLineEdit::textEdited,
                           [tell] { tell(control_notification::text_changed); });
        }
        QObject::connect(combo, &QComboBox::activated, [tell] { tell(control_notification::selection_changed); });
        made = combo;
        break;
      }
      case control_kind::separator: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        made = line;
        break;
      }
      case control_kind::icon: {
        auto* picture = new QLabel(parent);
        const QIcon icon =
            QIcon::fromTheme(text, QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
        picture->setPixmap(icon.pixmap(32, 32));
        made = picture;
        break;
      }
      case control_kind::date: {
        auto* date = new date_control(parent);
        if (!spec.date_format.empty()) date->picker->setDisplayFormat(qtext(spec.date_format));
        QObject::connect(date->picker, &QDateTimeEdit::dateTimeChanged,
                         [tell] { tell(control_notification::value_changed); });
        QObject::connect(date->has_date, &QCheckBox::clicked, [tell] { tell(control_notification::value_changed); });
        made = date;
        break;
      }
      case control_kind::progress_bar:
        made = new QProgressBar(parent);
        break;
      case control_kind::tree_view: {
        auto* tree = new framework_tree(parent);
        tree->notify = notify;
        tree->setEditTriggers(spec.editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                            : QAbstractItemView::NoEditTriggers);
        using item_signal = void (QTreeWidget::*)(QTreeWidgetItem*, int);
        const auto on_item = [tree](item_signal signal, control_notification what) {
          QObject::connect(tree, signal,
                           [tree, what](QTreeWidgetItem* item, int) { tree->tell(what, framework_tree::id_of(item)); });
        };
        on_item(&QTreeWidget::itemClicked, control_notification::clicked);
        on_item(&QTreeWidget::itemDoubleClicked, control_notification::double_clicked);
        QObject::connect(tree, &QTreeWidget::currentItemChanged, [tree](QTreeWidgetItem* now, QTreeWidgetItem*) {
          tree->tell(control_notification::selection_changed, framework_tree::id_of(now));
        });
        QObject::connect(tree, &QTreeWidget::customContextMenuRequested, [tree](const QPoint& at) {
          QTreeWidgetItem* hit = tree->itemAt(at);
          if (hit) tree->setCurrentItem(hit);
          tree->tell(control_notification::right_clicked, framework_tree::id_of(hit));
        });
        QObject::connect(tree, &QTreeWidget::itemExpanded, [tree](QTreeWidgetItem* item) {
          tree->tell(control_notification::expanded, framework_tree::id_of(item), 0, 0);
        });
        QObject::connect(tree, &QTreeWidget::itemCollapsed, [tree](QTreeWidgetItem* item) {
          tree->tell(control_notification::expanded, framework_tree::id_of(item), 0, -1);
        });
        QObject::connect(tree, &QTreeWidget::itemChanged, [tree](QTreeWidgetItem* item, int) {
          tree->tell(control_notification::label_edited, framework_tree::id_of(item), 0, 0, item->text(0));
        });
        made = tree;
        break;
      }
      case control_kind::slider: {
        auto* slider = new QSlider(spec.vertical ? Qt::Vertical : Qt::Horizontal, parent);
        // Positions count from the top of a vertical slider, as from the left of a horizontal one.
        slider->setInvertedAppearance(spec.vertical);
        slider->setTickPosition(QSlider::TicksBelow);
        QObject::connect(slider, &QSlider::valueChanged, [tell] { tell(control_notification::value_changed); });
        QObject::connect(slider, &QSlider::sliderReleased, [tell] { tell(control_notification::value_settled); });
        made = slider;
        break;
      }
    }
    made->setFocusPolicy(spec.tab_stop ? Qt::StrongFocus
                                       : (spec.kind == control_kind::label ? Qt::NoFocus : Qt::ClickFocus));
    if (spec.kind == control_kind::separator || spec.kind == control_kind::group_box) made->setFocusPolicy(Qt::NoFocus);
    return made;
  }

  void keep_text_limit(QPlainTextEdit* lines) {
    const auto found = text_limits_.find(lines);
    if (found == text_limits_.end()) return;
    const QString text = lines->toPlainText();
    if (text.size() <= found->second) return;
    const QSignalBlocker quiet(lines);
    lines->setPlainText(text.left(found->second));
    lines->moveCursor(QTextCursor::End);
  }

  void place(QWidget* shown, pixel_rect rect) {
    if (shown->isWindow())
      shown->setGeometry(qrect(rect));
    else if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget()))
      sub->setGeometry(qrect(rect));
    else
      shown->setGeometry(qrect(rect));
  }
  void show_widget(QWidget* shown) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) sub->show();
    shown->show();
  }
  void forget(QWidget* gone) {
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

  qt_drawing drawing_;
  std::unique_ptr<print_backend> printing_ = make_qt_printing(drawing_);
  qt_menus menus_;
  std::thread::id gui_thread_;
  backend_event_sink* sink_ = nullptr;
  std::uint64_t last_id_ = 0;
  std::unordered_map<window_id, QPointer<QWidget>> widgets_;
  std::map<std::pair<window_id, int>, window_id> dialog_controls_;
  std::unordered_map<window_id, dialog_events*> dialog_events_;
  std::map<std::pair<window_id, int>, QPointer<QTimer>> timers_;
  std::unordered_map<window_id, QRect> pending_paint_;
  std::unordered_map<QPlainTextEdit*, int> text_limits_;
  std::unordered_map<window_id, QPointer<area_tips>> area_tips_;
  std::unordered_map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
  bool quit_requested_ = false;
  std::optional<QPalette> day_palette_;
};

void surface_changed(qt_core& core, surface_id id) { core.window_surface_changed(id); }

surface_id qt_drawing::window_surface(window_id window) {
  auto* shown = dynamic_cast<framework_window*>(core_.widget(window));
  return shown ? core_.surface_of(*shown) : surface_id::none;
}

bool framework_window::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void framework_window::keyPressEvent(QKeyEvent* key) {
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
        default:
          return;
      }
      send({.kind = event_kind::scroll, .bar = which, .request = request, .position = made->sliderPosition()});
    });
    QObject::connect(made, &QAbstractSlider::sliderReleased, [this, made, which] {
      send({.kind = event_kind::scroll,
            .bar = which,
            .request = scroll_request::thumb_position,
            .position = made->sliderPosition()});
    });
    scroll_bars_[which] = made;
    place_scroll_bars();
    made->show();
  }
  return *scroll_bars_[which];
}

void framework_window::place_scroll_bars() {
  const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int right = scroll_bars_[1] ? thickness : 0;
  const int bottom = scroll_bars_[0] ? thickness : 0;
  if (scroll_bars_[0]) scroll_bars_[0]->setGeometry(0, height() - thickness, width() - right, thickness);
  if (scroll_bars_[1]) scroll_bars_[1]->setGeometry(width() - thickness, 0, thickness, height() - bottom);
}

void framework_window::resizeEvent(QResizeEvent*) {
  place_scroll_bars();
  if (image_) {
    const std::scoped_lock hold(image_->lock);
    if (image_->image.size() != size() && width() > 0 && height() > 0) {
      QImage larger(width(), height(), QImage::Format_RGB32);
      larger.fill(Qt::white);
      QPainter painter(&larger);
      painter.drawImage(0, 0, image_->image);
      painter.end();
      image_->image = std::move(larger);
    }
  }
  send({.kind = event_kind::resized, .size = {width(), height()}});
}

void framework_window::closeEvent(QCloseEvent* close) {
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
  painter.drawImage(paint->rect(), image_->image, paint->rect());
}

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

}  // namespace

surface_id qt_painter_surface(drawing_backend& drawing, QPainter& painter, int width, int height) {
  auto* ours = dynamic_cast<qt_drawing*>(&drawing);
  return ours ? ours->add_painter_surface(painter, QSize(width, height)) : surface_id::none;
}

struct qt_backend_session::parts {
  int argc = 1;
  char name[16] = "sombrelk";
  char* argv[2] = {name, nullptr};
  QApplication application{argc, argv};
  qt_core core;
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

QWidget* qt_widget(window_id window) { return running_core ? running_core->widget(window) : nullptr; }

}  // namespace sombrelk
