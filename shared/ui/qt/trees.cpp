// Tree views.

#include "ui/qt/detail/qt_core.hpp"

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/qt_core.hpp"
#include "ui/qt/detail/tree_widget.hpp"

namespace sombrelk::qt {

tree_item qt_core::insert_tree_item(window_id id, tree_item parent, tree_item after, std::string_view text) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  if (!tree) return 0;
  const QSignalBlocker quiet(tree);
  QTreeWidgetItem* above = parent != 0 ? tree->item(parent) : nullptr;
  if (parent != 0 && !above) return 0;
  auto* made = new QTreeWidgetItem(QStringList(qtext(text)));
  made->setFlags(made->flags() | Qt::ItemIsEditable);
  const auto count = [&] { return above ? above->childCount() : tree->topLevelItemCount(); };
  const auto index_of = [&](QTreeWidgetItem* sibling) {
    return above ? above->indexOfChild(sibling) : tree->indexOfTopLevelItem(sibling);
  };
  int place = count();
  if (after == -1) place = 0;
  if (QTreeWidgetItem* sibling = after > 0 ? tree->item(after) : nullptr; sibling && index_of(sibling) >= 0)
    place = index_of(sibling) + 1;
  if (above)
    above->insertChild(place, made);
  else
    tree->insertTopLevelItem(place, made);
  return tree->add(made);
}

bool qt_core::remove_tree_item(window_id id, tree_item item) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  QTreeWidgetItem* gone = tree ? tree->item(item) : nullptr;
  if (!gone) return false;
  {
    const QSignalBlocker quiet(tree);
    tree->forget(gone);
  }
  const QSignalBlocker quiet(tree);
  delete gone;
  return true;
}

bool qt_core::clear_tree(window_id id) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  if (!tree) return false;
  for (int top = tree->topLevelItemCount() - 1; top >= 0; --top) tree->forget(tree->topLevelItem(top));
  const QSignalBlocker quiet(tree);
  tree->clear();
  return true;
}

void qt_core::set_tree_item(window_id id, tree_item item, std::string_view text, bool bold) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
  if (!shown) return;
  const QSignalBlocker quiet(tree);
  shown->setText(0, qtext(text));
  QFont font = shown->font(0);
  font.setBold(bold);
  shown->setFont(0, font);
}

std::string qt_core::tree_item_text(window_id id, tree_item item) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
  return shown ? utf8(shown->text(0)) : std::string();
}

bool qt_core::expand_tree_item(window_id id, tree_item item, bool expand) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
  if (!shown) return false;
  const QSignalBlocker quiet(tree);
  const bool changed = shown->isExpanded() != expand;
  shown->setExpanded(expand);
  return changed;
}

bool qt_core::select_tree_item(window_id id, tree_item item) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
  if (!tree || (item != 0 && !shown)) return false;
  const QSignalBlocker quiet(tree);
  tree->setCurrentItem(shown);
  return true;
}

tree_item qt_core::selected_tree_item(window_id id) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  return tree ? framework_tree::id_of(tree->currentItem()) : 0;
}

bool qt_core::show_tree_item(window_id id, tree_item item) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  QTreeWidgetItem* shown = tree ? tree->item(item) : nullptr;
  if (!shown) return false;
  tree->scrollToItem(shown);
  return true;
}

int qt_core::tree_item_count(window_id id) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  return tree ? tree->count() : 0;
}

void qt_core::set_tree_habits(window_id id, bool expand_on_double_click, bool search_by_typing) {
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  if (!tree) return;
  tree->setExpandsOnDoubleClick(expand_on_double_click);
  tree->search_by_typing = search_by_typing;
}

std::vector<tree_item> qt_core::tree_children(window_id id, tree_item parent) {
  std::vector<tree_item> children;
  auto* tree = dynamic_cast<framework_tree*>(widget(id));
  if (!tree) return children;
  QTreeWidgetItem* above = parent != 0 ? tree->item(parent) : tree->invisibleRootItem();
  if (!above) return children;
  for (int child = 0; child < above->childCount(); ++child)
    children.push_back(framework_tree::id_of(above->child(child)));
  return children;
}

}  // namespace sombrelk::qt
