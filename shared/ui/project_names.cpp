#include "ui/detail/project_names.hpp"

#include <algorithm>

#include "base/program/program_identification.hpp"
#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "ui/backend.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

std::string value_name(int index) { return "SAVENAME" + std::to_string(index); }

constexpr int name_field = 600, name_list = 601, browse_button = 602, ok_button = 1, cancel_button = 2;

class project_name_dialog final : public dialog_events {
 public:
  explicit project_name_dialog(window_backend& backend) : backend_(backend) {}

  void initialise(window_id dialog) override {
    names_ = recent_project_names();
    const window_id list = backend_.dialog_control(dialog, name_list);
    for (const auto& name : names_) backend_.add_item(list, name);
    if (!names_.empty()) backend_.set_control_text(backend_.dialog_control(dialog, name_field), names_.front());
    backend_.set_focus(backend_.dialog_control(dialog, name_field));
  }

  void notify(window_id dialog, int id, control_notification what) override {
    const window_id field = backend_.dialog_control(dialog, name_field);
    if (id == name_list) {
      const int row = backend_.selection(backend_.dialog_control(dialog, name_list));
      if (row < 0 || row >= static_cast<int>(names_.size())) return;
      last_row_ = row + 1;
      backend_.set_control_text(field, names_[row]);
      if (what == control_notification::double_clicked) accept(dialog);
    } else if (id == ok_button && what == control_notification::clicked) {
      accept(dialog);
    } else if (id == cancel_button && what == control_notification::clicked) {
      backend_.end_dialog(dialog, 0);
    } else if (id == browse_button && what == control_notification::clicked) {
      browse(dialog);
    }
  }

  void close_requested(window_id dialog) override { backend_.end_dialog(dialog, 0); }

  std::optional<std::string> chosen;

 private:
  void accept(window_id dialog) {
    chosen = backend_.control_text(backend_.dialog_control(dialog, name_field));
    remember_project_name(*chosen);
    backend_.end_dialog(dialog, 1);
  }

  void browse(window_id dialog) {
    names_ = recent_project_names();
    const std::string start = last_row_ >= 1 && last_row_ <= static_cast<int>(names_.size()) ? names_[last_row_ - 1]
                              : names_.empty()                                               ? std::string()
                                                                                             : names_.front();
    const std::vector<std::string> filters = {
        program_name == "WNX" ? translate("WNX files") + " (*.wnx *.hyd *.ins *.cnf1 *.frames)"
                              : translate("Ruvo hull files") + " (*.hyd *.tri *.ins *.cnf1 *.zly *.cxf *.sxf *.frames)",
        translate("All files") + " (*)"};
    const auto picked =
        backend_.choose_file(dialog, translate("Choose Ruvo project name (extension is irrelevant)"), start, filters);
    if (picked) backend_.set_control_text(backend_.dialog_control(dialog, name_field), project_name_of_file(*picked));
  }

  window_backend& backend_;
  std::vector<std::string> names_;
  int last_row_ = 0;
};

}  // namespace

std::vector<std::string> recent_project_names() {
  std::vector<std::string> names;
  for (int index = 1; index <= most_recent_names_read; ++index) {
    const auto name = read_user_text(user_section::General, value_name(index));
    if (!name || name->empty()) break;
    names.push_back(*name);
  }
  return names;
}

void remember_project_name(std::string_view name) {
  if (name.empty()) return;
  auto names = recent_project_names();
  std::erase(names, std::string(name));
  names.insert(names.begin(), std::string(name));
  if (names.size() > most_recent_names_written) names.resize(most_recent_names_written);
  for (std::size_t i = 0; i < names.size(); ++i)
    write_user_text(user_section::General, value_name(static_cast<int>(i) + 1), names[i]);
}

std::string project_name_of_file(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto separator = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
    return std::string(path);
  const std::string_view extension = path.substr(dot + 1);
  if (extension.size() <= 3 || extension == "frames" || extension == "cnf1") return std::string(path.substr(0, dot));
  return std::string(path);
}

std::optional<std::string> Y_choose_project_name() {
  window_backend* backend = ui_backend();
  if (!backend) return std::nullopt;
  dialog_spec dialog{.title = translate("Which Ruvo file (without extensions)?"),
                     .width = 450,
                     .height = 128,
                     .owner = Y_owner_window()};
  dialog.controls = {
      {.kind = control_kind::icon, .id = 599, .text = "TULMLOGO", .x = 220, .y = 1, .width = 20, .height = 16},
      {.kind = control_kind::edit, .id = name_field, .x = 6, .y = 20, .width = 438, .height = 13, .tab_stop = true},
      {.kind = control_kind::list_box, .id = name_list, .x = 6, .y = 35, .width = 438, .height = 67, .tab_stop = true},
      {.kind = control_kind::push_button,
       .id = ok_button,
       .text = "&OK",
       .x = 6,
       .y = 108,
       .width = 50,
       .height = 14,
       .group_start = true,
       .tab_stop = true,
       .default_button = true},
      {.kind = control_kind::push_button,
       .id = browse_button,
       .text = "&BROWSE",
       .x = 62,
       .y = 108,
       .width = 50,
       .height = 14,
       .tab_stop = true},
      {.kind = control_kind::push_button,
       .id = cancel_button,
       .text = "&CANCEL",
       .x = 118,
       .y = 108,
       .width = 50,
       .height = 14,
       .tab_stop = true},
  };
  project_name_dialog procedure(*backend);
  if (backend->run_modal_dialog(dialog, procedure) != 1) return std::nullopt;
  return procedure.chosen;
}

}  // namespace sombrelk
