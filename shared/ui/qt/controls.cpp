// Controls: making them, and their texts, checks, dates, ranges, colours and tips.

#include "ui/qt/detail/qt_core.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolTip>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/qt_core.hpp"
#include "ui/qt/detail/tree_widget.hpp"

namespace sombrelk::qt {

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

namespace {

/// A radio button or check box whose check only the framework sets.
template <class Button>
class framework_button : public Button {
 public:
  using Button::Button;

 protected:
  void nextCheckState() override {}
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

}  // namespace

window_id qt_core::create_control(window_id parent, const control_spec& spec) {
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

window_id qt_core::dialog_control(window_id dialog, int control) {
  const auto found = dialog_controls_.find({dialog, control});
  return found == dialog_controls_.end() ? window_id::none : found->second;
}

void qt_core::set_control_text(window_id id, std::string_view text) {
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
    date->has_date->setText(qtext(text));
  else if (control)
    control->setWindowTitle(qtext(text));
}

std::string qt_core::control_text(window_id id) {
  QWidget* control = widget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return utf8(edit->text());
  if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) return utf8(lines->toPlainText());
  if (auto* label = qobject_cast<QLabel*>(control)) return utf8(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return utf8(button->text());
  if (auto* group = qobject_cast<QGroupBox*>(control)) return utf8(group->title());
  if (auto* combo = qobject_cast<QComboBox*>(control)) return utf8(combo->currentText());
  if (auto* date = dynamic_cast<date_control*>(control)) return utf8(date->has_date->text());
  return control ? utf8(control->windowTitle()) : std::string();
}

void qt_core::set_text_limit(window_id id, int characters) {
  QWidget* control = widget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setMaxLength(std::max(1, characters));
  if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) text_limits_[lines] = characters;
}

void qt_core::select_text(window_id id, int from, int to) {
  QWidget* control = widget(id);
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) control = combo->lineEdit();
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

void qt_core::set_checked(window_id id, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget(id))) {
    const QSignalBlocker quiet(button);
    // A push button holds a check only once it is made checkable.
    if (checked) button->setCheckable(true);
    button->setChecked(checked);
  }
}

bool qt_core::is_checked(window_id id) {
  auto* button = qobject_cast<QAbstractButton*>(widget(id));
  return button && button->isChecked();
}

void qt_core::add_item(window_id id, std::string_view text) {
  QWidget* control = widget(id);
  const QSignalBlocker quiet(control);
  if (auto* list = qobject_cast<QListWidget*>(control)) list->addItem(qtext(text));
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->addItem(qtext(text));
    combo->setCurrentIndex(-1);
  }
}

void qt_core::clear_items(window_id id) {
  QWidget* control = widget(id);
  const QSignalBlocker quiet(control);
  if (auto* list = qobject_cast<QListWidget*>(control)) list->clear();
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->clear();
}

int qt_core::item_count(window_id id) {
  QWidget* control = widget(id);
  if (auto* list = qobject_cast<QListWidget*>(control)) return list->count();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->count();
  return 0;
}

void qt_core::set_selection(window_id id, int index) {
  QWidget* control = widget(id);
  const QSignalBlocker quiet(control);
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    list->setCurrentRow(index);
    if (index < 0) list->clearSelection();
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setCurrentIndex(index);
}

int qt_core::selection(window_id id) {
  QWidget* control = widget(id);
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    // While the current row changes, the selection has not yet followed it.
    if (list->selectionMode() == QAbstractItemView::SingleSelection) return list->currentRow();
    return list->selectedItems().isEmpty() ? -1 : list->currentRow();
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
  return -1;
}

void qt_core::set_date(window_id id, std::optional<calendar_time> date) {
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

std::optional<calendar_time> qt_core::date(window_id id) {
  auto* control = dynamic_cast<date_control*>(widget(id));
  if (!control || !control->has_date->isChecked()) return std::nullopt;
  const QDateTime when = control->picker->dateTime();
  return calendar_time{when.date().year(),   when.date().month(),  when.date().day(), when.time().hour(),
                       when.time().minute(), when.time().second(), when.time().msec()};
}

void qt_core::set_range(window_id id, int minimum, int maximum) {
  QWidget* control = widget(id);
  if (auto* bar = qobject_cast<QProgressBar*>(control)) bar->setRange(minimum, maximum);
  if (auto* slider = qobject_cast<QSlider*>(control)) {
    const QSignalBlocker quiet(slider);
    slider->setRange(minimum, maximum);
  }
}

void qt_core::set_position(window_id id, int value) {
  QWidget* control = widget(id);
  if (auto* bar = qobject_cast<QProgressBar*>(control)) bar->setValue(value);
  if (auto* slider = qobject_cast<QSlider*>(control)) {
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
  }
}

int qt_core::position(window_id id) {
  QWidget* control = widget(id);
  if (auto* bar = qobject_cast<QProgressBar*>(control)) return bar->value();
  if (auto* slider = qobject_cast<QSlider*>(control)) return slider->value();
  return 0;
}

void qt_core::set_control_colours(window_id id, std::optional<Y_color> text, std::optional<Y_color> back) {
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

void qt_core::set_tooltip(window_id id, std::string_view text) {
  if (QWidget* control = widget(id)) control->setToolTip(qtext(text));
}

void qt_core::set_area_tooltip(window_id id, int tool, pixel_rect area, std::string_view text) {
  QWidget* owner = widget(id);
  if (!owner) return;
  QPointer<area_tips>& kept = area_tips_[id];
  if (!kept) kept = new area_tips(owner);
  kept->tips[tool] = {area, std::string(text)};
}

std::optional<std::pair<pixel_rect, std::string>> qt_core::area_tooltip(window_id id, int tool) {
  const auto at = area_tips_.find(id);
  area_tips* kept = at == area_tips_.end() ? nullptr : at->second.data();
  if (!kept) return std::nullopt;
  const auto found = kept->tips.find(tool);
  if (found == kept->tips.end()) return std::nullopt;
  return found->second;
}

QWidget* qt_core::make_control(QWidget* parent, const control_spec& spec, std::function<void(backend_event)> notify) {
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
      const QIcon icon = QIcon::fromTheme(text, QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
      picture->setPixmap(icon.pixmap(32, 32));
      made = picture;
      break;
    }
    case control_kind::date: {
      auto* date = new date_control(parent);
      date->has_date->setText(text);
      if (!spec.date_format.empty()) date->picker->setDisplayFormat(qtext(spec.date_format));
      // The box keeps its label whole, and the date the room that it needs.
      date->picker->setMinimumWidth(date->picker->sizeHint().width());
      date->has_date->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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

void qt_core::keep_text_limit(QPlainTextEdit* lines) {
  const auto found = text_limits_.find(lines);
  if (found == text_limits_.end()) return;
  const QString text = lines->toPlainText();
  if (text.size() <= found->second) return;
  const QSignalBlocker quiet(lines);
  lines->setPlainText(text.left(found->second));
  lines->moveCursor(QTextCursor::End);
}

}  // namespace sombrelk::qt
