#pragma once

// The tree view of the framework's windows.

#include <QDropEvent>
#include <QKeyEvent>
#include <QTreeWidget>
#include <functional>
#include <unordered_map>

#include "ui/backend.hpp"
#include "ui/qt/detail/input.hpp"

namespace sombrelk::qt {

/// A tree view whose items the framework names by number. It reports the keys that the framework handles and a drop
/// of one item onto another, and leaves moving items to the program.
class framework_tree : public QTreeWidget {
 public:
  explicit framework_tree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAcceptDrops(true);
  }
  std::function<void(backend_event)> notify;

  tree_item add(QTreeWidgetItem* made) {
    const tree_item id = ++last_item_;
    made->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(id));
    items_[id] = made;
    return id;
  }
  QTreeWidgetItem* item(tree_item id) const {
    const auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
  }
  static tree_item id_of(const QTreeWidgetItem* item) {
    return item ? static_cast<tree_item>(item->data(0, Qt::UserRole).toLongLong()) : 0;
  }
  /// Forgets `gone` and its children, the children first, and reports each as it goes.
  void forget(QTreeWidgetItem* gone) {
    for (int child = gone->childCount() - 1; child >= 0; --child) forget(gone->child(child));
    const int held = static_cast<int>(items_.size());
    items_.erase(id_of(gone));
    tell(control_notification::item_deleted, id_of(gone), 0, held);
  }
  void tell(control_notification what, tree_item item, tree_item other = 0, int position = 0, QString text = {}) {
    if (!notify) return;
    backend_event event;
    event.position = position;
    event.notification = what;
    event.item = item;
    event.other_item = other;
    event.text = text.toStdString();
    notify(std::move(event));
  }
  int count() const { return static_cast<int>(items_.size()); }
  bool search_by_typing = true;
  void keyboardSearch(const QString& typed) override {
    if (search_by_typing) QTreeWidget::keyboardSearch(typed);
  }

 protected:
  void keyPressEvent(QKeyEvent* key) override {
    // A key that a label's editor leaves comes here too; it is the editor's.
    const int code = state() == QAbstractItemView::EditingState ? 0 : reported_key(*key);
    if (code != 0 && notify) {
      backend_event event;
      event.key = code;
      event.notification = control_notification::key_pressed;
      notify(std::move(event));
    }
    QTreeWidget::keyPressEvent(key);
    // Reported here, the key goes no further, to the window around the tree.
    if (code != 0) key->accept();
  }
  void dropEvent(QDropEvent* drop) override {
    const tree_item target = id_of(itemAt(drop->position().toPoint()));
    tell(control_notification::dropped, id_of(currentItem()), target);
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
  }

 private:
  static int reported_key(const QKeyEvent& key) {
    if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) return virtual_key::f1 + (key.key() - Qt::Key_F1);
    if (const auto found = navigation_keys.find(key.key()); found != navigation_keys.end()) return found->second;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return virtual_key::enter;
    if (key.key() == Qt::Key_Escape) return virtual_key::escape;
    return 0;
  }
  std::unordered_map<tree_item, QTreeWidgetItem*> items_;
  tree_item last_item_ = 0;
};

}  // namespace sombrelk::qt
