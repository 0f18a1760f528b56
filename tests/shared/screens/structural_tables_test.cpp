// The stiffener and plate tables of the structural data, and the popups in which their choices are made.

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "screens/layout/member_stiffeners.hpp"
#include "screens/layout/standard_plates.hpp"
#include "screens/layout/structural_choices.hpp"
#include "screens/layout/web_plate_stiffeners.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/screens/structural_layout.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The tests put a table screen over a fresh structural record, add a row, act on its cells, and
// then check both the texts the cells show and the values in the record. Typed entries go through
// the scripted table, which holds the text until a cell asks for it. Popups are answered by a
// callback that is queued with soon before the cell is entered, because entering returns only once
// the popup is closed. The helpers for the dimensions popup repeat that cycle for many texts, for
// both the web plate and the member table.
constexpr int first_line = 51;  ///< the control of the popup's first line

// Empties the edit directly and then types, where retype sends Backspace keys. A control that is
// not a line edit skips the clearing and still gets the text.
void replace_text(int control, std::string_view text) {
  if (auto* edit = qobject_cast<QLineEdit*>(dialog_control(control))) edit->clear();
  type_into(control, text);
}

/// Types `text` over what a popup line holds, with the keys a user presses: to its end, back over all of it, then the
/// text.
void retype(int control, std::string_view text) {
  type_into(control, "");
  // Sixteen Backspaces clear a text of up to sixteen characters; the start of a longer one would
  // stay in front of what is typed next. Surplus presses on an empty line do nothing.
  for (int i = 0; i < 16; ++i) QTest::keyClick(dialog_control(control), Qt::Key_Backspace);
  type_into(control, text);
}

bool line_checked(int line) {
  const auto* button = qobject_cast<QAbstractButton*>(dialog_control(first_line + line));
  return button && button->isChecked();
}

class StructuralTables : public testing::Test {
 protected:
  structural_layout layout;
  // The record is value-initialised and new for each test. Screens work on it directly, so a test
  // can change a field behind the screen and read the result from a cell, or the other way round.
  std::unique_ptr<poseidon_specification_type> data = std::make_unique<poseidon_specification_type>();
  scripted_table table;
};

TEST_F(StructuralTables, RowsGoAfterOrBeforeTheCurrentOneAndAnEmptyListTakesItsFirstEitherWay) {
  poseidon_web_plate_stiffeners_type made;
  // The screen starts each inserted row from this one, so 99 marks a new row among those the test
  // numbers by hand.
  made.number_of_stiffeners = 99;
  poseidon_web_plate_stiffeners_table screen(*data, "Web plates", made);
  // Reads the record and not the cells, over as many rows as the screen reports, so one comparison
  // covers the count, the order and the contents. Rows count from 1.
  const auto numbers = [&] {
    std::vector<int> shown;
    for (int row = 1; row <= screen.row_count(); ++row)
      shown.push_back(data->web_plate_stiffeners[row].number_of_stiffeners);
    return shown;
  };
  EXPECT_FALSE(screen.delete_row(0));
  EXPECT_FALSE(screen.delete_row(1));
  EXPECT_EQ(data->web_plate_stiffener_count, 0);
  ASSERT_TRUE(screen.insert_row(0, false));  // before the current row of an empty list
  EXPECT_EQ(data->web_plate_stiffener_count, 1);
  data->web_plate_stiffeners[1].number_of_stiffeners = 1;
  ASSERT_TRUE(screen.insert_row(1, true));
  ASSERT_TRUE(screen.insert_row(2, true));
  data->web_plate_stiffeners[2].number_of_stiffeners = 2;
  data->web_plate_stiffeners[3].number_of_stiffeners = 3;
  // The rows hold 1, 2, 3 at this point; a new one after row 2 becomes row 3 and moves the old
  // third row to 4, giving 1, 2, 99, 3.
  ASSERT_TRUE(screen.insert_row(2, true));
  EXPECT_THAT(numbers(), ElementsAre(1, 2, 99, 3));
  ASSERT_TRUE(screen.delete_row(3));
  // Deleting row 3 has brought back 1, 2, 3. Inserting before row 2 makes the new row the second
  // one and moves 2 and 3 down.
  ASSERT_TRUE(screen.insert_row(2, false));
  EXPECT_THAT(numbers(), ElementsAre(1, 99, 2, 3));
  // It is row 1 that goes each time, as the rows below move up; the loop variable only counts the
  // four deletions. The list is then empty and refuses a fifth.
  for (int row = 4; row >= 1; --row) ASSERT_TRUE(screen.delete_row(1));
  EXPECT_FALSE(screen.delete_row(1));

  // Raising the count fills the list without inserting. A full list must refuse in both directions
  // and leave its count alone.
  data->web_plate_stiffener_count = structural_list_capacity;
  EXPECT_FALSE(screen.insert_row(50, true));
  EXPECT_FALSE(screen.insert_row(50, false));
  EXPECT_EQ(data->web_plate_stiffener_count, structural_list_capacity);
  EXPECT_TRUE(screen.delete_row(structural_list_capacity));
  // With one row gone, the new row goes after the last one and lands at the index equal to the
  // capacity, so that index must be a usable place in the list.
  EXPECT_TRUE(screen.insert_row(structural_list_capacity - 1, true));
  EXPECT_EQ(data->web_plate_stiffeners[structural_list_capacity].number_of_stiffeners, 99);
}

TEST_F(StructuralTables, AWebPlateIsATransversePhysicalPlaneOnly) {
  poseidon_web_plate_stiffeners_table screen(*data, "Web plates");
  screen.insert_row(0, true);
  const auto& group = data->web_plate_stiffeners[1];
  // The cases run in order on one row. FR10 comes back between them so that the name typed next
  // has a plane to clear: a name that does not fit empties the cell and does not leave the earlier
  // plane standing.
  const struct {
    std::string typed;
    std::string abbreviation;
    std::string name;
  } cases[] = {
      {"fr10  ", "FR10", "Frame 10 bulkhead"},  // any case, blanks after it
      {"LB3", "", ""},                          // longitudinal
      {"FR10", "FR10", "Frame 10 bulkhead"},
      {"Shell", "", ""},
      {"FR10", "FR10", "Frame 10 bulkhead"},
      {"Tdeck", "", ""},
      {"DK5", "", ""},  // horizontal
      {"SLOPE", "", ""},
  };
  for (const auto& c : cases) {
    table.type(screen, 1, 1, c.typed);
    EXPECT_EQ(screen.cell(1, 1).text, c.abbreviation) << c.typed;
    EXPECT_EQ(screen.cell(1, 2).text, c.name) << c.typed;
  }
  table.type(screen, 1, 1, "FR10");
  EXPECT_EQ(group.web_plate, layout.transverse->GUID);
  EXPECT_EQ(table.asked_widths.back(), 10);
  // The number of entries asked for so far; if it is unchanged after the next line, column 2
  // opened no entry at all.
  const int asked = static_cast<int>(table.asked_widths.size());
  table.type(screen, 1, 2, "LB3");  // the name is not typed
  EXPECT_EQ(group.web_plate, layout.transverse->GUID);
  EXPECT_EQ(static_cast<int>(table.asked_widths.size()), asked);
  // The text meant for the name column was never asked for and still waits. Left there, it would
  // answer the next entry in place of "-3".
  table.values.clear();

  // Created only now, so that it counts the messages of the three entries below: "-3" and "abc"
  // are refused and 1.25 is taken, which makes two.
  scripted_user user;
  table.type(screen, 1, 7, "-3");
  EXPECT_EQ(group.number_of_stiffeners, 1) << "no negative count";
  table.type(screen, 1, 3, "1.25");
  table.type(screen, 1, 6, "abc");
  EXPECT_EQ(screen.cell(1, 3).text, "1.250");
  EXPECT_EQ(screen.cell(1, 6).text, "0.000");
  EXPECT_EQ(user.messages.size(), 2U) << "each refusal says why";
  EXPECT_TRUE(screen.skipped_column(2));
  // The web plate table ends at column 13. Past it there is no heading, and a cell is empty rather
  // than an error.
  EXPECT_FALSE(screen.heading(14));
  EXPECT_EQ(screen.cell(1, 14).text, "");
}

TEST_F(StructuralTables, AGroupWithoutASpecificSideShowsNoSideAndItsChoiceStartsWithNone) {
  poseidon_web_plate_stiffeners_table screen(*data, "Web plates");
  screen.insert_row(0, true);
  auto& group = data->web_plate_stiffeners[1];
  EXPECT_EQ(screen.cell(1, 11).text, "Double");
  group.side = zijde_type::no_specific_side;
  EXPECT_EQ(screen.cell(1, 11).text, "");
  ui_session();
  // Starts as false and is set only from inside the open popup, so the test also fails if no popup
  // appears. The buttons have to be read before OK closes it.
  bool none = false;
  soon([&] {
    none = !line_checked(0) && !line_checked(1) && !line_checked(2);
    click(popup_ok_button);
  });
  screen.enter(1, 11, table);
  EXPECT_TRUE(none);
  EXPECT_EQ(group.side, zijde_type::no_specific_side);
  soon([] {
    click(first_line);
    click(popup_ok_button);
  });
  screen.enter(1, 11, table);
  EXPECT_EQ(group.side, zijde_type::ps_only);
  EXPECT_EQ(screen.cell(1, 11).text, "PS");
}

TEST_F(StructuralTables, TheMouldedLineAndProfileChoicesOfAGroup) {
  poseidon_web_plate_stiffeners_table screen(*data, "Web plates");
  screen.insert_row(0, true);
  auto& group = data->web_plate_stiffeners[1];
  ui_session();
  // The current value is not among Left and Right: the first line is selected.
  group.moulded_line_thickness_stiffener = moulded_line_type::top;
  bool first = false;
  // The record still holds top while the first line is shown as selected. OK without a click
  // therefore writes that line, and the value changes from top to Left.
  soon([&] {
    first = line_checked(0) && !line_checked(1);
    click(popup_ok_button);
  });
  screen.enter(1, 10, table);
  EXPECT_TRUE(first);
  EXPECT_EQ(screen.cell(1, 10).text, "Left");
  soon([] {
    click(first_line + 1);
    click(popup_ok_button);
  });
  screen.enter(1, 9, table);
  EXPECT_EQ(screen.cell(1, 9).text, "Thickness plate");
  // Picks the other line and cancels. The plate keeps the thickness plate chosen before, so a
  // click by itself writes nothing.
  soon([] {
    click(first_line);
    click(popup_cancel_button);
  });
  screen.enter(1, 9, table);
  EXPECT_EQ(group.moulded_line_plate, moulded_line_type::thickness_plate);

  group.type_of_stiffener = profile_type::t_profile;
  // A T profile uses four of the five places. The cell writes the heights and breadths as they are
  // and the thicknesses with one decimal, so "12" shows as 12.0.
  group.dimensions_of_stiffener = {"300", "12", "100", "15", "0"};
  EXPECT_EQ(screen.cell(1, 13).text, "300*12.0*100*15.0");
  soon([] {
    click(first_line);  // Flat
    click(popup_ok_button);
  });
  screen.enter(1, 12, table);
  EXPECT_EQ(group.type_of_stiffener, profile_type::flat);
  EXPECT_EQ(screen.cell(1, 12).text, "FB");
  EXPECT_EQ(screen.cell(1, 13).text, "300*12.0");
  // Going from T to flat keeps the two web dimensions, rewrites "12" as "12.0", and sets the three
  // places that a flat profile does not use to "0".
  EXPECT_THAT(std::vector<std::string>(group.dimensions_of_stiffener.begin(), group.dimensions_of_stiffener.end()),
              ElementsAre("300", "12.0", "0", "0", "0"));
  // The count runs from the start of the test, so the choices in columns 9 and 10 asked for no
  // redraw. The new profile did, since it also changes the dimensions in column 13.
  EXPECT_EQ(table.redraws, 1);

  std::vector<std::string> shown;
  soon([&] {
    shown = {text_of(first_line), text_of(first_line + 1)};
    // Only the thickness is replaced; the height line is confirmed with the text it opened with
    // and stays 300.
    replace_text(first_line + 1, "12.5");
    click(popup_ok_button);
  });
  screen.enter(1, 13, table);
  EXPECT_THAT(shown, ElementsAre("300", "12.0"));
  EXPECT_EQ(screen.cell(1, 13).text, "300*12.5");
}

/// The texts that no dimension can be: letters, a letter O for a zero, a sign after the number or alone, a number
/// beyond any range, the names of no numbers, two numbers, and none above zero.
const std::vector<std::string> no_dimensions = {"abc", "1O", "5-", "-", "1e999", "nan", "inf", "1 2", "-3", "0"};

// Returns a copy, so a list taken before a popup does not follow what the popup writes to the
// record.
std::vector<std::string> places_of(const profile_dimensions_type& dimensions) {
  return {dimensions.begin(), dimensions.end()};
}

/// The dimensions popup of a profile, opened from the cell of a table that shows them.
struct dimensions_cell {
  std::function<void()> enter;
  // Refers to the dimensions in the record itself, so a read after the popup sees what was
  // written. The record must outlive this object.
  const profile_dimensions_type& dimensions;
  std::function<std::string()> shown;
};

/// The popup opened from `cell`, with `texts` typed into its lines (from the first; null leaves a line as it is) and
/// confirmed. What the user was told.
std::vector<scripted_user::shown_text> confirm_dimensions(const dimensions_cell& cell,
                                                          const std::vector<const char*>& texts) {
  // A new user for each popup, so the messages returned belong to this one confirmation.
  scripted_user user;
  // Queued before the cell is entered, since enter returns only when the popup has closed. For the
  // same reason the texts taken by reference are still there when this runs.
  soon([&texts] {
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i]) retype(first_line + static_cast<int>(i), texts[i]);
    click(popup_ok_button);
  });
  cell.enter();
  return user.messages;
}

/// Types each text that is no dimension into the line `part`, with a dimension in the line `other`, and checks that
/// each is refused with a message that names it, and that the record and the cell keep the dimensions they had.
void expect_no_dimensions_taken(const dimensions_cell& cell, int part, int other,
                                const std::vector<std::string>& texts) {
  const auto before = places_of(cell.dimensions);
  const std::string shown = cell.shown();
  for (const std::string& text : texts) {
    std::vector<const char*> typed(static_cast<size_t>(std::max(part, other)), nullptr);
    typed[static_cast<size_t>(part - 1)] = text.c_str();
    // A valid dimension next to the bad one. If the record is unchanged afterwards, the popup was
    // refused as a whole and did not store the good line alone.
    typed[static_cast<size_t>(other - 1)] = "160";
    const auto told = confirm_dimensions(cell, typed);
    EXPECT_EQ(places_of(cell.dimensions), before) << "line " << part << ": \"" << text << '"';
    EXPECT_EQ(cell.shown(), shown) << "line " << part << ": \"" << text << '"';
    ASSERT_EQ(told.size(), 1U) << "line " << part << ": \"" << text << '"';
    // The quotes are part of the search. Without them "0" would also be found inside another
    // number in the message.
    EXPECT_THAT(told[0].text, HasSubstr('"' + text + '"'));
  }
}

TEST_F(StructuralTables, TheDimensionsOfAWebPlateStiffenerAreNumbersAboveZeroAndWholeWhereTheProfileCountsThem) {
  poseidon_web_plate_stiffeners_table screen(*data, "Web plates");
  screen.insert_row(0, true);
  auto& group = data->web_plate_stiffeners[1];
  group.type_of_stiffener = profile_type::t_profile;  // web height and flange breadth whole, thicknesses not
  group.dimensions_of_stiffener = {"300", "12", "100", "15", "0"};
  ui_session();
  const dimensions_cell cell{[&] { screen.enter(1, 13, table); }, group.dimensions_of_stiffener,
                             [&] { return screen.cell(1, 13).text; }};
  expect_no_dimensions_taken(cell, 1, 2, no_dimensions);
  expect_no_dimensions_taken(cell, 2, 1, no_dimensions);
  // Both texts are numbers above zero, the second with a decimal comma, so they are refused only
  // because this part must be whole.
  expect_no_dimensions_taken(cell, 3, 4, {"12.5", "99,9"});  // a flange breadth is whole

  // Notation is evened out on storing: "1e1" becomes 10 and "8,5" becomes 8.5. The thickness 0.012
  // is stored in full, although the cell rounds it to 0.0.
  EXPECT_THAT(confirm_dimensions(cell, {"160", "0.012", "1e1", "8,5"}), testing::IsEmpty());
  EXPECT_THAT(places_of(group.dimensions_of_stiffener), ElementsAre("160", "0.012", "10", "8.5", "0"));
  EXPECT_EQ(screen.cell(1, 13).text, "160*0.0*10*8.5");

  // A line that is not edited keeps the text it had, whatever it is; only what is typed is read.
  group.dimensions_of_stiffener[4] = "abc";
  EXPECT_THAT(confirm_dimensions(cell, {"5000"}), testing::IsEmpty());
  // Subscripts of the dimensions count from 1, so the "abc" put at 4 is the fourth place. It
  // survives because only the first line was typed.
  EXPECT_THAT(places_of(group.dimensions_of_stiffener), ElementsAre("5000", "0.012", "10", "abc", "0"));
}

TEST_F(StructuralTables, TheDimensionsOfAMemberStiffenerAreReadByThePartsOfItsProfile) {
  poseidon_member_stiffeners_table screen({data->longitudinal_stiffener_count, data->longitudinal_stiffeners}, true,
                                          "Long");
  screen.insert_row(0, true);
  auto& group = data->longitudinal_stiffeners[1];
  group.type_of_stiffener = profile_type::tapered;  // both web heights whole, the thickness not
  // A tapered profile uses three places: two web heights and the thickness. The last two stay "0"
  // throughout.
  group.dimensions_of_stiffener = {"250", "200", "10.0", "0", "0"};
  ui_session();
  const dimensions_cell cell{[&] { screen.enter(1, 22, table); }, group.dimensions_of_stiffener,
                             [&] { return screen.cell(1, 22).text; }};
  auto slips = no_dimensions;
  slips.push_back("12.5");
  expect_no_dimensions_taken(cell, 2, 3, slips);
  expect_no_dimensions_taken(cell, 3, 1, {"-0.5", "1e999"});

  EXPECT_THAT(confirm_dimensions(cell, {"5000", "1e1", "0.012"}), testing::IsEmpty());
  EXPECT_THAT(places_of(group.dimensions_of_stiffener), ElementsAre("5000", "10", "0.012", "0", "0"));
  EXPECT_EQ(screen.cell(1, 22).text, "5000*10*0.0");
}

TEST_F(StructuralTables, TheSixteenColumnsOfTransverseStiffenersAreFieldsOfTheTwentyTwo) {
  poseidon_member_stiffeners_table all({data->longitudinal_stiffener_count, data->longitudinal_stiffeners}, true,
                                       "Long");
  poseidon_member_stiffeners_table some({data->transverse_stiffener_count, data->transverse_stiffeners}, false,
                                        "Trans");
  EXPECT_EQ(all.column_count(), 22);
  EXPECT_EQ(some.column_count(), 16);
  std::vector<int> fields;
  for (int column = 1; column <= 16; ++column) fields.push_back(some.field_of(column));
  // The short table leaves out fields 6, 7, 10, 11, 15 and 19. From its sixth column on, column
  // and field differ: column 6 is field 8 and column 11 is field 16, so a column must go through
  // field_of before it is treated as a field.
  EXPECT_THAT(fields, ElementsAre(1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 16, 17, 18, 20, 21, 22));
  EXPECT_EQ(some.heading(6)->text, "[Strt] dim");
  EXPECT_EQ(some.heading(11)->text, "HoH dist.");
  EXPECT_EQ(some.heading(12)->text, "Plate ML");
  EXPECT_FALSE(some.heading(17));
  EXPECT_EQ(all.heading(22)->text, "Dim. prof");
  EXPECT_FALSE(all.heading(23));
  EXPECT_EQ(all.hint(1, 4), "[Strt/End] Breadth of the beginpoint of the stiffener");
  EXPECT_EQ(all.hint(1, 1), "Abbreviation of the physical plane (or rather \"Tdeck\" or \"Shell\")");
  // Both lists are the caller's, and stay apart.
  some.insert_row(0, true);
  EXPECT_EQ(data->transverse_stiffener_count, 1);
  EXPECT_EQ(data->longitudinal_stiffener_count, 0);
}

TEST_F(StructuralTables, TheMemberDecidesWhichCoordinatesOfAStiffenerAreShown) {
  poseidon_member_stiffeners_table screen({data->longitudinal_stiffener_count, data->longitudinal_stiffeners}, true,
                                          "Long");
  screen.insert_row(0, true);
  auto& group = data->longitudinal_stiffeners[1];
  // The twelve coordinates all differ, so each cell text tells which one it came from: 2, 5, 8 and
  // 11 are the y values, 3, 6, 9 and 12 the z values.
  group.point_1 = vector_make(1, 2, 3);
  group.point_2 = vector_make(4, 5, 6);
  group.point_3 = vector_make(7, 8, 9);
  group.point_4 = vector_make(10, 11, 12);
  const auto coordinates = [&] {
    std::vector<std::string> shown;
    // These columns are pairs of y and z for points 1 to 4. The start interpolation governs the
    // first four and the end interpolation the last four: 2 shows z, 1 shows y, and 0 shows
    // neither.
    for (const int column : {4, 5, 6, 7, 10, 11, 12, 13}) shown.push_back(screen.cell(1, column).text);
    return shown;
  };
  EXPECT_THAT(coordinates(), ElementsAre("-", "-", "-", "-", "-", "-", "-", "-"));  // no member

  table.type(screen, 1, 1, "LB3");  // longitudinal: heights
  EXPECT_EQ(group.start_interpolation, 2);
  EXPECT_EQ(group.end_interpolation, 2);
  EXPECT_THAT(coordinates(), ElementsAre("-", "3.000", "-", "6.000", "-", "9.000", "-", "12.000"));
  // A coordinate that shows a dash is also closed to entry: its input is plain, while the one next
  // to it takes a value.
  EXPECT_EQ(screen.cell(1, 4).input, cell_input::plain);
  EXPECT_EQ(screen.cell(1, 5).input, cell_input::value);
  EXPECT_EQ(screen.cell(1, 1).text, "LB3");
  EXPECT_EQ(screen.cell(1, 8).text, "Vertical");
  screen.enter(1, 8, table);  // a physical plane fixes the dimension
  EXPECT_EQ(group.start_interpolation, 2);

  table.type(screen, 1, 1, "dk5");  // horizontal: breadths
  EXPECT_THAT(coordinates(), ElementsAre("2.000", "-", "5.000", "-", "8.000", "-", "11.000", "-"));

  table.type(screen, 1, 1, "tdeck");  // the interpolations stay, and may be changed
  EXPECT_EQ(group.stiffened_member, main_deck_plane_GUID);
  EXPECT_EQ(screen.cell(1, 1).text, "Tdeck");
  EXPECT_EQ(screen.cell(1, 2).text, "Main deck");
  EXPECT_EQ(group.start_interpolation, 1);
  // Each entry switches between the two dimensions. The start was left at 1 by the deck, so the
  // first gives Vertical and the second brings Transverse back.
  screen.enter(1, 8, table);
  EXPECT_EQ(screen.cell(1, 8).text, "Vertical");
  screen.enter(1, 8, table);
  EXPECT_EQ(screen.cell(1, 8).text, "Transverse");
  group.end_interpolation = 0;  // Longitudinal: neither coordinate
  EXPECT_THAT(coordinates(), ElementsAre("2.000", "-", "5.000", "-", "-", "-", "-", "-"));
  screen.enter(1, 14, table);
  EXPECT_EQ(group.end_interpolation, 1);

  table.type(screen, 1, 1, "FR10");  // transverse: no member, the interpolations stay
  EXPECT_TRUE(GUID_is_null(group.stiffened_member));
  EXPECT_EQ(group.start_interpolation, 1);
  table.type(screen, 1, 1, "Shell");
  EXPECT_EQ(screen.cell(1, 2).text, "Shell or bottom");

  // Column 3 writes the x of points 1 and 3 together. Column 9 still shows 10.000, the x of point
  // 4, which was not touched.
  table.type(screen, 1, 3, "12.5");
  EXPECT_DOUBLE_EQ(group.point_1.x, 12.5);
  EXPECT_DOUBLE_EQ(group.point_3.x, 12.5);
  EXPECT_EQ(screen.cell(1, 9).text, "10.000");
  // The end interpolation is 1 again, so the y values 8 and 11 would show. It is the count of 3
  // that turns the columns of the end into dashes, and column 14 with them.
  table.type(screen, 1, 15, "3");
  EXPECT_THAT(coordinates(), ElementsAre("2.000", "-", "5.000", "-", "-", "-", "-", "-"));
  EXPECT_EQ(screen.cell(1, 14).text, "-");
  EXPECT_EQ(screen.cell(1, 14).input, cell_input::plain);
  table.type(screen, 1, 10, "99");  // not edited while it shows "-"
  EXPECT_DOUBLE_EQ(group.point_3.y, 8);
  EXPECT_EQ(table.values.size(), 1U);
  table.values.clear();
  // A negative count is accepted in this table, unlike the web plate one, and the coordinates of
  // the end come back with it.
  table.type(screen, 1, 15, "-2");
  EXPECT_EQ(group.number_of_stiffeners, -2);
  EXPECT_EQ(screen.cell(1, 10).text, "8.000");

  group.rotation_of_stiffener = 30;
  group.relative_rotation = true;
  EXPECT_EQ(screen.cell(1, 19).text, "30.0R");
  ui_session();
  soon([] {
    replace_text(first_line, "-22.5");
    // The second line is a switch for the relative rotation. It is on when the popup opens, so one
    // click turns it off.
    click(first_line + 1);
    click(popup_ok_button);
  });
  screen.enter(1, 19, table);
  EXPECT_DOUBLE_EQ(group.rotation_of_stiffener, -22.5);
  EXPECT_FALSE(group.relative_rotation);
}

TEST_F(StructuralTables, APlateTakesTheFirstThicknessDirectionOfItsNewPlane) {
  poseidon_plates_table screen(*data, "Standard plates", "Thickness direction");
  screen.insert_row(0, false);
  const auto& plate = data->plates[1];
  EXPECT_EQ(screen.heading(6)->text, "Thickness direction");
  for (const int column : {1, 2, 6}) EXPECT_EQ(screen.cell(1, column).text, "") << column;
  for (const int column : {3, 4, 5}) EXPECT_EQ(screen.cell(1, column).text, "0.000") << column;

  // Each plane is typed over the one before, so the direction must be replaced every time. SLOPE
  // follows LB3 and must drop Left, not keep it.
  const struct {
    std::string typed;
    std::string direction;
  } cases[] = {{"DK5", "Below"}, {"shell", "In"}, {"FR10", "Fore"}, {"LB3", "Left"}, {"SLOPE", ""}, {"none", ""}};
  for (const auto& c : cases) {
    table.type(screen, 1, 1, c.typed);
    EXPECT_EQ(screen.cell(1, 6).text, c.direction) << c.typed;
  }
  EXPECT_TRUE(GUID_is_null(plate.plate_id));

  table.type(screen, 1, 1, "DK5");
  ui_session();
  std::string title;
  soon([&] {
    // The title can be read only while the popup is open. It is the text given to the screen as
    // its third argument, which also heads column 6.
    title = modal_dialog()->windowTitle().toStdString();
    click(first_line + 1);
    click(popup_ok_button);
  });
  screen.enter(1, 6, table);
  EXPECT_EQ(title, "Thickness direction");
  EXPECT_EQ(screen.cell(1, 6).text, "Top");
  // The choice has moved from the first direction, Below, to Top. Typing the same plane again must
  // not put it back to Below.
  table.type(screen, 1, 1, "dk5");  // the same plane keeps its direction
  EXPECT_EQ(screen.cell(1, 6).text, "Top");
  EXPECT_EQ(screen.cell(1, 1).text, "DK5");
  EXPECT_EQ(screen.cell(1, 2).text, "Deck 5");

  table.type(screen, 1, 1, "SLOPE");  // an angled plane offers nothing, and nothing opens
  EXPECT_EQ(plate.plate_id, layout.angled->GUID);
  screen.enter(1, 6, table);
  EXPECT_EQ(plate.moulded_line, moulded_line_type::unset);
  table.type(screen, 1, 5, "8");
  EXPECT_DOUBLE_EQ(plate.standard_plate_dimensions.z, 8);
  // Top is a direction of a deck. The plate now lies in an angled plane, which has no directions,
  // so the same text is not recognised.
  EXPECT_EQ(screen.set_text(1, 6, "Top", table), entry_answer::not_recognised);
  EXPECT_FALSE(screen.heading(7));
}

TEST_F(StructuralTables, TextsOfTheChoicesComeBackAsTheirValues) {
  poseidon_member_stiffeners_table screen({data->longitudinal_stiffener_count, data->longitudinal_stiffeners}, true,
                                          "Long");
  screen.insert_row(0, true);
  auto& group = data->longitudinal_stiffeners[1];
  // Column 8 needs a member that leaves the dimension free: without a member there is nothing to
  // set, and a physical plane fixes it.
  group.stiffened_member = shell_plane_GUID;
  // The order matters for the last two: the profile decides how many dimensions there are, so VL
  // has to be in place before its five are given.
  const struct {
    int column;
    std::string text;
  } cells[] = {{8, "Vertical"}, {17, "Thickness plate"},  {18, "Right"}, {19, "45.0R"}, {20, "PS"},
               {21, "VL"},      {22, "250*10*8.0*90*9.0"}};
  for (const auto& c : cells) {
    EXPECT_EQ(screen.set_text(1, c.column, c.text, table), entry_answer::taken) << c.column;
    EXPECT_EQ(screen.cell(1, c.column).text, c.text) << c.column;
  }
  EXPECT_EQ(group.type_of_stiffener, profile_type::tapered_flange_L);
  EXPECT_EQ(screen.set_text(1, 18, "Top", table), entry_answer::not_recognised);
  EXPECT_EQ(screen.set_text(1, 19, "steep", table), entry_answer::not_recognised);
  // A number column does not take its text this way and leaves it to the ordinary entry, even when
  // the text is a valid number.
  EXPECT_EQ(screen.set_text(1, 3, "4", table), entry_answer::edit_by_action);
  EXPECT_EQ(screen.set_text(1, 2, "anything", table), entry_answer::taken);
  EXPECT_EQ(group.side, zijde_type::ps_only);
}

}  // namespace
}  // namespace sombrelk
