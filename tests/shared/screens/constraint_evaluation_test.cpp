/*
 * Checks the window in which constraints on planes are weighted by trackbars and evaluated, from
 * its texts and slider positions to the pixels it draws. The fixture builds a box ship, and a test
 * adds constraints to the global table, attaches them to a plane by ID and passes run_window a
 * function that works the open window. That function runs inside a message loop, as the window
 * creates and redraws its fields while messages are served. Effects on the constraints and the
 * plane are mostly checked after the loop has ended and the window is closed.
 */
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSlider>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/constraints/layout_optimisation.hpp"
#include "screens/layout/constraint_evaluation.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/busy_display.hpp"
#include "ui/control_operations.hpp"
#include "ui/drawing.hpp"
#include "ui/message_loop.hpp"

namespace sombrelk {
namespace {

// Serves the backend's own queue first and then Qt's events, so that work posted by either side
// has been handled before a test looks at the result.
void settle() {
  ui_session().backend().dispatch_pending();
  QApplication::processEvents();
}

/// Whether any pixel of the window's image has the colour.
bool shows_colour(const window_info_type& window, Y_color colour) {
  // Reads the window's surface pixel by pixel and stops at the first match, so a single pixel
  // suffices. The match is exact: a smoothed edge in a shade between text and background does not
  // count.
  drawing_backend& drawing = *ui_session().backend().drawing();
  const surface_id image = drawing.window_surface(window.hwnd);
  const pixel_point size = drawing.surface_size(image);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      if (drawing.pixel(image, {x, y}) == colour) return true;
  return false;
}

// Colours carry red in the lowest byte, the reverse of the usual RRGGBB notation.
constexpr Y_color red = 0x0000FF;
constexpr Y_color black = 0x000000;

// Gets the Qt slider behind the trackbar of the constraint at this index, counted from 1. The
// window's control_hwnd, not the window itself, leads to the widget.
QSlider& slider_of(int index) {
  window_info_type* trackbar = evaluation_field_window(index, evaluation_field::trackbar);
  EXPECT_NE(trackbar, nullptr);
  auto* shown = qobject_cast<QSlider*>(qt_widget(trackbar->control_hwnd));
  EXPECT_NE(shown, nullptr);
  return *shown;
}

// Fixture on the box ship. The optimisation state is global, so it is cleared before a test and
// again afterwards to keep one test's outcome from reaching the next.
class ConstraintEvaluation : public SubdivisionModel {
 protected:
  ConstraintEvaluation() {
    box_ship();
    layout_optimisation = {};
  }
  ~ConstraintEvaluation() override { layout_optimisation = {}; }

  static randvoorwaarde_type& add(std::string abbreviation, std::int32_t group, std::int32_t type, double lower,
                                  double upper = 0) {
    // Entries are counted from 1, hence the increment before the index is used. The returned
    // reference is to the table's own entry, so a caller can still set not_selected and real
    // through it.
    randvoorwaarde_type& c = layout_constraints.entries[++layout_constraints.count];
    c = {};
    // The offset keeps IDs different from indices: entry 1 gets ID 21 and entry 2 gets ID 22. Code
    // that mixes up the two will then fail.
    c.ID = layout_constraints.count + 20;
    c.abbreviation = std::move(abbreviation);
    c.group = group;
    c.type = type;
    c.lower_limit = lower;
    c.upper_limit = upper;
    return c;
  }
  static void attach(FV_physical_plane_class& plane, const randvoorwaarde_type& c) {
    // The plane stores the ID, not the position in the table, and this list is counted from 1 as
    // well.
    plane.constraints.constraint_IDs[++plane.constraints.count] = c.ID;
  }

  /// Opens the evaluation window and runs a loop level on it while `drive` works it.
  void run_window(const std::function<void(window_info_type&)>& drive) {
    ui_session();
    window_info_type* window = nullptr;
    Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1600, 900, 0, 0, "Constraint evaluation", nullptr,
                  window, evaluate_constraints_window([this] { ++finished; }));
    ASSERT_NE(window, nullptr);
    // Scheduled before the loop starts, because Y_message_loop does not return until the level is
    // ended. The first settle lets the window make its fields before drive looks for them; the
    // second handles what drive set off.
    soon([&] {
      settle();
      drive(*window);
      settle();
      // Without this the loop below would go on waiting and the test would hang.
      Y_end_innermost_level();
    });
    bool quit = false;
    Y_message_loop(quit);
    Y_close_window(*window);
  }

  // Counts calls of the function given to the window, which tells a completed evaluation from a
  // press that did nothing.
  int finished = 0;
};

TEST(ConstraintEvaluationTexts, EachFieldShowsWhatTheTypeAndTheGroupUse) {
  const auto make = [](std::int32_t group, std::int32_t type) {
    randvoorwaarde_type c;
    c.abbreviation = "CBH";
    c.group = group;
    c.type = type;
    c.lower_limit = 12;
    c.upper_limit = 1000.5;
    return c;
  };
  using f = evaluation_field;
  // The cases pair a group and a type with the text expected for a value of 10 and limits of 12
  // and 1000.5. A dash marks a limit or value that the combination does not use, while a missing
  // group leaves the field empty.
  const struct {
    std::int32_t group, type;
    f field;
    std::string text;
  } cases[] = {
      {position_group, minimum_type, f::upper_limit, "-"},
      {position_group, minimum_type, f::lower_limit, " 12.000"},
      {position_group, minimum_type, f::value, " 10.000"},
      {position_group, minimum_type, f::type, "Min"},
      {amount_group, minimum_type, f::upper_limit, "-"},
      {amount_group, minimum_type, f::lower_limit, "-"},
      {amount_group, minimum_type, f::value, "-"},
      {area_group, maximum_type, f::upper_limit, "1000.500"},
      {area_group, maximum_type, f::lower_limit, "-"},
      {volume_group, in_limits_type, f::type, "InL"},
      {volume_group, out_limits_type, f::type, "OutL"},
      {volume_group, exact_type, f::type, ""},
      {volume_group, exact_type, f::lower_limit, " 12.000"},
      {volume_group, exact_type, f::upper_limit, "-"},
      {no_constraint_group, in_limits_type, f::upper_limit, ""},
      {no_constraint_group, in_limits_type, f::value, ""},
      {position_group, no_constraint_type, f::lower_limit, "-"},
      {position_group, in_limits_type, f::abbreviation, "CBH"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(evaluation_field_text(make(c.group, c.type), 10, c.field), c.text)
        << c.group << ' ' << c.type << ' ' << static_cast<int>(c.field);

  // The position is ten times the base-10 logarithm of the scaling, rounded and held within -50 to
  // 50. So 0.0501 gives -13, the square root of 10 gives 5, 1e-9 would be -90 but stops at -50,
  // and 0, which has no logarithm, also goes to -50.
  for (const auto& [scaling, position] :
       {std::pair{1.0, 0}, {100000.0, 50}, {0.0501, -13}, {1e-9, -50}, {1e9, 50}, {0.0, -50}, {std::sqrt(10.0), 5}})
    EXPECT_EQ(trackbar_position(scaling), position) << scaling;
}

TEST_F(ConstraintEvaluation, TheTrackbarSetsTheScalingOnlyWhenItIsReleased) {
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  randvoorwaarde_type& fixed = add("FIX", position_group, maximum_type, 0, 50);
  randvoorwaarde_type& weak = add("WEAK", position_group, minimum_type, 12);
  fixed.not_selected = true;
  fixed.real = 100000;
  // Ten times the logarithm of 0.05 is -13.01, so the trackbar stands at -13, which the inverted
  // Qt slider reports as 13.
  weak.real = 0.05;
  attach(plane, fixed);
  attach(plane, weak);
  run_window([&](window_info_type&) {
    for (const auto field : {evaluation_field::abbreviation, evaluation_field::trackbar, evaluation_field::value})
      EXPECT_EQ(evaluation_field_window(1, field), nullptr) << "a fixed constraint has no fields";
    QSlider& trackbar = slider_of(2);
    // The toolkit counts a vertical slider from the top.
    EXPECT_EQ(trackbar.value(), 13);
    EXPECT_EQ(trackbar.minimum(), -50);
    EXPECT_EQ(trackbar.maximum(), 50);
    // Holding the slider down imitates a drag. The move to -20 must leave the scaling at 0.05
    // until the button is let go.
    trackbar.setSliderDown(true);
    trackbar.setValue(-20);
    settle();
    EXPECT_EQ(layout_constraints.entries[2].real, 0.05) << "not yet released";
    trackbar.setValue(13);
    trackbar.setSliderDown(false);
    settle();
  });
  // Position -13 stands for 10 to the power -1.3, about 0.05012. The release therefore writes a
  // slightly different scaling than the 0.05 at the start, although the slider is back where it
  // was.
  EXPECT_NEAR(layout_constraints.entries[2].real, std::pow(10, -1.3), 1e-12);
  EXPECT_NEAR(layout_constraints.entries[2].real, 0.0501, 1e-4);
  EXPECT_EQ(layout_constraints.entries[1].real, 100000);
}

/// The columns of the window's image between which its dark ink lies, smoothed edges and all; none for an image
/// without such ink.
std::optional<std::pair<int, int>> ink_columns(const window_info_type& window) {
  // Adds the three colour bytes, which run from 0 for black to 765 for white. Smoothed grey edges
  // below 300 count as ink, and so does pure red with its 255.
  const auto dark = [](Y_color colour) { return (colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF) < 300; };
  drawing_backend& drawing = *ui_session().backend().drawing();
  const surface_id image = drawing.window_surface(window.hwnd);
  const pixel_point size = drawing.surface_size(image);
  std::optional<std::pair<int, int>> found;
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      if (dark(drawing.pixel(image, {x, y}))) {
        // Columns are visited from left to right, so the first hit sets both ends and later hits
        // move just the right one. Ink in columns 3, 4 and 9 gives 3 and 9, with gaps included.
        found = found ? std::pair{found->first, x} : std::pair{x, x};
        break;
      }
  return found;
}

TEST_F(ConstraintEvaluation, EveryAbbreviationStandsWhollyInsideItsField) {
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  // The lengths run from a single letter to a name too long for normal size, to cover both a text
  // that fits and one that has to be fitted.
  const std::vector<std::string> abbreviations{"E", "ERFBHpos", "ERFBHposOfTheCollisionBulkheadForward"};
  for (const auto& abbreviation : abbreviations) attach(plane, add(abbreviation, position_group, minimum_type, 1));
  run_window([&](window_info_type&) {
    for (int index = 1; index <= static_cast<int>(abbreviations.size()); ++index) {
      window_info_type* field = evaluation_field_window(index, evaluation_field::abbreviation);
      ASSERT_NE(field, nullptr);
      std::optional<std::pair<int, int>> ink;
      // Drawing happens while messages are served, so the test waits for ink to appear instead of
      // reading the image at once.
      EXPECT_TRUE(served_until([&] { return (ink = ink_columns(*field)).has_value(); }));
      if (!ink) continue;
      const int width = ui_session()
                            .backend()
                            .drawing()
                            ->surface_size(ui_session().backend().drawing()->window_surface(field->hwnd))
                            .x;
      const std::string& text = abbreviations[index - 1];
      // Ink in the outermost column on either side is taken as a sign that the text continues
      // beyond the field.
      EXPECT_GT(ink->first, 0) << text << ": cut at the left";
      EXPECT_LT(ink->second, width - 1) << text << ": cut at the right";
      // A text that the field has room for is drawn whole, at the size of the field's design.
      Y_select_font_size(*field, 33);
      // The width is compared just for a text that fits with more than 4 pixels to spare; a longer
      // one need only stay inside the field. The + 1 is there because both end columns count:
      // columns 5 to 14 are 10 pixels.
      if (const int whole = Y_text_extent_pixels(*field, text).x; whole < width - 4) {
        EXPECT_NEAR(ink->second - ink->first + 1, whole, 3) << text;
      }
    }
  });
}

TEST_F(ConstraintEvaluation, TheButtonMovesThePlaneToTheOptimumAndRedrawsItsValue) {
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  randvoorwaarde_type& fixed = add("FIX", position_group, maximum_type, 0, 50);
  fixed.not_selected = true;
  fixed.real = 100000;
  attach(plane, fixed);
  attach(plane, add("MIN", position_group, minimum_type, 12));
  run_window([&](window_info_type& window) {
    window_info_type* value = evaluation_field_window(2, evaluation_field::value);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(served_until([&] { return shows_colour(*value, red); })) << "10 is below the minimum of 12";
    window_info_type* button = evaluation_button_window();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent, &window);
    EXPECT_EQ(evaluation_field_window(1, evaluation_field::value), nullptr);
    auto* pressed = qobject_cast<QAbstractButton*>(qt_widget(button->control_hwnd));
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->text().toStdString(), "Evaluate constraints");
    pressed->click();
    // Absence of red alone would also hold for a field that is momentarily blank, so black ink is
    // required too.
    EXPECT_TRUE(served_until([&] { return !shows_colour(*value, red) && shows_colour(*value, black); }))
        << "the optimum meets the minimum within its tolerance";
    EXPECT_FALSE(Y_busy_display_shown());
    EXPECT_FALSE(button->busy);
  });
  EXPECT_EQ(finished, 1);
  // The fraction is (1 * 10 + 10000 * 12) / (1 + 10000), about 11.9998: the plane ends just short
  // of the minimum of 12, held back slightly by its old position at 10.
  EXPECT_NEAR(plane_position_of(plane), 120010.0 / 10001, 1e-5);
}

TEST_F(ConstraintEvaluation, WithoutConstraintsOnlyTheButtonIsMadeAndItMovesNothing) {
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  run_window([&](window_info_type& window) {
    window_info_type* button = evaluation_button_window();
    ASSERT_NE(button, nullptr);
    int children = 0;
    // The children form a linked list through next_sibling; a single one means that no constraint
    // fields were made.
    for (window_info_type* child = window.first_child; child; child = child->next_sibling) ++children;
    EXPECT_EQ(children, 1);
    Y_control_message(button, control_operation::send_command, 0, 0, {});
    settle();
  });
  // With no constraint to evaluate, the press must not reach the callback, and the plane stays at
  // 10.
  EXPECT_EQ(finished, 0);
  EXPECT_NEAR(plane_position_of(plane), 10, 1e-12);
}

}  // namespace
}  // namespace sombrelk
