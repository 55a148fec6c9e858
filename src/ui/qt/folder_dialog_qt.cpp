#include "ui/qt/folder_dialog_qt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/qt/folder_tree_model.h"
#include "ui/qt/row_model.h"

namespace sweep {

namespace {

class DialogWindow : public platform::FolderDialogWindow {
 public:
  DialogWindow(QTreeView& tree, FolderTreeModel& folders, QLabel& status)
      : tree_(tree), folders_(folders), status_(status) {}

  void SetSelection(const Text& path) override {
    const QModelIndex index = folders_.IndexOf(path);
    if (!index.isValid()) return;
    tree_.setCurrentIndex(index);
    tree_.scrollTo(index);
  }
  void SetStatusText(const Text& text) override { status_.setText(ToQString(text)); }

 private:
  QTreeView& tree_;
  FolderTreeModel& folders_;
  QLabel& status_;
};

}  // namespace

Text QtFolderDialog::Browse(const platform::BrowseParameters& parameters) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("FolderDialog"));
  dialog.setWindowTitle(ToQString(parameters.title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* heading = new QLabel(ToQString(parameters.title), &dialog);
  heading->setTextFormat(Qt::PlainText);
  layout->addWidget(heading);
  auto* tree = new QTreeView(&dialog);
  FolderTreeModel folders;
  tree->setModel(&folders);
  tree->setHeaderHidden(true);
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The dialog starts at the top of the folder tree, with nothing chosen.
  tree->expand(folders.index(0, 0));
  layout->addWidget(tree);
  auto* status = new QLabel(&dialog);
  status->setObjectName(QStringLiteral("StatusText"));
  status->setTextFormat(Qt::PlainText);
  layout->addWidget(status);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(420, 440);

  DialogWindow window(*tree, folders, *status);
  if (parameters.callback) {
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
                     [&](const QModelIndex& current) {
                       const Text path = folders.PathOf(current);
                       parameters.callback(window, platform::BrowseMessage::SelectionChanged,
                                           current.isValid() ? &path : nullptr, parameters.data);
                     });
    parameters.callback(window, platform::BrowseMessage::Initialized, nullptr, parameters.data);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return folders.PathOf(tree->currentIndex());
}

}  // namespace sweep
