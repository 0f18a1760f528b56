// Numbers typed into the cells of the screens: what counts as one, and what a screen does with a text that is none or
// with a value that cannot mean anything there.

#include <gmock/gmock.h>

#include <string>

#include "layout/planes/reference_plane_edits.hpp"
#include "screens/layout/reference_plane_list.hpp"
#include "screens/table/typed_numbers.hpp"
#include "tests/shared/screens/plane_screens.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

TEST(TypedNumbers, OnlyATextThatIsWhollyANumberIsOne) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"12", 12},    {" -2.5 ", -2.5}, {"+3", 3},  {"12,5", 12.5}, {".5", 0.5},   {"5.", 5},   {"1e3", 1000},
      {"2D-1", 0.2}, {"abc", {}},      {"-", {}},  {"", {}},       {".", {}},     {"+-1", {}}, {"1.2.3", {}},
      {"12 m", {}},  {"3-", {}},       {"1e", {}}, {"1 2", {}},    {"1e999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(number_of_text(c.text), c.number) << '"' << c.text << '"';
}

TEST(TypedNumbers, AWholeNumberOrAValueThatCannotBeNegativeIsRefusedWithAMessage) {
  scripted_user user;
  EXPECT_EQ(typed_whole_number("7"), 7);
  EXPECT_EQ(typed_whole_number("2.5"), std::nullopt);
  EXPECT_EQ(typed_whole_number_from("-1", 0), std::nullopt);
  EXPECT_EQ(typed_number_from("-0.01", 0), std::nullopt);
  EXPECT_EQ(typed_number_from("0", 0), 0);
  EXPECT_EQ(user.messages.size(), 3U);
}

using namespace plane_screens;

TEST_F(PlaneDialogs, APositionThatIsNoNumberLeavesThePlaneWhereItWasAndANameKeepsItsFiftyCharacters) {
  scripted_user user;
  RV_reference_plane_class& plane = transverse_plane("B", 10);
  reference_plane_list_screen screen(false, false, nullptr);
  screen.limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  scripted_table table;
  for (const char* typed : {"abc", "-", "1 0"}) {
    table.values.push_back(typed);
    screen.alter(1, 4, table);
    EXPECT_DOUBLE_EQ(reference_plane_position(plane), 10) << typed;
  }
  EXPECT_EQ(user.messages.size(), 3U) << "each refusal is told";
  table.values.push_back("12.5");
  screen.alter(1, 4, table);
  EXPECT_DOUBLE_EQ(reference_plane_position(plane), 12.5);

  const std::string name(50, 'n');
  table.values.push_back(name);
  screen.alter(1, 2, table);
  EXPECT_EQ(table.asked_widths.back(), 50) << "the field takes as much as the name may hold";
  EXPECT_EQ(std::string(plane.name), name);
}

}  // namespace
}  // namespace sombrelk
