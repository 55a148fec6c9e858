#include "ui/qt/folder_tree_model.h"

#include <dirent.h>
#include <fcntl.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "platform/posix/files_posix.h"
#include "ui/qt/shown_path.h"

namespace sweep {

struct FolderTreeModel::Node {
  explicit Node(Text folderName) : name(std::move(folderName)) {}

  Text name;  // bytes; the whole path for a top entry ("/", the home folder)
  bool home = false;
  bool reached = false;  // a hidden folder that a path named, listed even while hidden
  Node* parent = nullptr;
  int row = 0;  // among the parent's children as the tree lists them
  bool listed = false;
  std::vector<std::unique_ptr<Node>> all;  // every folder in it, hidden ones too
  std::vector<Node*> children;              // those the tree lists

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
    if (platform::posix::IsFolderEntry(fd, entry->d_name, entry->d_type)) names.push_back(name);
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

// The home folder's icon: the desktop theme's, or a small house where there is no theme.
QIcon HomeIcon() {
  const QIcon themed = QIcon::fromTheme(QStringLiteral("user-home"));
  if (!themed.isNull()) return themed;
  QPixmap house(16, 16);
  house.fill(Qt::transparent);
  QPainter painter(&house);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(110, 50, 20), 1.0));
  painter.setBrush(QColor(205, 75, 40));
  painter.drawPolygon(QPolygonF({QPointF(0.5, 8), QPointF(8, 1), QPointF(15.5, 8)}));
  painter.setPen(QPen(QColor(110, 85, 50), 1.0));
  painter.setBrush(QColor(245, 230, 190));
  painter.drawRect(QRectF(2.5, 8, 11, 7));
  painter.setBrush(QColor(120, 80, 40));
  painter.drawRect(QRectF(6.5, 10.5, 3, 4.5));
  painter.end();
  return QIcon(house);
}

}  // namespace

FolderTreeModel::FolderTreeModel(QObject* parent) : FolderTreeModel(HomeFolder(), Text(1, '/'), parent) {}

FolderTreeModel::FolderTreeModel(const std::optional<Text>& home, const Text& root, QObject* parent)
    : QAbstractItemModel(parent) {
  // The user's own folders first, as the shell dialog has them on the Desktop; then the
  // whole file system.
  if (home) {
    home_ = HomeIcon();
    auto node = std::make_unique<Node>(*home);
    node->home = true;
    tops_.push_back(std::move(node));
  }
  tops_.push_back(std::make_unique<Node>(root));
  for (std::size_t i = 0; i < tops_.size(); ++i) tops_[i]->row = static_cast<int>(i);
}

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

QModelIndex FolderTreeModel::HomeIndex() const {
  return tops_.front()->home ? IndexOfNode(tops_.front().get()) : QModelIndex();
}

QModelIndex FolderTreeModel::RootIndex() const { return IndexOfNode(tops_.back().get()); }

bool FolderTreeModel::Listed(const Node& node) const {
  return hiddenShown_ || node.reached || node.name.empty() || node.name[0] != '.';
}

void FolderTreeModel::ListChildren(Node& node) {
  node.children.clear();
  for (const auto& child : node.all) {
    if (!Listed(*child)) continue;
    child->row = static_cast<int>(node.children.size());
    node.children.push_back(child.get());
  }
}

void FolderTreeModel::ShowHidden(bool shown) {
  if (shown == hiddenShown_) return;
  beginResetModel();
  hiddenShown_ = shown;
  std::vector<Node*> pending;
  for (const auto& top : tops_) pending.push_back(top.get());
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    ListChildren(*node);
    for (const auto& child : node->all) pending.push_back(child.get());
  }
  endResetModel();
}

QModelIndex FolderTreeModel::IndexOf(const Text& path) {
  if (path.empty() || path[0] != '/') return {};
  // A folder in the home folder is found there, any other from the root.
  Node* node = nullptr;
  std::size_t at = 0;
  for (const auto& top : tops_) {
    const Text& topPath = top->name;
    if (topPath == "/") {
      node = top.get();
      at = 1;
      break;
    }
    if (path.compare(0, topPath.size(), topPath) == 0 &&
        (path.size() == topPath.size() || path[topPath.size()] == '/')) {
      node = top.get();
      at = topPath.size() + 1;
      break;
    }
  }
  if (!node) return {};
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const Text name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    const QModelIndex here = IndexOfNode(node);
    if (canFetchMore(here)) fetchMore(here);
    const auto found = std::find_if(node->all.begin(), node->all.end(),
                                    [&name](const auto& child) { return child->name == name; });
    if (found == node->all.end()) return {};
    Node* child = found->get();
    if (!Listed(*child)) {
      // A hidden folder named by a path: listed from now on, in its place by name.
      const auto before = std::count_if(node->all.begin(), found, [this](const auto& c) { return Listed(*c); });
      beginInsertRows(here, static_cast<int>(before), static_cast<int>(before));
      child->reached = true;
      ListChildren(*node);
      endInsertRows();
    }
    node = child;
  }
  return IndexOfNode(node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid())
    return row < static_cast<int>(tops_.size()) ? IndexOfNode(tops_[static_cast<std::size_t>(row)].get())
                                                : QModelIndex();
  const Node* node = NodeOf(parent);
  if (row >= static_cast<int>(node->children.size())) return {};
  return IndexOfNode(node->children[static_cast<std::size_t>(row)]);
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  const Node* node = NodeOf(child);
  return node ? IndexOfNode(node->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  if (!parent.isValid()) return static_cast<int>(tops_.size());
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
  for (const Text& name : names) {
    auto child = std::make_unique<Node>(name);
    child->parent = node;
    node->all.push_back(std::move(child));
  }
  const auto listed = std::count_if(node->all.begin(), node->all.end(), [this](const auto& c) { return Listed(*c); });
  if (listed == 0) {
    // It has no folders to list after all: the view drops its expander.
    emit dataChanged(parent, parent);
    return;
  }
  beginInsertRows(parent, 0, static_cast<int>(listed) - 1);
  ListChildren(*node);
  endInsertRows();
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  const Node* node = NodeOf(index);
  if (!node) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    // The home folder by its own name; every name shown so that no two look alike.
    if (node->home) return ShownName(node->name.substr(node->name.rfind('/') + 1));
    return node->parent ? ShownName(node->name) : QString::fromUtf8(node->name.data(), static_cast<qsizetype>(node->name.size()));
  }
  if (role == Qt::ToolTipRole) return ShownPath(node->Path());
  if (role == Qt::DecorationRole)
    return node->home ? home_ : QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  return {};
}

}  // namespace sweep
