/*
 * Builds menus, toolbars and status bars out of Qt widgets and reports the user's choices as
 * command events. Submenus remember their parent and a menu bar its window, so a chosen item can
 * climb those two maps to the window that gets the command. Toolbars, status bars and the current
 * menu bar are not stored by window but found again among its direct children. A column layout on
 * the window, with a row inside it where needed, keeps them around the free area. Accelerator
 * tables are kept by window and searched by key and modifiers.
 */
#include "ui/qt/detail/menus.hpp"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/drawing.hpp"

namespace sombrelk::qt {

qt_menus::~qt_menus() {
  // Widgets with a parent are left for that parent to delete; the parentless ones are deleted
  // here.
  for (auto& [id, menu] : menus_)
    if (menu && !menu->parent()) delete menu.data();
}

void qt_menus::destroy_menu(menu_id id) {
  QWidget* gone = menu(id);
  menus_.erase(id);
  parent_of_.erase(id);
  // Deleted later and not at once, since the call may come from a handler of one of the menu's own
  // items.
  if (gone) gone->deleteLater();
}

void qt_menus::append_item(menu_id id, int command, std::string_view text, menu_item_state state) {
  QWidget* target = menu(id);
  if (!target) return;
  auto* action = new QAction(qtext(text), target);
  // The command number travels in the action's data, where find() and track_popup() read it back.
  action->setData(command);
  apply(*action, state);
  QObject::connect(action, &QAction::triggered, [this, id, command] {
    // The owner is looked up at the moment of the click, because a menu can be attached to a bar
    // or window after its items are added.
    if (const window_id owner = owner_of(id); owner != window_id::none)
      send_({.kind = event_kind::command, .window = owner, .id = command});
  });
  target->addAction(action);
}

void qt_menus::append_submenu(menu_id id, menu_id submenu, std::string_view text) {
  QWidget* target = menu(id);
  auto* sub = qobject_cast<QMenu*>(menu(submenu));
  if (!target || !sub) return;
  sub->setTitle(qtext(text));
  if (auto* bar = qobject_cast<QMenuBar*>(target))
    bar->addMenu(sub);
  else if (auto* popup = qobject_cast<QMenu*>(target))
    popup->addMenu(sub);
  // Lets owner_of() climb from the submenu; if it is appended again elsewhere, the last parent
  // counts.
  parent_of_[submenu] = id;
}

void qt_menus::append_separator(menu_id id) {
  if (auto* popup = qobject_cast<QMenu*>(menu(id)))
    popup->addSeparator();
  else if (auto* bar = qobject_cast<QMenuBar*>(menu(id)))
    bar->addSeparator();
}

void qt_menus::change_item(menu_id id, int command, std::string_view text, menu_item_state state) {
  if (QAction* action = find(id, command)) {
    // An empty text keeps the present label, so a caller can change the state alone.
    if (!text.empty()) action->setText(qtext(text));
    apply(*action, state);
  }
}

void qt_menus::remove_item(menu_id id, int command) {
  if (QAction* action = find(id, command)) {
    menu(id)->removeAction(action);
    // removeAction() merely detaches the action, so it still has to be deleted.
    delete action;
  }
}

void qt_menus::set_item_picture(menu_id id, int command, surface_id picture) {
  QAction* action = find(id, command);
  if (!action) return;
  const QImage image = picture == surface_id::none ? QImage() : image_of_(picture);
  action->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  // Some platforms hide icons in menus unless the action asks for them.
  action->setIconVisibleInMenu(!image.isNull());
}

void qt_menus::set_menu_bar(window_id window, menu_id bar) {
  QWidget* shown = widget_of_(window);
  if (!shown) return;
  // The window's earlier bar loses its link first, so its items no longer send commands there.
  for (auto entry = bar_owner_.begin(); entry != bar_owner_.end();)
    entry = entry->second == window ? bar_owner_.erase(entry) : std::next(entry);
  auto* made = qobject_cast<QMenuBar*>(menu(bar));
  if (QMenuBar* old = shown->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); old && old != made) {
    // The old bar is taken off but not deleted; it keeps its id and can be set again. Without a
    // parent it falls to the destructor.
    old->hide();
    old->setParent(nullptr);
  }
  // A bar id without a menu bar behind it just removes the old one.
  if (!made) return;
  bar_owner_[bar] = window;
  layout_of(*shown).setMenuBar(made);
  made->show();
}

int qt_menus::track_popup(menu_id popup, window_id owner, pixel_point at) {
  auto* shown = qobject_cast<QMenu*>(menu(popup));
  if (!shown) return 0;
  (void)owner;
  // Blocks until the popup closes, at a point in screen coordinates. A dismissed popup gives 0. A
  // popup that hangs under no menu bar has no owner, so its choice comes back through this result
  // and not as an event.
  QAction* chosen = shown->exec(QPoint(at.x, at.y));
  return chosen ? chosen->data().toInt() : 0;
}

void qt_menus::set_accelerators(window_id window, std::span<const accelerator> table) {
  accelerators_[window].assign(table.begin(), table.end());
}

void qt_menus::set_toolbar(window_id window, std::span<const int> commands, std::span<const std::string> pictures,
                           int icon_size, bool vertical) {
  QWidget* shown = widget_of_(window);
  if (!shown) return;
  // A window has one toolbar, so a new set of commands replaces it and an empty set just removes
  // it.
  delete shown->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (commands.empty()) return;
  auto* bar = new QToolBar(shown);
  bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  bar->setIconSize(QSize(icon_size, icon_size));
  for (std::size_t index = 0; index < commands.size(); ++index) {
    const int command = commands[index];
    // Command 0 stands for a separator.
    if (command == 0) {
      bar->addSeparator();
      continue;
    }
    // Without a picture name the command number serves as the name, so command 57 gets an icon
    // showing 5.
    const QString name = index < pictures.size() ? qtext(pictures[index]) : QString::number(command);
    QAction* action = bar->addAction(neutral_icon(icon_size, name), name);
    action->setData(command);
    QObject::connect(action, &QAction::triggered, [this, window, command] {
      send_({.kind = event_kind::command, .window = window, .id = command});
    });
  }
  // A vertical toolbar stands at the left, beside the window's area, from the menu bar down to the status bar.
  if (vertical)
    row_of(layout_of(*shown)).insertWidget(0, bar, 0, Qt::AlignLeft);
  else
    layout_of(*shown).insertWidget(0, bar);
}

void qt_menus::set_toolbar_button(window_id window, int command, menu_item_state state, bool highlighted) {
  QWidget* shown = widget_of_(window);
  auto* bar = shown ? shown->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!bar) return;
  for (QAction* action : bar->actions()) {
    // Separators carry no data and would read as command 0.
    if (action->isSeparator() || action->data().toInt() != command) continue;
    apply(*action, state);
    // A highlighted button stands out in the colour of a selection.
    if (QWidget* button = bar->widgetForAction(action)) {
      // The background role shows just when the button fills its own background, so both are set
      // together.
      button->setAutoFillBackground(highlighted);
      button->setBackgroundRole(highlighted ? QPalette::Highlight : QPalette::Button);
    }
  }
}

void qt_menus::set_status_parts(window_id window, std::span<const int> right_edges) {
  QStatusBar* bar = status_bar(window);
  if (!bar) return;
  for (QLabel* old : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    bar->removeWidget(old);
    delete old;
  }
  int left = 0;
  for (std::size_t index = 0; index < right_edges.size(); ++index) {
    auto* part = new QLabel(bar);
    part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const bool last = right_edges[index] < 0;
    // Edges are measured from the left of the bar, so widths are differences: 100, 250, -1 gives
    // parts of 100 and 150 and a last one that takes the remaining space.
    if (!last) part->setFixedWidth(std::max(1, right_edges[index] - left));
    bar->addWidget(part, last ? 1 : 0);
    left = right_edges[index];
  }
}

void qt_menus::set_status_text(window_id window, int part, std::string_view text) {
  QStatusBar* bar = status_bar(window);
  if (!bar) return;
  // Labels come back in the order they were made, which is left to right, so the part number is an
  // index; numbers outside the range are ignored.
  const auto parts = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  if (part >= 0 && part < parts.size()) parts[part]->setText(qtext(text));
}

std::pair<window_id, int> qt_menus::accelerated(QWidget* from, int key, std::uint8_t modifiers,
                                                const std::function<window_id(const QWidget*)>& id_of) const {
  // Walks from the given widget up through its parents, and the nearest window with a matching
  // entry wins. A table without a match does not stop the search. Modifiers must be equal, so
  // Control+Shift+S does not set off an entry for Control+S.
  for (QWidget* shown = from; shown; shown = shown->parentWidget()) {
    const auto found = accelerators_.find(id_of(shown));
    if (found == accelerators_.end()) continue;
    for (const accelerator& entry : found->second)
      if (entry.key == key && entry.modifiers == modifiers) return {found->first, entry.command};
  }
  return {window_id::none, 0};
}

// Looks in this one window's table and not in those of its parents; 0 means no match.
int qt_menus::accelerator_of(window_id window, int key, std::uint8_t modifiers) const {
  const auto found = accelerators_.find(window);
  if (found == accelerators_.end()) return 0;
  for (const accelerator& entry : found->second)
    if (entry.key == key && entry.modifiers == modifiers) return entry.command;
  return 0;
}

// Cuts the links from menus and accelerators to the window, so no menu command is sent to it
// afterwards. The menus themselves remain.
void qt_menus::forget_window(window_id window) {
  accelerators_.erase(window);
  for (auto entry = bar_owner_.begin(); entry != bar_owner_.end();)
    entry = entry->second == window ? bar_owner_.erase(entry) : std::next(entry);
}

menu_id qt_menus::add(QWidget* made) {
  const auto id = static_cast<menu_id>(++last_id_);
  menus_[id] = made;
  return id;
}

QWidget* qt_menus::menu(menu_id id) const {
  const auto found = menus_.find(id);
  return found == menus_.end() ? nullptr : found->second.data();
}

window_id qt_menus::owner_of(menu_id id) const {
  // Climbs to the topmost menu: from a submenu through its parent menu to the bar, whose window is
  // the answer. The parents must not form a ring, or this would not end.
  for (auto found = parent_of_.find(id); found != parent_of_.end(); found = parent_of_.find(id)) id = found->second;
  const auto bar = bar_owner_.find(id);
  return bar == bar_owner_.end() ? window_id::none : bar->second;
}

QAction* qt_menus::find(menu_id id, int command) const {
  QWidget* target = menu(id);
  if (!target) return nullptr;
  for (QAction* action : target->actions())
    if (!action->menu() && action->data().toInt() == command) return action;
  return nullptr;
}

void qt_menus::apply(QAction& action, menu_item_state state) {
  action.setEnabled(state.enabled);
  // Must come before setChecked(), which has no effect on an action that is not checkable. Once
  // checkable, an item stays so when unchecked.
  action.setCheckable(state.checked || action.isCheckable());
  action.setChecked(state.checked);
}

QVBoxLayout& qt_menus::layout_of(QWidget& shown) {
  if (auto* made = qobject_cast<QVBoxLayout*>(shown.layout())) return *made;
  auto* made = new QVBoxLayout(&shown);
  made->setContentsMargins(0, 0, 0, 0);
  made->setSpacing(0);
  // The stretch stands for the window's free area: it pushes a status bar added after it to the
  // bottom, while a horizontal toolbar goes in front of it.
  made->addStretch(1);
  return *made;
}

QHBoxLayout& qt_menus::row_of(QVBoxLayout& column) {
  // A row made by an earlier call is used again.
  for (int index = 0; index < column.count(); ++index)
    if (auto* row = qobject_cast<QHBoxLayout*>(column.itemAt(index)->layout())) return *row;
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int index = 0; index < column.count(); ++index) {
    QLayoutItem* item = column.itemAt(index);
    if (item->spacerItem() || qobject_cast<QMdiArea*>(item->widget())) {
      // The free area or MDI area moves into the row, and the row takes over its index in the
      // column, so toolbars above and the status bar below keep their places.
      row->addItem(column.takeAt(index));
      column.insertLayout(index, row, 1);
      return *row;
    }
  }
  // With neither a stretch nor an MDI area in the column, the row goes at the end.
  column.addLayout(row, 1);
  return *row;
}

QStatusBar* qt_menus::status_bar(window_id window) {
  QWidget* shown = widget_of_(window);
  if (!shown) return nullptr;
  if (auto* bar = shown->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) return bar;
  // Made when first needed, and added last so that it lies below the free area.
  auto* bar = new QStatusBar(shown);
  bar->setSizeGripEnabled(false);
  layout_of(*shown).addWidget(bar);
  return bar;
}

}  // namespace sombrelk::qt
