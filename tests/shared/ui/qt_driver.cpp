/*
 * Plays the user for tests of the real Qt windows: it finds controls in the active modal dialog by
 * object name, sends keys, clicks and wheel turns to windows, and reads back texts and colours. A
 * dialog blocks the test that opens it, so a test queues its actions beforehand with soon or when,
 * and they run inside the dialog's own loop. Queueing needs the application object, so ui_session
 * comes first. The timer that answers message boxes shares its count and texts across the process.
 */
#include "tests/shared/ui/qt_driver.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "base/system/user_store.hpp"
#include "ui/colours.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

/// Each test of the windows starts with a user who has chosen nothing: no window placement, column layout or colour
/// that a test before it left in the store reaches it.
class fresh_user_store final : public testing::EmptyTestEventListener {
  // GoogleTest calls this before the fixture's SetUp, so what a SetUp or a test body stores is not
  // wiped.
  void OnTestStart(const testing::TestInfo&) override {
    for (const auto section :
         {user_section::Ruvo, user_section::General, user_section::Columnorder, user_section::Columnwidth})
      clear_user_section(section);
  }
};

// The listener is added while statics are initialised, before the tests run. GoogleTest takes
// ownership of it, so nothing here deletes it.
[[maybe_unused]] const bool fresh_store_installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new fresh_user_store);
  return true;
}();

}  // namespace

std::string screenshot_folder() {
  // A variable that is set but empty counts as unset.
  const char* chosen = std::getenv("SOMBRELK_SCREENSHOTS");
  return chosen && *chosen ? chosen : SCREENSHOT_FOLDER;
}

qt_backend_session& ui_session() {
  // Kept to the end of the process: Qt does not outlive the destruction of statics well.
  static qt_backend_session* const session = [] {
    // The 0 keeps a platform that the environment already names. This must come before the
    // session, since Qt reads the variable when its application object is made.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new qt_backend_session;
  }();
  return *session;
}

void soon(std::function<void()> job, int milliseconds) {
  // Even with 0 milliseconds the job waits for an event loop, so it can be queued just before a
  // call that blocks in a dialog.
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(job));
}

namespace {

struct awaited {
  std::function<bool()> ready;
  std::function<void()> job;
  int looks_left;
};

// A look is a posted call, not a timer: a dialog's loop, nested in a timer's callback, runs no timer, but it does
// deliver posted calls.
constexpr int period = 1;

// Posts itself anew instead of looping, so that the dialog can handle its events between two
// looks. The shared pointer carries the functions and the count from one look to the next. When
// looks_left has reached 0, ready is still asked one last time before the test fails.
void look_for(const std::shared_ptr<awaited>& wait) {
  if (wait->ready()) {
    wait->job();
  } else if (wait->looks_left-- > 0) {
    QThread::msleep(period);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [wait] { look_for(wait); }, Qt::QueuedConnection);
  } else {
    ADD_FAILURE() << "what the test waited for never came";
  }
}

}  // namespace

void when(std::function<bool()> ready, std::function<void()> job) {
  // Each look that finds nothing sleeps at least one period, so 30000 looks of 1 ms take 30
  // seconds or somewhat more.
  auto wait = std::make_shared<awaited>(awaited{std::move(ready), std::move(job), 30000 / period});
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [wait] { look_for(wait); }, Qt::QueuedConnection);
}

bool served_until(const std::function<bool()>& ready) {
  QElapsedTimer waited;
  waited.start();
  // The condition is asked before the clock, so one that already holds gives true without any
  // event being served.
  while (!ready()) {
    if (waited.elapsed() > 30000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

QWidget* modal_dialog() { return QApplication::activeModalWidget(); }

bool dialog_has_control(int id) {
  QWidget* dialog = modal_dialog();
  // A dialog that is not yet the active window counts as not ready, which makes this fit as the
  // condition given to when.
  return dialog && dialog == QApplication::activeWindow() &&
         dialog->findChild<QWidget*>(QStringLiteral("control %1").arg(id));
}

QWidget* dialog_control(int id) {
  QWidget* dialog = modal_dialog();
  // Controls carry their number in the object name: id 601 is found as "control 601". A miss fails
  // the test but still returns null, so callers must be ready for null.
  QWidget* found = dialog ? dialog->findChild<QWidget*>(QStringLiteral("control %1").arg(id)) : nullptr;
  EXPECT_NE(found, nullptr) << "no control " << id;
  return found;
}

void click(int control) {
  if (auto* button = qobject_cast<QAbstractButton*>(dialog_control(control))) button->click();
}

void type_into(int control, std::string_view text) {
  QWidget* field = dialog_control(control);
  if (!field) return;
  field->setFocus();
  // Typing goes to the end of what is there, whatever focusing selected.
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->end(false);
  if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) lines->moveCursor(QTextCursor::End);
  QTest::keyClicks(field, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string text_of(int control) {
  QWidget* field = dialog_control(control);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text().toStdString();
  if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) return lines->toPlainText().toStdString();
  // A combo box gives its current entry. A control of a kind not listed here gives an empty
  // string, as a missing one does.
  if (auto* list = qobject_cast<QComboBox*>(field)) return list->currentText().toStdString();
  if (auto* label = qobject_cast<QLabel*>(field)) return label->text().toStdString();
  return {};
}

namespace {

Y_color colour_at(const QImage& picture, int x, int y) {
  const QColor pixel = picture.pixelColor(x, y);
  // Red goes in the lowest byte: red 255, green 128 and blue 0 give 0x0080FF.
  return static_cast<Y_color>(pixel.red() | pixel.green() << 8 | pixel.blue() << 16);
}

}  // namespace

control_paint paint_of(int control, Y_color ink) {
  QWidget* shown = dialog_control(control);
  if (!shown) return {};
  const QImage picture = modal_dialog()->grab().toImage();
  // This geometry is relative to the control's parent, while the picture is of the whole dialog;
  // the two agree only for a direct child of the dialog.
  const QRect area = shown->geometry();
  // right() and bottom() are the last pixels inside the area: a control at 10 that is 50 wide ends
  // at 59 and is read at 58.
  control_paint seen{.corner = colour_at(picture, area.right() - 1, area.bottom() - 1)};
  for (int y = area.top(); y <= area.bottom() && !seen.inked; ++y)
    for (int x = area.left(); x <= area.right(); ++x) seen.inked = seen.inked || colour_at(picture, x, y) == ink;
  return seen;
}

Y_color dialog_colour_at(int x, int y) {
  QWidget* dialog = modal_dialog();
  EXPECT_NE(dialog, nullptr);
  return dialog ? colour_at(dialog->grab().toImage(), x, y) : 0;
}

bool is_enabled(int control) {
  QWidget* field = dialog_control(control);
  return field && field->isEnabled();
}

void pick_row(int control, int row) {
  if (auto* list = qobject_cast<QListWidget*>(dialog_control(control))) list->setCurrentRow(row);
}

void close_by_close_box() {
  if (QWidget* dialog = modal_dialog()) dialog->close();
}

namespace {

QTimer* box_answerer = nullptr;
// Atomic, so that another thread can read the count while the GUI thread raises it.
std::atomic<int> answered = 0;
std::vector<std::string> answered_texts;  // on the GUI thread only

}  // namespace

void keep_answering_boxes() {
  answered = 0;
  answered_texts.clear();
  // The timer is made and connected only once; a second connection would handle each tick twice. A
  // later call just clears the results and starts it again.
  if (!box_answerer) {
    box_answerer = new QTimer(QCoreApplication::instance());
    QObject::connect(box_answerer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++answered;
        answered_texts.push_back(box->text().toStdString());
        box->accept();
      }
    });
  }
  box_answerer->start(5);
}

void stop_answering_boxes() {
  // Only the timer stops; the count and the texts stay readable until the next
  // keep_answering_boxes.
  if (box_answerer) box_answerer->stop();
}

int boxes_answered() { return answered; }

std::vector<std::string> answered_box_texts() { return answered_texts; }

void press_key(window_id window, int qt_key, bool control) {
  QWidget* target = qt_widget(window);
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, static_cast<Qt::Key>(qt_key), control ? Qt::ControlModifier : Qt::NoModifier);
}

void press_key_held(window_id window, int qt_key, bool shift, bool control) {
  QWidget* target = qt_widget(window);
  ASSERT_NE(target, nullptr);
  Qt::KeyboardModifiers held = Qt::NoModifier;
  if (shift) held |= Qt::ShiftModifier;
  if (control) held |= Qt::ControlModifier;
  QTest::keyClick(target, static_cast<Qt::Key>(qt_key), held);
}

void click_at(window_id window, int x, int y) {
  QWidget* target = qt_widget(window);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void double_click_at(window_id window, int x, int y) {
  QWidget* target = qt_widget(window);
  ASSERT_NE(target, nullptr);
  double_click(target, QPoint(x, y));
}

void double_click(QWidget* target, const QPoint& at) {
  QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}

namespace {

// Searches depth first and returns the first match. An action that opens a submenu is never a
// match itself, only a way to its items. An item without data reads as 0, so command 0 cannot be
// told from such an item.
QAction* action_giving(const QList<QAction*>& actions, int command) {
  for (QAction* action : actions) {
    if (action->menu()) {
      if (QAction* found = action_giving(action->menu()->actions(), command)) return found;
    } else if (action->data().toInt() == command) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

void choose_menu_item(window_id window, int command) {
  QWidget* target = qt_widget(window);
  ASSERT_NE(target, nullptr);
  auto* bar = target->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr) << "no menu bar";
  QAction* item = action_giving(bar->actions(), command);
  ASSERT_NE(item, nullptr) << "no item for " << command;
  // trigger does nothing on a disabled item, so this check turns that silence into a failure.
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
}

QAction* menu_action(window_id window, int command) {
  QWidget* target = qt_widget(window);
  auto* bar = target ? target->findChild<QMenuBar*>() : nullptr;
  return bar ? action_giving(bar->actions(), command) : nullptr;
}

void choose_popup_item(int command) {
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "no popup menu";
  QAction* item = action_giving(popup->actions(), command);
  ASSERT_NE(item, nullptr) << "no item for " << command;
  // Return goes to the active item, so that is set first. The key also closes the menu, which
  // triggering the action alone would not do.
  popup->setActiveAction(item);
  QTest::keyClick(popup, Qt::Key_Return);
}

void turn_wheel(window_id window, int delta) {
  QWidget* target = qt_widget(window);
  ASSERT_NE(target, nullptr);
  const QPointF at(5, 5);
  // The delta is the vertical angle in eighths of a degree, 120 for one notch of an ordinary
  // wheel, positive away from the user. The event is sent, not posted, so it has been delivered by
  // the time this returns.
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &wheel);
}

Y_color table_cell_pixel(const window_info_type& window, int row, int column, int x) {
  drawing_backend& drawing = *ui_session().backend().drawing();
  const auto& shown = *window.genmenu;
  const int top = (genmenu_row_line(shown, row) - 1) * shown.line_height;
  return drawing.pixel(drawing.window_surface(window.hwnd), {shown.column_start[column] + x, top + 1});
}

Y_color table_mark_colour() { return Y_table_colors().celloptioncolor; }

}  // namespace sombrelk

// Qt and the libraries under it are built without the sanitizers. What those report of their own workings is not
// ours: fontconfig keeps its caches to the end, and the thread sanitizer cannot see Qt's own locks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6\nleak:libdbus-1\n"; }
// The sanitizer's runtime looks this function up by its exact name, hence the C linkage. Each line
// is one rule: race drops reports with that library in the stack, called_from_lib ignores
// intercepted calls made from it.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so\ncalled_from_lib:libQt6Gui.so\ncalled_from_lib:libQt6Widgets.so\n"
         "called_from_lib:libQt6Test.so\nrace:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\n"
         "race:libQt6Test.so\nrace:libglib-2.0.so\ncalled_from_lib:libglib-2.0.so\ncalled_from_lib:libfontconfig.so\n";
}
