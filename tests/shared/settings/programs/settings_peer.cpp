// Another program of the family. It opens the ship that its first argument names, with the program value of its second,
// and then answers each command on its input with the density of the water as it has it.

#include <iostream>
#include <string>

#include "base/project/project_name.hpp"
#include "settings/loading.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"

int main(int, char** argv) {
  using namespace sombrelk;
  auto& density = Ruvoinstellingen.algemeen.soortelijk_gewicht;
  set_project_name(argv[1]);
  refresh_settings();
  open_shared_settings(std::stoi(argv[2]));
  std::cout << density << std::endl;

  for (std::string command; std::cin >> command; std::cout << density << std::endl) {
    if (command == "open_menu") flag_settings_menu_open();
    if (command == "close_menu") flag_settings_menu_closed();
    if (command == "take") take_shared_settings_if_changed();
    if (command == "publish" && std::cin >> density)
      save_settings(settings_changed_code, settings_destination::shared_image);
  }
}
