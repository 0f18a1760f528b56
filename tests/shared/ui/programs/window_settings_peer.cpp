// A program of the family for the tests of what the user chose: "choose" picks the large toolbar buttons from the
// Setup menu and the file as output, as the printer settings take them; "report" only starts the window system and
// tells what it read back. Both keep to the user store of the environment they are given.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "settings/store.hpp"
#include "ui/detail/framework_commands.hpp"
#include "ui/detail/printer_settings.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/toolbar.hpp"
#include "ui/output_settings.hpp"
#include "ui/qt/qt_backend.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

int main(int argc, char** argv) {
  using namespace sombrelk;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // it shows nothing
  qt_backend_session session;
  window_info_type* frame = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, window_option::setup_menus, 0,
                "Settings", nullptr, frame, {});
  if (argc > 1 && std::string_view(argv[1]) == "choose") {
    std::int32_t result = 0;
    Y_handle_framework_command(*frame, setup_command::large_icons, result);
    printer_settings_state state;
    Y_fill_printer_lines(state);
    state.lines[state.output_to_line + 3].checked = true;  // "File"
    Y_take_output_settings(state);
    Y_store_output_settings();
  }
  std::printf("toolbar %d, output to %d, destination %d\n", Y_toolbar_icon_size(), Y_output_settings().output_choice,
              static_cast<int>(Ruvoinstellingen.uitvoermedium.uitvoer_naar_file));
  Y_close_window(*frame);
  return 0;
}
