/*
 * Puts values into the user store, through registry_value itself or as raw bytes and numbers, and
 * checks what registry_value reads back and which number it returns. A missing or refused value
 * must leave the caller's variable as it was. The fixture empties the three sections in use before
 * and after a test, so none sees what another stored. The last test works a layer higher:
 * Y_read_output_settings fills the process-wide output settings from the store, and
 * Y_select_output_destination then turns them into a destination, so the two are called in that
 * order.
 */
#include "ui/detail/registry_values.hpp"

#include <gtest/gtest.h>

#include "settings/record/output.hpp"
#include "ui/output_settings.hpp"

namespace sombrelk {
namespace {

class RegistryValues : public testing::Test {
 protected:
  void SetUp() override {
    for (auto section : {user_section::General, user_section::Columnorder, user_section::Columnwidth})
      clear_user_section(section);
  }
  void TearDown() override { SetUp(); }
};

// Packs each number as four bytes, lowest first, whatever the byte order of the machine: 5000
// becomes 88 13 00 00 and -4 becomes FC FF FF FF.
std::string ints(std::initializer_list<std::int32_t> numbers) {
  std::string bytes;
  for (const auto number : numbers)
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(static_cast<std::uint32_t>(number) >> shift);
  return bytes;
}

TEST_F(RegistryValues, NumbersFlagsAndTextsGoBothWaysAndNamesAreCaseBlind) {
  std::int32_t processors = 3;
  EXPECT_EQ(
      registry_value(processors, "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS", user_section::General, registry_mode::write), 1);
  std::int32_t read_back = 0;
  // A write answers 1, but a read answers the number of bytes read: 4 for a number, 1 for a flag,
  // 7 for the text below.
  EXPECT_EQ(registry_value(read_back, "maximum_number_of_ruvo_processors", user_section::General, registry_mode::read),
            4);
  EXPECT_EQ(read_back, 3);
  std::int32_t absent = 17;
  EXPECT_EQ(registry_value(absent, "Nothing", user_section::General, registry_mode::read), -1);
  EXPECT_EQ(absent, 17);
  // A flag is the first byte of what is stored.
  write_user_number(user_section::General, "Flag", 0x100);
  // Stored lowest byte first, 0x100 begins with a zero byte, so the flag reads false although the
  // number is not zero. Starting from true shows that the read did set it.
  bool flag = true;
  EXPECT_EQ(registry_value(flag, "Flag", user_section::General, registry_mode::read), 1);
  EXPECT_FALSE(flag);
  std::string text = "Ruvo_en";
  registry_value(text, "RUVO_MODE", user_section::General, registry_mode::write);
  std::string mode;
  EXPECT_EQ(registry_value(mode, "Ruvo_mode", user_section::General, registry_mode::read), 7);
  EXPECT_EQ(mode, "Ruvo_en");
}

TEST_F(RegistryValues, AFontIsSixtyBytesAndALongFaceIsCutAtACharacter) {
  Y_font_description font{.height = -15, .weight = 700, .italic = 1, .face_name = "DejaVu Sans Mono"};
  registry_value(font, "Screenfont", user_section::General, registry_mode::write);
  EXPECT_EQ(read_user_bytes(user_section::General, "Screenfont")->size(), 60u);
  Y_font_description read_back;
  EXPECT_EQ(registry_value(read_back, "Screenfont", user_section::General, registry_mode::read), 60);
  EXPECT_EQ(read_back, font);
  font.face_name = std::string(30, 'x') + "\xc3\xa9\xc3\xa9";  // 34 bytes: the second é does not fit
  registry_value(font, "Printerfont", user_section::General, registry_mode::write);
  registry_value(read_back, "Printerfont", user_section::General, registry_mode::read);
  // What comes back is 32 bytes long: 30 letters and one character of two bytes. A cut at 33 would
  // have left half a character.
  EXPECT_EQ(read_back.face_name, std::string(30, 'x') + "\xc3\xa9");
}

TEST_F(RegistryValues, ColumnOrdersOfTheWrongSizeOrWithStrayColumnsAreIgnored) {
  column_order_type order = column_order_type::filled(7);
  // 3996 and 4004 bytes are one number short of and one number over the 1000 numbers that a stored
  // order holds.
  for (const auto& [bytes, counts] :
       {std::pair{std::string(3996, '\0'), false}, {std::string(4004, '\0'), false}, {std::string(4000, '\0'), true}}) {
    write_user_bytes(user_section::Columnorder, "Tanks", bytes);
    EXPECT_EQ(registry_value(order, "Tanks", user_section::Columnorder, registry_mode::read) == 4000, counts);
  }
  EXPECT_EQ(order[1], 0);
  std::string stray(4000, '\0');
  // Only the first number is stray, 5000, yet the whole order is refused and the sevens stay.
  stray.replace(0, 4, ints({5000}));
  write_user_bytes(user_section::Columnorder, "Tanks", stray);
  order = column_order_type::filled(7);
  EXPECT_EQ(registry_value(order, "Tanks", user_section::Columnorder, registry_mode::read), -1);
  EXPECT_EQ(order[1], 7);
}

TEST_F(RegistryValues, ColumnWidthsComeInTwelvesAndInRange) {
  std::vector<column_layout_entry> widths = {{1, 1, 80}};
  // Nine numbers are 36 bytes, so three entries of twelve; here the answer counts entries, not
  // bytes.
  write_user_bytes(user_section::Columnwidth, "Tanks", ints({0, 1, 40, 0, 2, 50, 1, 3, 60}));
  EXPECT_EQ(registry_value(widths, "Tanks", user_section::Columnwidth, registry_mode::read), 3);
  EXPECT_EQ(widths[2], (column_layout_entry{1, 3, 60}));
  // In turn: 30 bytes, which is no multiple of twelve, then a negative width, then a column out of
  // range.
  for (const auto& bad :
       {ints({0, 1, 40}).substr(0, 10) + std::string(20, '\0'), ints({0, 1, -4}), ints({0, 2000, 4})}) {
    write_user_bytes(user_section::Columnwidth, "Tanks", bad);
    EXPECT_EQ(registry_value(widths, "Tanks", user_section::Columnwidth, registry_mode::read), -1);
    EXPECT_EQ(widths.size(), 3u);
  }
  registry_delete("", user_section::Columnwidth, registry_mode::delete_all);
  EXPECT_EQ(registry_value(widths, "Tanks", user_section::Columnwidth, registry_mode::read), -1);
}

TEST_F(RegistryValues, AStoredOutputModeOutOfRangeGivesWayToTheDefault) {
  write_user_number(user_section::General, "RUVO_output_to", 0);
  write_user_number(user_section::General, "RUVO_output_as", 7);
  // A size of 64 is not taken and gives way to 24, while the 48 stored further down is kept.
  write_user_number(user_section::General, "TOOLBAR_BITMAPSIZE", 64);
  Y_read_output_settings();
  EXPECT_EQ(Y_output_settings().output_mode, 0);
  EXPECT_EQ(Y_output_settings().toolbar_bitmap_size, 24);
  uitvoermedium_type medium;
  Y_select_output_destination(medium);
  EXPECT_EQ(medium.uitvoer_naar_file, printer_uitvoer_type::printer_sheets);
  EXPECT_EQ(Y_output_settings().current_printer_name, "Preview/Clipboard");

  write_user_number(user_section::General, "RUVO_output_to", 2);
  write_user_number(user_section::General, "TOOLBAR_BITMAPSIZE", 48);
  Y_read_output_settings();
  medium.uitvoer_naar_file_in_setup = printer_uitvoer_type::printer_roll;
  Y_select_output_destination(medium);
  EXPECT_EQ(medium.uitvoer_naar_file, printer_uitvoer_type::ascii_file);
  EXPECT_EQ(Y_output_settings().toolbar_bitmap_size, 48);
  // Clearing the store does not touch the settings in memory, so they are put back here for the
  // tests that follow.
  Y_output_settings() = {};
}

}  // namespace
}  // namespace sombrelk
