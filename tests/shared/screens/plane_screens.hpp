#pragma once

// What the tests of the plane screens share: the controls of the measurement window, the table window that runs a
// screen, the menus and status bar of its frame, and planes to show.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "layout/compartments/compartment.hpp"
#include "layout/planes/plane_names.hpp"
#include "layout/planes/reference_plane_edits.hpp"
#include "screens/layout/reference_plane_list.hpp"
#include "screens/table/table_runner.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk::plane_screens {

// The controls of the measurement window.
inline constexpr int absolute_option = 10;
inline constexpr int relative_option = 11;
inline constexpr int first_axis_button = 2;
inline constexpr int absolute_metres = 12;
inline constexpr int absolute_frames = 13;
inline constexpr int relative_metres = 14;
inline constexpr int relative_frames = 15;
inline constexpr int abbreviation_list = 16;
inline constexpr int find_button = 18;
inline constexpr int ok_button = 19;
inline constexpr int cancel_button = 20;

/// Replaces the text of a field of the dialog on top, as a user who selects it all and types.
inline void retype(int control, std::string_view text) {
  QWidget* field = dialog_control(control);
  if (!field) return;
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit()) list->lineEdit()->selectAll();
  QTest::keyClicks(field, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

/// Presses a key in the control of the dialog on top, as a user whose focus is there.
inline void key_in(QWidget* target, Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key, held);
  settle_windows();
}
inline void key_in_focus(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
  key_in(QApplication::focusWidget(), key, held);
}

/// Whether the focus lies on the control `id` of the dialog on top or on a part of it.
inline bool focus_on(int id) {
  QWidget* control = dialog_control(id);
  QWidget* focused = QApplication::focusWidget();
  return control && focused && (focused == control || control->isAncestorOf(focused));
}

/// Runs `answer` in the measurement window once it is up; it must close the window.
inline void in_measurement_window(std::function<void()> answer) {
  when([] { return dialog_has_control(ok_button); }, std::move(answer));
}

/// Chooses the item of the frame's menu whose text, without its ampersand, is `text`.
inline void choose(window_info_type& frame, const QString& text) {
  for (QAction* action : qt_widget(frame.hwnd)->findChildren<QAction*>())
    if (action->text().remove('&') == text && action->isEnabled()) return action->trigger();
  ADD_FAILURE() << "no menu item " << text.toStdString();
}

/// Runs `screen` in a table window of its own; `drive` runs in the table's loop, and an Escape leaves it after.
/// `after` runs in the frame once the table is left, before the window closes.
inline void run_screen(table_screen_model& screen,
                       const std::function<void(window_info_type&, window_info_type&)>& drive,
                       const std::function<void(window_info_type&)>& after = {}) {
  run_in_table_window(screen, drive, {.width = 110, .title = "Reference planes", .after = after});
}

/// Chooses the item of the frame's menus, submenus too, whose text without its ampersand is `text`.
inline bool choose_in(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions) {
    if (action->menu() && choose_in(action->menu()->actions(), text)) return true;
    if (!action->menu() && action->text().remove('&') == text && action->isEnabled()) {
      action->trigger();
      return true;
    }
  }
  return false;
}
inline void choose_in_menus(window_info_type& frame, const QString& text) {
  auto* bar = qt_widget(frame.hwnd)->findChild<QMenuBar*>();
  if (!bar || !choose_in(bar->actions(), text)) ADD_FAILURE() << "no menu item " << text.toStdString();
}

/// The texts of the parts of the frame's status bar.
inline std::vector<std::string> status_parts_of(window_info_type& frame) {
  std::vector<std::string> texts;
  if (auto* bar = qt_widget(frame.hwnd)->findChild<QStatusBar*>())
    for (QLabel* part : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      texts.push_back(part->text().toStdString());
  return texts;
}

inline RV_reference_plane_class& transverse_plane(const char* abbreviation, double x) {
  RV_reference_plane_class& plane = RV_new_reference_plane(RV_number_of_user_reference_planes() + 1, -1, 0);
  plane.abbreviation = abbreviation;
  plane.name = std::string("Frame ") + abbreviation;
  plane.equation.distance.kind = RV_oneindig_type::finite;
  RV_set_absolute_position(plane.equation.distance, -x, +1);
  return plane;
}

/// The same plane measured from another, `offset` further along the axis.
inline RV_reference_plane_class& plane_measured_from(const RV_reference_plane_class& from, const char* abbreviation,
                                                     double offset) {
  RV_reference_plane_class& plane = transverse_plane(abbreviation, 0);
  plane.equation.distance.reference = from.ID;
  RV_set_value_and_resolve(plane.equation.distance, -offset, +1);
  return plane;
}

class PlaneDialogs : public testing::Test {
 protected:
  PlaneDialogs() {
    ui_session();
    RV_init_reference_planes();
    reference_plane_list_sorted = false;
  }
  ~PlaneDialogs() override {
    RV_init_reference_planes();
    CP_remove_all_compartments();
  }
};

}  // namespace sombrelk::plane_screens
