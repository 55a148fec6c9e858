#include "ui/qt/folder_tree_model.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QStyle>
#include <algorithm>

namespace sweep {

struct FolderTreeModel::Node {
  explicit Node(Text folderName) : name(std::move(folderName)) {}

  Text name;  // bytes; "/" for the top
  Node* parent = nullptr;
  int row = 0;
  bool listed = false;
  std::vector<std::unique_ptr<Node>> children;

  Text Path() const {
    if (!parent) return name;
    const Text above = parent->Path();
    return above == "/" ? above + name : above + "/" + name;
  }
};

namespace {

// The names of the folders in a folder (links to folders included), each by its bytes.
std::vector<Text> FolderNames(const Text& path) {
  std::vector<Text> names;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* listing = fdopendir(fd);
  if (!listing) {
    close(fd);
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    const Text name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    const bool folder = entry->d_type == DT_DIR ||
                        ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                         fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode));
    if (folder) names.push_back(name);
  }
  closedir(listing);
  // As people read them; equal-looking names keep an order by their bytes.
  std::sort(names.begin(), names.end(), [](const Text& a, const Text& b) {
    const int shown = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
                          .localeAwareCompare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
    return shown != 0 ? shown < 0 : a < b;
  });
  return names;
}

}  // namespace

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), top_(std::make_unique<Node>(Text(1, '/'))) {}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::IndexOfNode(Node* node) const {
  return node ? createIndex(node->row, 0, node) : QModelIndex();
}

Text FolderTreeModel::PathOf(const QModelIndex& index) const {
  const Node* node = NodeOf(index);
  return node ? node->Path() : Text();
}

QModelIndex FolderTreeModel::IndexOf(const Text& path) {
  if (path.empty() || path[0] != '/') return {};
  Node* node = top_.get();
  std::size_t at = 1;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const Text name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    const QModelIndex here = IndexOfNode(node);
    if (canFetchMore(here)) fetchMore(here);
    const auto found = std::find_if(node->children.begin(), node->children.end(),
                                    [&name](const auto& child) { return child->name == name; });
    if (found == node->children.end()) return {};
    node = found->get();
  }
  return IndexOfNode(node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return row == 0 ? IndexOfNode(top_.get()) : QModelIndex();
  const Node* node = NodeOf(parent);
  if (row >= static_cast<int>(node->children.size())) return {};
  return IndexOfNode(node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  const Node* node = NodeOf(child);
  return node ? IndexOfNode(node->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  if (!parent.isValid()) return 1;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return true;
  const Node* node = NodeOf(parent);
  return !node->listed || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  return node && !node->listed;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
  Node* node = NodeOf(parent);
  if (!node || node->listed) return;
  node->listed = true;
  const std::vector<Text> names = FolderNames(node->Path());
  if (names.empty()) {
    // It has no folders after all: the view drops its expander.
    emit dataChanged(parent, parent);
    return;
  }
  beginInsertRows(parent, 0, static_cast<int>(names.size()) - 1);
  for (const Text& name : names) {
    auto child = std::make_unique<Node>(name);
    child->parent = node;
    child->row = static_cast<int>(node->children.size());
    node->children.push_back(std::move(child));
  }
  endInsertRows();
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  const Node* node = NodeOf(index);
  if (!node) return {};
  if (role == Qt::DisplayRole)
    return QString::fromUtf8(node->name.data(), static_cast<qsizetype>(node->name.size()));
  if (role == Qt::DecorationRole) return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  return {};
}

}  // namespace sweep
