// Lists and combo boxes.

#include "ui/qt/detail/qt_core.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QPixmap>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

namespace {

/// Draws a list's items with their tabs at the stops given to the list, and measures them so.
class tab_stop_delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Replaces the whole set. The view does not notice by itself, so the caller must have it laid
  // out and repainted.
  void set_stops(std::span<const int> positions) {
    stops_.clear();
    for (const int position : positions) stops_.append(QTextOption::Tab(position, QTextOption::LeftTab));
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // With its text removed, the style draws the background, selection and icon; the text is drawn
    // further down, with its tabs.
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const int margin = text_margin(*style, item.widget);
    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(margin, 0, -margin, 0);
    QTextLayout laid(text, item.font);
    const QTextLine line = lay_out(laid);
    // Leaves before save(), so saves and restores stay paired.
    if (!line.isValid()) return;
    const QPalette::ColorGroup group = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setPen(
        item.palette.color(group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    // Keeps long text from running beyond the item's text area.
    painter->setClipRect(area);
    // Centres the line vertically: 14 high in an area of 20, it starts 3 below the top.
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
    // The usual hint does not know the tab stops, so the wider of the two widths wins. A text of
    // 100.2 with a margin of 3 needs 101 + 6 = 107.
    if (line.isValid())
      size.setWidth(std::max(
          size.width(), static_cast<int>(std::ceil(line.naturalTextWidth())) + 2 * text_margin(*style, item.widget)));
    return size;
  }

 private:
  // Drawing and measuring both lay out their text here, so an item is measured as it is drawn. The
  // text stays on one line. The returned line refers to the layout, which must outlive it.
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

}  // namespace

void qt_core::insert_item(window_id id, int row, std::string_view text) {
  QWidget* control = widget(id);
  // Keeps the control from signalling a change made by the program as if the user had made it.
  const QSignalBlocker quiet(control);
  // A row outside the list appends: with 3 items, both -1 and 7 insert at row 3.
  if (auto* list = qobject_cast<QListWidget*>(control))
    list->insertItem(row < 0 || row > list->count() ? list->count() : row, qtext(text));
  if (auto* combo = qobject_cast<QComboBox*>(control))
    combo->insertItem(row < 0 || row > combo->count() ? combo->count() : row, qtext(text));
}

void qt_core::remove_item(window_id id, int row) {
  QWidget* control = widget(id);
  const QSignalBlocker quiet(control);
  // takeItem() hands the item over to the caller, so it has to be deleted here.
  if (auto* list = qobject_cast<QListWidget*>(control); list && row >= 0 && row < list->count())
    delete list->takeItem(row);
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->removeItem(row);
}

void qt_core::set_tab_stops(window_id id, std::span<const int> positions) {
  auto* list = qobject_cast<QListWidget*>(widget(id));
  if (!list) return;
  // The delegate class has no Q_OBJECT macro, so qobject_cast cannot be used on it.
  auto* drawn = dynamic_cast<tab_stop_delegate*>(list->itemDelegate());
  if (!drawn) {
    // Made on the first call and owned by the list; later calls just change its stops.
    drawn = new tab_stop_delegate(list);
    list->setItemDelegate(drawn);
  }
  drawn->set_stops(positions);
  // Items are measured again because new stops can change their widths; the update then repaints
  // the visible ones.
  list->doItemsLayout();
  list->viewport()->update();
}

// Rows come in ascending order; a control that is not a list gives none.
std::vector<int> qt_core::selected_rows(window_id id) {
  std::vector<int> rows;
  if (auto* list = qobject_cast<QListWidget*>(widget(id)))
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->isSelected()) rows.push_back(row);
  return rows;
}

void qt_core::set_row_selected(window_id id, int row, bool selected) {
  auto* list = qobject_cast<QListWidget*>(widget(id));
  if (!list) return;
  const QSignalBlocker quiet(list);
  const auto set = [list, selected](int at) {
    if (at >= 0 && at < list->count()) list->item(at)->setSelected(selected);
  };
  // A row of 0 or more means that one row, and is ignored if past the end; a negative row means
  // the whole list.
  if (row >= 0) {
    set(row);
    return;
  }
  for (int at = 0; at < list->count(); ++at) set(at);
}

void qt_core::scroll_to_row(window_id id, int row) {
  auto* list = qobject_cast<QListWidget*>(widget(id));
  // Puts the row at the top of the view as far as the scroll range allows.
  if (list && row >= 0 && row < list->count()) list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
}

std::pair<int, int> qt_core::range(window_id id) {
  if (auto* slider = qobject_cast<QSlider*>(widget(id))) return {slider->minimum(), slider->maximum()};
  return {0, 0};
}

void qt_core::set_tick_interval(window_id id, int interval) {
  if (auto* slider = qobject_cast<QSlider*>(widget(id))) slider->setTickInterval(interval);
}

void qt_core::set_button_picture(window_id id, surface_id picture) {
  auto* button = qobject_cast<QAbstractButton*>(widget(id));
  if (!button) return;
  // The button gets a copy, so later drawing on the surface does not change its picture.
  const QImage image = drawing_.image_copy(picture);
  // A surface without an image removes the button's picture.
  if (image.isNull()) {
    button->setIcon(QIcon());
    return;
  }
  button->setIcon(QIcon(QPixmap::fromImage(image)));
  // Without this the button would shrink a larger picture to the style's default icon size.
  button->setIconSize(image.size());
}

}  // namespace sombrelk::qt
