// Pictures of the constraint table, the evaluation window and the synchronisation table with a layout in them, under
// a real X server.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "base/time/time_stamps.hpp"
#include "layout/constraints/layout_optimisation.hpp"
#include "screens/layout/constraint_evaluation.hpp"
#include "screens/layout/constraint_table.hpp"
#include "screens/layout/plane_synchronisation_table.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "ui/message_loop.hpp"

namespace sombrelk {
namespace {

/// The box ship with three planes that carry constraints, for as long as it lives.
struct constrained_ship : SubdivisionModel {
  // The defaults have to be set before the entries are adjusted, and the planes come last since
  // box_ship lays down the ship they are inserted in. The limits are given by index in the table,
  // whereas attach takes IDs.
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
  // The test base class leaves TestBody pure virtual; this empty body allows the fixture to be
  // created as an ordinary object inside a test.
  void TestBody() override {}

  static void attach(FV_physical_plane_class& plane, std::initializer_list<std::int32_t> IDs) {
    // Appends to the plane's list, whose first used slot is 1, so the count is raised before it
    // serves as index.
    for (const std::int32_t ID : IDs) plane.constraints.constraint_IDs[++plane.constraints.count] = ID;
  }

  /// What a remote system holds of the same ship: the collision bulkhead moved to 12 m and a new deck at 7 m.
  void fill_synchronisation(exchange_state& state) {
    const char* names[] = {"Collision bulkhead", "Engine room fwd", "Tank top"};
    int n = 0;
    for (const auto& plane : FV_physical_plane_list) {
      // Planes with IDs up to 6 get no name and no row. That leaves the three inserted by the
      // constructor, in the order of the names above; adding another plane there needs another
      // name here.
      if (plane->ID <= 6) continue;
      plane->name = names[n++];
      plane->last_modification_time = *date_to_time_stamp(2026, 12, 1, 9, 15);
      // Earlier than the modification time, so the local planes have been changed since they were
      // last synchronised.
      plane->last_synchronization_time = *date_to_time_stamp(2026, 11, 20, 16, 40);
      state.table.push_back(std::make_unique<exchangevlakken_type>());
      // The row merely points at the plane; the global plane list remains the owner.
      state.table.back()->local_plane = plane.get();
    }
    FV_physical_plane_class& first = *state.table.front()->local_plane;
    // Sharing GUID and ID with the first local plane makes this the remote counterpart of the
    // collision bulkhead. The deck after it has no local partner.
    add_remote(state, vector_make(1, 0, 0, -12), "Collision bulkhead 12 m", first.GUID, first.ID);
    add_remote(state, vector_make(0, 0, 1, -7), "Upper deck", {}, 1000);
    // Comes last because it works on the local rows and the remote planes gathered above.
    build_sync_table(state, true);
  }

  static void add_remote(exchange_state& state, const vector_type0& equation, std::string name, const GUID_type& guid,
                         std::int32_t ID) {
    std::unique_ptr<FV_physical_plane_class> made = FV_new_plane_with_contour(RV_make_plane_equation(equation));
    // An ID of 1000 or more marks a plane unknown on the local side: the empty GUID passed for it
    // is ignored and the plane keeps the one it was made with.
    if (ID < 1000) made->GUID = guid;
    made->ID = ID;
    made->name = std::move(name);
    made->last_modification_time = *date_to_time_stamp(2026, 12, 28, 11, 5);
    state.remote.planes.push_back(std::move(made));
  }
};

TEST(Screenshot, TheConstraintTableAndTheEvaluationWindow) {
  // The variable may be unset, in which case getenv returns null, so that is tested before a
  // string_view is made of it.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path folder(screenshot_folder());
  std::filesystem::create_directories(folder);
  // The ship's scripted user puts back the user port that it found: the window system's, once it has started.
  ui_session();
  constrained_ship ship;

  const std::string table_picture = (folder / "constraint_table.png").string();
  constraint_table_screen table;
  run_in_table_window(
      table,
      [&](window_info_type& frame, window_info_type& window) {
        // Moves to a cell first and then lets the windows settle, so that the picture shows the
        // move already drawn.
        go_to_cell(window, 2, 5);
        settle_windows();
        EXPECT_TRUE(ui_session().backend().save_screenshot(frame.hwnd, table_picture));
      },
      150);

  const std::string window_picture = (folder / "constraint_evaluation.png").string();
  window_info_type* window = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1300, 800, 0, 0, "Constraint evaluation", nullptr,
                window, evaluate_constraints_window([] {}));
  // Queued before the loop below starts. The presence of the button shows that the window's
  // contents have been made; the second settling then gives them time to be drawn before the
  // picture is taken.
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

  const std::string sync_picture = (folder / "plane_synchronisation.png").string();
  // Its rows point at planes of the ship, so it is declared after the ship and is destroyed before
  // it.
  exchange_state state;
  ship.fill_synchronisation(state);
  plane_synchronisation_table sync(state);
  run_in_table_window(
      sync,
      [&](window_info_type& frame, window_info_type&) {
        EXPECT_TRUE(ui_session().backend().save_screenshot(frame.hwnd, sync_picture));
      },
      190);

  // Loads the pictures back from disk. A file that is missing or unreadable gives a null QImage of
  // width 0, which fails the same check as a picture that is too small.
  for (const auto& picture : {table_picture, window_picture, sync_picture}) {
    const QImage shot(QString::fromStdString(picture));
    EXPECT_GT(shot.width(), 400) << picture;
  }
}

}  // namespace
}  // namespace sombrelk
