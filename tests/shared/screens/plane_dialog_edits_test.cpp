// Undo, redo and cell copies in the two plane dialogs on the real backend: what an undone edit gives back is the
// model's value, not only the text that the cell showed.

#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "layout/planes/plane_names.hpp"
#include "screens/layout/angled_plane_dialog.hpp"
#include "screens/layout/plane_property_menu.hpp"
#include "tests/shared/screens/plane_screens.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using namespace plane_screens;

/// The item of the menus, submenus too, whose text without its ampersand is `text`; null when there is none.
const QAction* menu_item(const QList<QAction*>& actions, const QString& text) {
  for (const QAction* action : actions) {
    if (action->menu())
      if (const QAction* found = menu_item(action->menu()->actions(), text)) return found;
    if (action->text().remove('&') == text) return action;
  }
  return nullptr;
}
bool frame_has_item(window_info_type& frame, const QString& text) {
  auto* bar = qt_widget(frame.hwnd)->findChild<QMenuBar*>();
  return bar && menu_item(bar->actions(), text);
}

/// Types `keys` into the cursor cell, starting with the first, and ends the edit with Return.
void type_in_cell(window_info_type& window, const std::vector<Qt::Key>& keys) {
  soon([&window, rest = std::vector<Qt::Key>(keys.begin() + 1, keys.end())] {
    for (const Qt::Key key : rest) press_key(window.hwnd, key);
    press_key(window.hwnd, Qt::Key_Return);
  });
  press_key(window.hwnd, keys.front());
  settle_windows();
}

TEST_F(PlaneDialogs, ThePropertyMenuUndoesAndRedoesAPlanesPositionAndName) {
  scripted_user user;
  RV_reference_plane_class& base = transverse_plane("B", 10);
  RV_reference_plane_class& moved = plane_measured_from(base, "M", 5.0004);
  const auto anywhere = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  int refreshed = 0;
  plane_property_screen screen(reference_plane_properties(
      anywhere, [&] { ++refreshed; }, moved));
  std::vector<double> positions;
  std::vector<std::string> names;
  bool functions_offered = false;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    const auto position = [&] { positions.push_back(reference_plane_position(moved)); };
    functions_offered = frame_has_item(frame, "Modify cell content (F2)");
    // The absolute position, typed; undone, the plane is back where it was, not at the shown 15.000.
    for (int i = 1; i < 4; ++i) press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Right);
    type_in_cell(window, {Qt::Key_1, Qt::Key_8});
    position();
    choose_in_menus(frame, "Undo");
    settle_windows();
    position();
    choose_in_menus(frame, "Redo");
    settle_windows();
    position();
    // The relative position, typed and undone: the plane stays measured from B.
    press_key(window.hwnd, Qt::Key_Down);
    type_in_cell(window, {Qt::Key_2, Qt::Key_Period, Qt::Key_5});
    position();
    choose_in_menus(frame, "Undo");
    settle_windows();
    position();
    // The name.
    for (int i = 0; i < 4; ++i) press_key(window.hwnd, Qt::Key_Up);
    type_in_cell(window, {Qt::Key_F2, Qt::Key_End, Qt::Key_X});
    names.push_back(moved.name);
    choose_in_menus(frame, "Undo");
    settle_windows();
    names.push_back(moved.name);
  });
  EXPECT_TRUE(functions_offered) << "the Edit menu with its Cell Functions";
  EXPECT_THAT(positions, testing::Pointwise(testing::DoubleNear(1e-9), std::vector<double>{18, 15.0004, 18, 12.5, 18}));
  EXPECT_EQ(moved.equation.distance.reference, base.ID);
  EXPECT_THAT(names, testing::ElementsAre("Frame Mx", "Frame M"));
  EXPECT_GE(refreshed, 4);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(PlaneDialogs, APhysicalPlanesPlateAndFlagAreUndoneToWhatTheyWere) {
  scripted_user user;
  auto plane = FV_new_physical_plane(false);
  plane->reals[0] = 0.01234F;
  plane->reals[1] = 0.0962F;
  plane_property_screen screen(physical_plane_properties(*plane, {}));
  std::vector<float> thicknesses;
  std::vector<bool> flags;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    for (int i = 1; i < 7; ++i) press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Right);
    type_in_cell(window, {Qt::Key_0, Qt::Key_Period, Qt::Key_0, Qt::Key_2});
    thicknesses.push_back(plane->reals[0]);
    choose_in_menus(frame, "Undo");
    settle_windows();
    thicknesses.push_back(plane->reals[0]);
    // The flag toggles on Enter, and comes back by its text.
    press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Return);
    settle_windows();
    flags.push_back(plane->excluded_from_optimisation);
    choose_in_menus(frame, "Undo");
    settle_windows();
    flags.push_back(plane->excluded_from_optimisation);
    choose_in_menus(frame, "Redo");
    settle_windows();
    flags.push_back(plane->excluded_from_optimisation);
  });
  EXPECT_THAT(thicknesses, testing::ElementsAre(0.02F, 0.01234F));
  EXPECT_EQ(plane->reals[1], 0.0962F);
  EXPECT_THAT(flags, testing::ElementsAre(true, false, true));
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(PlaneDialogs, TheAngledDialogUndoesACoordinateAndPastesItWithItsPlaneWithinItsAxisOnly) {
  scripted_user user;
  RV_reference_plane_class& frame_plane = transverse_plane("FR", 10);
  plane_boundary_record boundary;
  boundary[1] = RV_point_as_absolute_constraints(10, 0, 0);
  boundary[2] = RV_point_as_absolute_constraints(12, 2, 0);
  boundary[3] = RV_point_as_absolute_constraints(10, 0, 3);
  // C lies half a metre before the frame plane.
  boundary[3][0].reference = frame_plane.ID;
  RV_set_value_and_resolve(boundary[3][0], 0.5, -1);
  vector_type0 plane{};
  ASSERT_EQ(RV_plane_through_3_points(boundary[1], boundary[2], boundary[3], plane), plane_through_points_result::made);
  RV_reference_plane_equation_type definition = RV_make_plane_equation(plane);
  std::string name = "Skew";
  angled_plane_screen screen("Angled", boundary, definition, name);
  std::vector<double> lengths_of_c;
  std::string copied;
  bool pasting_offered = false;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    pasting_offered = frame_has_item(frame, "Paste cell(s)");
    press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Right);
    type_in_cell(window, {Qt::Key_9});
    lengths_of_c.push_back(screen.point(3).x);
    choose_in_menus(frame, "Undo");
    settle_windows();
    lengths_of_c.push_back(screen.point(3).x);
    choose_in_menus(frame, "Redo");
    settle_windows();
    lengths_of_c.push_back(screen.point(3).x);
    choose_in_menus(frame, "Undo");
    settle_windows();
    lengths_of_c.push_back(screen.point(3).x);
    // C's length goes to A's length measured from the frame plane, and to A's breadth as a position alone.
    choose_in_menus(frame, "Copy cell(s)");
    copied = QGuiApplication::clipboard()->text().toStdString();
    press_key(window.hwnd, Qt::Key_Up);
    press_key(window.hwnd, Qt::Key_Up);
    choose_in_menus(frame, "Paste cell(s)");
    settle_windows();
    press_key(window.hwnd, Qt::Key_Right);
    choose_in_menus(frame, "Paste cell(s)");
    settle_windows();
    // A number from another program is taken as typed; a text that is none leaves the height as it was.
    press_key(window.hwnd, Qt::Key_Right);
    QGuiApplication::clipboard()->setText("7.5");
    choose_in_menus(frame, "Paste cell(s)");
    settle_windows();
    QGuiApplication::clipboard()->setText("deck");
    choose_in_menus(frame, "Paste cell(s)");
    settle_windows();
  });
  EXPECT_TRUE(pasting_offered);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(boundary[1][2]), 7.5);
  EXPECT_THAT(lengths_of_c, testing::Pointwise(testing::DoubleNear(1e-9), std::vector<double>{9, 10.5, 9, 10.5}));
  EXPECT_EQ(copied, RV_describe_extended_real(boundary[3][0]).compact);
  EXPECT_EQ(screen.result(), angled_plane_result::changed);
  EXPECT_EQ(boundary[1][0].reference, frame_plane.ID);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(boundary[1][0]), 10.5);
  EXPECT_LT(boundary[1][1].reference, 1);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(boundary[1][1]), 10.5);
  EXPECT_EQ(boundary[3][0].reference, frame_plane.ID);
  EXPECT_DOUBLE_EQ(RV_absolute_coordinate(boundary[3][0]), 10.5);
  EXPECT_THAT(user.message_texts(),
              testing::ElementsAre("The clipboard content for one or more cells is not recognized, so their content is "
                                   "left unchanged."));
}

}  // namespace
}  // namespace sombrelk
