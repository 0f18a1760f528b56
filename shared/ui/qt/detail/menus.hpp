#pragma once

// Menu bars, popups, toolbars and status bars.

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "ui/backend.hpp"

class QAction;
class QHBoxLayout;
class QStatusBar;
class QVBoxLayout;

namespace sombrelk::qt {

/// Menu bars, popups, the toolbar and the status bar of framework windows. A menu bar's commands go to the window that
/// shows it; a popup's only to the caller of `track_popup`.
class qt_menus final : public menu_backend {
 public:
  qt_menus(std::function<QWidget*(window_id)> widget_of, std::function<void(const backend_event&)> send,
           std::function<QImage(surface_id)> image_of)
      : widget_of_(std::move(widget_of)), send_(std::move(send)), image_of_(std::move(image_of)) {}
  ~qt_menus() override;

  menu_id create_menu_bar() override { return add(new QMenuBar); }
  menu_id create_popup_menu() override { return add(new QMenu); }
  void destroy_menu(menu_id id) override;
  void append_item(menu_id id, int command, std::string_view text, menu_item_state state) override;
  void append_submenu(menu_id id, menu_id submenu, std::string_view text) override;
  void append_separator(menu_id id) override;
  void change_item(menu_id id, int command, std::string_view text, menu_item_state state) override;
  void remove_item(menu_id id, int command) override;
  void set_item_picture(menu_id id, int command, surface_id picture) override;
  void set_menu_bar(window_id window, menu_id bar) override;
  int track_popup(menu_id popup, window_id owner, pixel_point at) override;
  void set_accelerators(window_id window, std::span<const accelerator> table) override;
  void set_toolbar(window_id window, std::span<const int> commands, std::span<const std::string> pictures,
                   int icon_size, bool vertical) override;
  void set_toolbar_button(window_id window, int command, menu_item_state state, bool highlighted) override;
  void set_status_parts(window_id window, std::span<const int> right_edges) override;
  void set_status_text(window_id window, int part, std::string_view text) override;

  /// The command of the accelerator that `key` with `modifiers` gives in `window` or the windows around it; 0 for
  /// none.
  std::pair<window_id, int> accelerated(QWidget* from, int key, std::uint8_t modifiers,
                                        const std::function<window_id(const QWidget*)>& id_of) const;

  /// The command of the accelerator that `key` with `modifiers` gives in `window` itself; 0 for none.
  int accelerator_of(window_id window, int key, std::uint8_t modifiers) const;

  void forget_window(window_id window);

 private:
  menu_id add(QWidget* made);
  QWidget* menu(menu_id id) const;
  window_id owner_of(menu_id id) const;
  QAction* find(menu_id id, int command) const;
  static void apply(QAction& action, menu_item_state state);
  /// The vertical layout that carries a window's bars around its own area, made on first use.
  static QVBoxLayout& layout_of(QWidget& shown);
  /// The row in the window's layout that holds its own area (a frame's child area) and a vertical toolbar beside it,
  /// made on first use.
  static QHBoxLayout& row_of(QVBoxLayout& column);
  QStatusBar* status_bar(window_id window);
  std::function<QWidget*(window_id)> widget_of_;
  std::function<void(const backend_event&)> send_;
  std::function<QImage(surface_id)> image_of_;
  std::uint64_t last_id_ = 0;
  std::unordered_map<menu_id, QPointer<QWidget>> menus_;
  std::unordered_map<menu_id, menu_id> parent_of_;
  std::unordered_map<menu_id, window_id> bar_owner_;
  std::unordered_map<window_id, std::vector<accelerator>> accelerators_;
};

}  // namespace sombrelk::qt
