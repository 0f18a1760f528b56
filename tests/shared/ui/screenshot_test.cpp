#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/popup/detail/popup_dialog.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

/// One line of every kind, in the order a module might use them.
popup_menu_schema every_kind_of_line(std::shared_ptr<char_buffer> remarks) {
  auto lines = ywin_new_array_1_to_n(14);
  auto add = [&, next = 1](kind type, std::string text) mutable -> popup_menu_regel_type& {
    auto& line = lines[next++];
    line.data_type = type;
    line.text = std::move(text);
    return line;
  };
  add(kind::popup_icon, "dialog-information");
  add(kind::popup_text, "Loading condition of the barge");
  auto& draught = add(kind::popup_edit, "Draught (m)");
  draught.value = "2.500";
  draught.max_length = 8;
  add(kind::popup_groupbox, "Water");
  add(kind::popup_radio, "Sea water").checked = true;
  add(kind::popup_radio, "Fresh water").closes_group_box = true;
  add(kind::popup_check, "Heel to both sides").checked = true;
  auto& tanks = add(kind::popup_listbox, "");
  tanks.items = std::make_shared<listbox_strings_array>(index_range{1, 3});
  (*tanks.items)[1] = "Fore peak";
  (*tanks.items)[2] = "Aft peak";
  (*tanks.items)[3] = "Double bottom";
  tanks.selected_item = 2;
  auto& angles = add(kind::popup_combobox, "");
  angles.items = tanks.items;
  angles.selected_item = 3;
  add(kind::popup_separator, "");
  add(kind::popup_multiline, "").buffer = std::move(remarks);
  add(kind::popup_date, "Inclining test").checked = true;
  add(kind::popup_pushbutton, "&Recalculate").closes_dialog = false;
  return lines;
}

TEST(Screenshot, APopupWithEveryKindOfLine) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  ui_session();
  auto remarks = std::make_shared<char_buffer>(char_buffer::zeroed(256));
  remarks->put_text("Ballast in tanks 3 and 4.\nDeck cargo lashed.");
  auto lines = every_kind_of_line(remarks);
  lines[12].date = FILETIME::from_ticks(133'000'000'000'000'000);
  window_id dialog = window_id::none;
  lines[2].callbacks = std::make_shared<popup_menu_callbacks_class>();
  lines[2].callbacks->also_on_fill = true;
  lines[2].callbacks->before_action = [&](int, popup_menu_schema*, const popup_action& action) {
    dialog = action.dialog;
    return 0;
  };
  const std::filesystem::path picture = std::filesystem::path(SCREENSHOT_FOLDER) / "popup_every_line.png";
  std::filesystem::create_directories(picture.parent_path());
  constexpr Y_color background = 0xE0F0FF;  // a light sand colour, 0x00BBGGRR
  window_backend& backend = ui_session().backend();
  soon(
      [&] {
        backend.activate(dialog);
        ASSERT_TRUE(backend.save_screenshot(dialog, picture.string()));
        EXPECT_EQ(backend.control_text(backend.dialog_control(dialog, 53)), "2.500");
        click(popup_ok_button);
      },
      300);
  Y_popup_parameters_type parameters{
      .lines = &lines, .titel = "Every kind of line", .cancel_allowed = true, .background_colour = background};
  EXPECT_TRUE(Y_popup_menu_execute(parameters));

  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 200);
  EXPECT_GT(shot.height(), 200);
  const QColor corner = shot.pixelColor(2, shot.height() - 2);
  EXPECT_EQ(corner.red(), 0xFF);
  EXPECT_EQ(corner.green(), 0xF0);
  EXPECT_EQ(corner.blue(), 0xE0);
}

}  // namespace
}  // namespace sombrelk
