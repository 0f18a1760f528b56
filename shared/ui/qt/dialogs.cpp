// Dialogs from the framework's control lists, and the boxes and choosers of the desktop.

#include "ui/qt/detail/qt_core.hpp"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/input.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

// A dialog that leaves the decision to close to the program and takes its accelerators before its
// controls see them. `build_dialog` sets `id` after construction, since `add` needs the finished
// widget to give one. `end_dialog` leaves the outcome in `ended` and `end_code`, where
// `run_modal_dialog` picks it up.
class framework_dialog : public QDialog {
 public:
  framework_dialog(QWidget* owner, dialog_events* events, qt_core& core)
      : QDialog(owner), events_(events), core_(core) {
    // Keys go to the control that has the focus, which would use them itself; the dialog's own accelerators are
    // taken before that. The windows that the dialog opens over itself keep their keys.
    QApplication::instance()->installEventFilter(this);
  }
  window_id id = window_id::none;
  // Tells an end by `end_dialog` from a dialog that has not ended yet, which `end_code` alone
  // cannot, as 0 is a possible code.
  bool ended = false;
  int end_code = 0;
  // Qt comes here for Escape and for the close box. With events the dialog only asks and stays
  // open until the program calls `end_dialog`, whose `done` does not pass through here.
  void reject() override {
    if (events_)
      events_->close_requested(id);
    else
      QDialog::reject();
  }

  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* shown = qobject_cast<QWidget*>(target);
    // The filter sits on the application and sees the keys of every window. Targets that are not
    // widgets are passed on, as are widgets whose window is another one, such as a message box
    // over this dialog.
    if (!shown || shown->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = accelerator_key(*key);
    if (code == 0) return false;
    const std::uint8_t modifiers = modifier_bits_of(key->modifiers());
    // Qt sends this event ahead of the key press. Accepting it only reserves the key; the command
    // goes out once, with the key press that follows.
    if (event->type() == QEvent::ShortcutOverride) {
      // Claimed here, so that neither a control nor a menu's key letter takes the key before the dialog does.
      if (core_.dialog_accelerator(id, code, modifiers) == 0) return false;
      event->accept();
      return true;
    }
    return core_.send_dialog_accelerator(id, code, modifiers);
  }

 private:
  dialog_events* events_;
  qt_core& core_;
};

int qt_core::run_modal_dialog(const dialog_spec& spec, dialog_events& events) {
  framework_dialog* dialog = build_dialog(spec, &events);
  // A dialog made on a window that waits for it takes that window's disabled state; the dialog itself must answer.
  dialog->setEnabled(true);
  // Has to come before `initialise`: if that already calls `end_dialog`, `isModal` must be true
  // there, or the dialog would be destroyed while it is still used here.
  dialog->setModal(true);
  events.initialise(dialog->id);
  int code = dialog->end_code;
  // A dialog that ended during `initialise` is never shown, as `exec` would open it again and
  // wait.
  if (!dialog->ended) {
    dialog->activateWindow();
    code = dialog->exec();
    if (dialog->ended) code = dialog->end_code;
  }
  // The dialog is deleted last because its id is still needed to clear the menus' records.
  forget(dialog);
  menus_.forget_window(dialog->id);
  delete dialog;
  return code;
}

window_id qt_core::open_modeless_dialog(const dialog_spec& spec, dialog_events* events) {
  framework_dialog* dialog = build_dialog(spec, events);
  if (events) events->initialise(dialog->id);
  dialog->show();
  return dialog->id;
}

void qt_core::end_dialog(window_id id, int code) {
  auto* dialog = dynamic_cast<framework_dialog*>(widget(id));
  if (!dialog) return;
  dialog->ended = true;
  dialog->end_code = code;
  // `done` ends the loop in `exec`, and `run_modal_dialog` then deletes the dialog. No caller
  // waits for a modeless one, so it is destroyed here.
  if (dialog->isModal()) {
    dialog->done(code);
  } else {
    destroy_window(id);
  }
}

int qt_core::dialog_accelerator(window_id dialog, int key, std::uint8_t modifiers) const {
  return menus_.accelerator_of(dialog, key, modifiers);
}

bool qt_core::send_dialog_accelerator(window_id dialog, int key, std::uint8_t modifiers) {
  const int command = dialog_accelerator(dialog, key, modifiers);
  if (command == 0) return false;
  send({.kind = event_kind::command, .window = dialog, .id = command, .from_accelerator = true});
  return true;
}

void qt_core::message_box(window_id owner, std::string_view caption, std::string_view text, message_icon icon) {
  // Indexed by the value of `message_icon`: 0 and 1 show no picture, and values above 5 are cut to
  // 5, so 7 would show the critical one.
  static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon,      QMessageBox::NoIcon,   QMessageBox::Warning,
                                            QMessageBox::Information, QMessageBox::Question, QMessageBox::Critical};
  QMessageBox box(icons[std::min<int>(static_cast<int>(icon), 5)], qtext(caption), qtext(text), QMessageBox::Ok,
                  widget(owner));
  box.setObjectName("message box");
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

bool qt_core::yes_no_box(window_id owner, std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Question, qtext(caption), qtext(text), QMessageBox::Yes | QMessageBox::No,
                  widget(owner));
  box.setObjectName("question box");
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> qt_core::choose_file(window_id owner, std::string_view title, std::string_view start,
                                                std::span<const std::string> filters) {
  QStringList patterns;
  for (const auto& filter : filters) patterns << qtext(filter);
  // Qt expects the filters in one string, parted by two semicolons: "Text (*.txt)" and "All (*)"
  // become "Text (*.txt);;All (*)". A cancelled chooser gives an empty name, hence no result.
  const QString chosen = QFileDialog::getOpenFileName(widget(owner), qtext(title), qtext(start), patterns.join(";;"));
  if (chosen.isEmpty()) return std::nullopt;
  return utf8(chosen);
}

std::optional<std::string> qt_core::choose_file_to_save(window_id owner, std::string_view title, std::string_view start,
                                                        std::span<const std::string> filters) {
  QStringList patterns;
  for (const auto& filter : filters) patterns << qtext(filter);
  const QString chosen = QFileDialog::getSaveFileName(widget(owner), qtext(title), qtext(start), patterns.join(";;"));
  if (chosen.isEmpty()) return std::nullopt;
  return utf8(chosen);
}

std::optional<Y_color> qt_core::choose_colour(window_id owner, Y_color start, std::span<Y_color, 16> custom) {
  // Qt keeps the custom colours for the whole program, so they are put in before and read back
  // after. The reading comes before the check for a cancelled choice, so changed custom colours
  // survive a cancel.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, qcolour(custom[i]));
  const QColor chosen = QColorDialog::getColor(qcolour(start), widget(owner));
  for (int i = 0; i < 16; ++i) custom[i] = ycolour(QColorDialog::customColor(i));
  if (!chosen.isValid()) return std::nullopt;
  return ycolour(chosen);
}

std::optional<font_spec> qt_core::choose_font(window_id owner, const font_spec& start) {
  bool confirmed = false;
  QFont initial(QString::fromStdString(start.face));
  initial.setPixelSize(std::max(1, start.height));
  const QFont chosen = QFontDialog::getFont(&confirmed, initial, widget(owner));
  if (!confirmed) return std::nullopt;
  font_spec result = start;
  result.face = utf8(chosen.family());
  // Qt gives a pixel size of -1 for a font set in points; the height of its metrics then stands
  // in.
  result.height = chosen.pixelSize() > 0 ? chosen.pixelSize() : QFontMetrics(chosen).height();
  result.weight = chosen.weight();
  result.italic = chosen.italic();
  result.underline = chosen.underline();
  result.strike_out = chosen.strikeOut();
  return result;
}

std::pair<int, int> qt_core::dialog_units(bool fixed_pitch) const {
  QFont font = QApplication::font();
  if (fixed_pitch) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The mean width of the 52 letters, rounded to the nearest pixel: an advance of 390 gives 390 /
  // 26 = 15, and (15 + 1) / 2 = 8 for a mean of 7.5.
  const int across = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  return {std::max(1, across), std::max(1, metrics.height())};
}

framework_dialog* qt_core::build_dialog(const dialog_spec& spec, dialog_events* events) {
  auto* dialog = new framework_dialog(widget(spec.owner), events, *this);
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
  // Adding half the divisor rounds to the nearest pixel: 50 units at 7 pixels per 4 units give
  // (350 + 2) / 4 = 88, for 87.5. `py` does the same with eighths.
  const auto px = [unit_x](int units) { return (units * unit_x + 2) / 4; };
  const auto py = [unit_y](int units) { return (units * unit_y + 4) / 8; };
  dialog->setFixedSize(px(spec.width), py(spec.height));
  dialog->id = add(dialog);
  const window_id id = dialog->id;
  for (const auto& control : spec.controls) {
    // Looks the events up by id at each report instead of keeping the pointer, so a control
    // without an entry for its dialog stays silent. Only the kind of notification is passed on.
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
  // Entered after the controls are made, so whatever they report while being built does not reach
  // the program before `initialise`.
  dialog_events_[id] = events;
  // If either coordinate is negative, the placing is left to Qt. A dialog is a window of its own,
  // so the position counts from the screen and not from the owner.
  if (spec.x >= 0 && spec.y >= 0) dialog->move(px(spec.x), py(spec.y));
  return dialog;
}

dialog_events* qt_core::events_of_dialog(window_id id) {
  const auto found = dialog_events_.find(id);
  return found == dialog_events_.end() ? nullptr : found->second;
}

}  // namespace sombrelk::qt
