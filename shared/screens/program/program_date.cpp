#include "screens/program/program_date.hpp"

#include <string>

#include "base/program/program_identification.hpp"
#include "base/text/translation.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {

void show_program_date() {
  auto lines = ywin_new_array_1_to_n(3);
  lines[1].data_type = popup_menu_data_type::popup_text;
  lines[1].text = translate("Revision number: ") + std::string(build_revision) + " " + std::string(build_description);
  lines[2].data_type = popup_menu_data_type::popup_text;
  lines[2].text = translate("Compilation date: ") + std::string(build_date);
  bool cancelled = false;
  Y_popup_menu(translate("Program date"), lines, false, true, cancelled);
}

}  // namespace sombrelk
