#include <algorithm>
#include <optional>

#include "base/text/translation.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t first_tab_command = 59000;
constexpr int tab_key = 9;

/// The tab line of the heading: every label, the shown one in brackets.
std::string tab_line(const std::vector<genmenu_tab>& tabs, std::size_t shown) {
  std::string line;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (i > 0) line += "   ";
    line += i == shown ? "[ " + tabs[i].label + " ]" : tabs[i].label;
  }
  return line;
}

}  // namespace

void genmenu_run_tabs(std::string_view title, const std::vector<genmenu_tab>& tabs, std::size_t first) {
  if (tabs.empty()) return;
  genmenu_open_window(80, 24, title,
                      [&](window_info_type& window) {
                        const window_id handle = window.hwnd;
                        std::optional<std::size_t> next = std::min(first, tabs.size() - 1);
                        while (next && Y_find_window_by_handle(handle) == &window) {
                          const std::size_t shown = *next;
                          next.reset();
                          const genmenu_tab& tab = tabs[shown];
                          auto callback = [&](window_info_type&, genmenu_event event, std::int32_t number, bool& flag,
                                              std::string& text, genmenu_cell_record& cell,
                                              const genmenu_action_procedure& action) {
                            if (event == genmenu_event::start && tabs.size() > 1) {
                              genmenu_action_record menu;
                              menu.text2 = translate("&Tabs", "menu item");
                              menu.text = translate("Show another page of this window");
                              action('#', menu);
                              for (std::size_t i = 0; i < tabs.size(); ++i) {
                                genmenu_action_record item;
                                item.text2 = tabs[i].label;
                                item.text = tabs[i].label;
                                item.number2 = 1;
                                item.command_id = first_tab_command + static_cast<std::int32_t>(i);
                                action('#', item);
                              }
                            }
                            if (event == genmenu_event::command && cell.command_identity >= first_tab_command &&
                                cell.command_identity < first_tab_command + static_cast<std::int32_t>(tabs.size())) {
                              next = static_cast<std::size_t>(cell.command_identity - first_tab_command);
                              cell.leave = true;
                              return;
                            }
                            if (event == genmenu_event::headings && tabs.size() > 1) {
                              genmenu_action_record line;
                              line.text = tab_line(tabs, shown);
                              line.number2 = 1;
                              line.colour = menu_color_type{6};
                              action('*', line);
                            }
                            if (tab.callback) tab.callback(event, number, flag, text, cell, action);
                          };
                          // The Tab key shows the next page.
                          auto hook = [&](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t,
                                          std::intptr_t key, std::intptr_t, std::int32_t& status) {
                            if (event == Y_event_type::Y_ev_key && key == tab_key && tabs.size() > 1) {
                              next = (shown + 1) % tabs.size();
                              status = Y_result_close_after_asking;
                            }
                          };
                          genmenu_begin(window, tab.options);
                          bool quit = false;
                          genmenu_run_with_callback(callback, hook, quit);
                          if (Y_find_window_by_handle(handle) == &window && window.genmenu) genmenu_end(window);
                          if (quit) break;
                        }
                      },
                      {});
}

}  // namespace sombrelk
