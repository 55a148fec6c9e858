// The folders of the file system as a tree, for the folder dialog: the user's home folder
// at the top, then "/". Every folder keeps its name's own bytes: a name that is not UTF-8
// shows its bytes escaped (shown_path.h), and is still the one chosen, by its bytes; a
// look-alike name is another folder, shown otherwise. Folders are listed when they are
// first opened.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// moc cannot read the control names; it needs nothing from the core.
#ifndef Q_MOC_RUN
#include "text/text.h"
#endif

namespace sweep {

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit FolderTreeModel(QObject* parent = nullptr);
  // The home folder (if any) above the root folder given: "/" for the dialog, a small
  // tree of its own for a test that walks the whole model.
  FolderTreeModel(const std::optional<Text>& home, const Text& root, QObject* parent = nullptr);
  ~FolderTreeModel() override;

  // The folder's path, bytes as the file system has them ("/" for the top).
  Text PathOf(const QModelIndex& index) const;
  // The index of the folder at that path, listing the folders on the way; an invalid index
  // when the path names no folder of the tree.
  QModelIndex IndexOf(const Text& path);
  // The home folder's entry (invalid when there is none), and the entry of "/".
  QModelIndex HomeIndex() const;
  QModelIndex RootIndex() const;

  // Folders whose names begin with "." are left out of the tree (and so of the path box's
  // completion) until shown, as desktop folder choosers do. One reached by IndexOf, as
  // by a typed path, is listed all the same. Changing it resets the model.
  void ShowHidden(bool shown);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(Node* node) const;
  bool Listed(const Node& node) const;
  void ListChildren(Node& node);

  std::vector<std::unique_ptr<Node>> tops_;
  QIcon home_;
  bool hiddenShown_ = false;
};

}  // namespace sweep
