// Pictures of the constraint table and the evaluation window with a layout's constraints in them, under a real X
// server.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "layout/constraints/layout_optimisation.hpp"
#include "screens/layout/constraint_evaluation.hpp"
#include "screens/layout/constraint_table.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "ui/message_loop.hpp"

namespace sombrelk {
namespace {

/// The box ship with three planes that carry constraints, for as long as it lives.
struct constrained_ship : SubdivisionModel {
  constrained_ship() {
    box_ship();
    set_default_constraints();
    layout_constraints.entries[4].not_selected = true;  // the tank top is a fixed one
    layout_constraints.entries[4].real = fixed_constraint_scaling;
    layout_constraints.entries[1].lower_limit = 12;
    layout_constraints.entries[1].upper_limit = 20;
    layout_constraints.entries[3].lower_limit = 40;
    layout_constraints.entries[3].upper_limit = 60;
    layout_constraints.entries[3].real = 0.05;
    layout_constraints.entries[5].lower_limit = 1500;
    layout_constraints.entries[5].upper_limit = 2500;
    attach(insert_plane(vector_make(1, 0, 0, -10)), {1, 7});
    attach(insert_plane(vector_make(1, 0, 0, -50)), {3});
    attach(insert_plane(vector_make(0, 0, 1, -5)), {4, 5});
  }
  void TestBody() override {}

  static void attach(FV_physical_plane_class& plane, std::initializer_list<std::int32_t> IDs) {
    for (const std::int32_t ID : IDs) plane.constraints.constraint_IDs[++plane.constraints.count] = ID;
  }
};

TEST(Screenshot, TheConstraintTableAndTheEvaluationWindow) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path folder(SCREENSHOT_FOLDER);
  std::filesystem::create_directories(folder);
  const constrained_ship ship;

  const std::string table_picture = (folder / "constraint_table.png").string();
  constraint_table_screen table;
  run_in_table_window(table, [&](window_info_type& frame, window_info_type& window) {
    go_to_cell(window, 2, 5);
    settle_windows();
    EXPECT_TRUE(ui_session().backend().save_screenshot(frame.hwnd, table_picture));
  });

  const std::string window_picture = (folder / "constraint_evaluation.png").string();
  window_info_type* window = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1300, 800, 0, 0, "Constraint evaluation", nullptr,
                window, evaluate_constraints_window([] {}));
  soon([&] {
    settle_windows();
    EXPECT_TRUE(served_until([] { return evaluation_button_window() != nullptr; }));
    settle_windows();
    EXPECT_TRUE(ui_session().backend().save_screenshot(window->hwnd, window_picture));
    Y_end_innermost_level();
  });
  bool quit = false;
  Y_message_loop(quit);
  Y_close_window(*window);

  for (const auto& picture : {table_picture, window_picture}) {
    const QImage shot(QString::fromStdString(picture));
    EXPECT_GT(shot.width(), 400) << picture;
  }
}

}  // namespace
}  // namespace sombrelk
