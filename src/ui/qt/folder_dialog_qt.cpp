#include "ui/qt/folder_dialog_qt.h"

#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "ui/qt/folder_tree_model.h"
#include "ui/qt/language.h"
#include "ui/qt/row_model.h"
#include "ui/qt/shown_path.h"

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
  void SetStatusText(const Text& text) override { status_.setText(ShownPath(text)); }

 private:
  QTreeView& tree_;
  FolderTreeModel& folders_;
  QLabel& status_;
};

// Completes the path box's text name by name through the folder tree, so that what it
// offers are the folders the tree lists, shown as the tree shows them.
class PathCompleter : public QCompleter {
 public:
  PathCompleter(FolderTreeModel& folders, QObject* parent) : QCompleter(parent), folders_(folders) {
    setModel(&folders);
    setCaseSensitivity(Qt::CaseSensitive);
    setCompletionMode(QCompleter::PopupCompletion);
  }

  QStringList splitPath(const QString& path) const override {
    QStringList names = path.split(QLatin1Char('/'));
    if (path.startsWith(QLatin1String("~/")) && folders_.HomeIndex().isValid()) {
      names.front() = folders_.HomeIndex().data().toString();
    } else if (path.startsWith(QLatin1Char('/'))) {
      names.front() = QStringLiteral("/");
    }
    return names;
  }

  QString pathFromIndex(const QModelIndex& index) const override {
    return ShownPath(folders_.PathOf(index));
  }

 private:
  FolderTreeModel& folders_;
};

// Enter in the path box chooses the folder it names; the dialog's default button must
// not take the key as well. onEnter says whether it took the key.
class EnterFilter : public QObject {
 public:
  EnterFilter(std::function<bool()> onEnter, QObject* parent)
      : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && onEnter_()) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool()> onEnter_;
};

// The window the dialog belongs to: the active one, or else the program's main window.
// Tied to it, the dialog stays above it and the compositor treats it as its child.
QWidget* OwnerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == QLatin1String("MainWindow")) return w;
  return nullptr;
}

}  // namespace

Text QtFolderDialog::Browse(const platform::BrowseParameters& parameters) {
  // No maximize button: the dialog has nothing to gain from the whole screen.
  QDialog dialog(OwnerWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setObjectName(QStringLiteral("FolderDialog"));
  dialog.setWindowTitle(TrText(parameters.title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* heading = new QLabel(TrText(parameters.title), &dialog);
  heading->setTextFormat(Qt::PlainText);
  layout->addWidget(heading);

  // The path box: a folder's path typed or pasted, chosen with Enter.
  auto* pathRow = new QHBoxLayout;
  auto* pathLabel = new QLabel(Tr("位置:"), &dialog);
  auto* pathBox = new QLineEdit(&dialog);
  pathBox->setObjectName(QStringLiteral("PathBox"));
  pathLabel->setBuddy(pathBox);
  pathRow->addWidget(pathLabel);
  pathRow->addWidget(pathBox);
  layout->addLayout(pathRow);
  auto* message = new QLabel(&dialog);
  message->setObjectName(QStringLiteral("PathMessage"));
  message->setTextFormat(Qt::PlainText);
  QPalette red = message->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  message->setPalette(red);
  message->hide();
  layout->addWidget(message);

  auto* tree = new QTreeView(&dialog);
  FolderTreeModel folders;
  tree->setModel(&folders);
  tree->setHeaderHidden(true);
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setAllColumnsShowFocus(true);
  // The dialog starts with the user's own folders open, as the shell dialog starts at the
  // Desktop, and with nothing chosen.
  tree->expand(folders.HomeIndex().isValid() ? folders.HomeIndex() : folders.RootIndex());
  layout->addWidget(tree);
  auto* showHidden = new QCheckBox(Tr("显示隐藏的目录 (Ctrl+H)"), &dialog);
  showHidden->setObjectName(QStringLiteral("ShowHidden"));
  layout->addWidget(showHidden);
  auto* status = new QLabel(&dialog);
  status->setObjectName(QStringLiteral("StatusText"));
  status->setTextFormat(Qt::PlainText);
  layout->addWidget(status);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(420, 440);

  auto* completer = new PathCompleter(folders, &dialog);
  pathBox->setCompleter(completer);
  // The path box shows what OK chooses: a folder picked in the tree is written there, and
  // a typed path that names a folder is picked in the tree; while the box itself moves the
  // tree (typing), the tree leaves the box alone, so what is being typed stays as typed.
  bool typing = false;
  QObject::connect(pathBox, &QLineEdit::textEdited, &dialog, [&](const QString& text) {
    message->hide();
    // An empty box leaves the choice to the tree.
    if (text.trimmed().isEmpty()) return;
    // The folder being typed in is listed before the completer looks into it.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
      if (const std::optional<Text> above = PathFromShown(text.left(slash + 1))) {
        const QModelIndex index = folders.IndexOf(*above);
        if (index.isValid() && folders.canFetchMore(index)) folders.fetchMore(index);
      }
    const std::optional<Text> path = PathFromShown(text);
    const QModelIndex named = path ? folders.IndexOf(*path) : QModelIndex();
    // A text that names no folder (yet) leaves nothing picked, rather than the folder an
    // earlier text named.
    typing = true;
    if (named.isValid()) {
      tree->setCurrentIndex(named);
      tree->scrollTo(named);
    } else {
      tree->selectionModel()->clear();
    }
    typing = false;
  });
  QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
                   [&](const QModelIndex& current) {
                     // The current folder is always the selected one, so that the folder
                     // Enter or OK takes is the one shown (the tree makes one current
                     // without selecting it when Tab brings the focus in).
                     if (current.isValid() && !tree->selectionModel()->isSelected(current))
                       tree->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
                     if (typing || !current.isValid()) return;
                     pathBox->setText(ShownPath(folders.PathOf(current)));
                     message->hide();
                   });
  const auto showHiddenFolders = [&](bool shown) {
    const Text current = folders.PathOf(tree->currentIndex());
    folders.ShowHidden(shown);
    tree->expand(folders.HomeIndex().isValid() ? folders.HomeIndex() : folders.RootIndex());
    if (current.empty()) return;
    const QModelIndex again = folders.IndexOf(current);
    typing = true;
    tree->setCurrentIndex(again);
    tree->scrollTo(again);
    typing = false;
  };
  QObject::connect(showHidden, &QCheckBox::toggled, &dialog, showHiddenFolders);
  auto* toggleHidden = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), &dialog);
  QObject::connect(toggleHidden, &QShortcut::activated, showHidden, &QCheckBox::toggle);
  const auto chooseTyped = [&] {
    const QString typed = pathBox->text();
    const std::optional<Text> path = PathFromShown(typed);
    const QModelIndex index = path ? folders.IndexOf(*path) : QModelIndex();
    if (!index.isValid()) {
      message->setText(Tr("没有这个目录: %1").arg(typed));
      message->show();
      return;
    }
    message->hide();
    typing = true;
    tree->setCurrentIndex(index);
    tree->scrollTo(index);
    typing = false;
    dialog.accept();
  };
  // OK chooses what the path box says, as Enter there does; with the box empty, the
  // folder picked in the tree.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (pathBox->text().trimmed().isEmpty()) dialog.accept();
    else chooseTyped();
  });
  pathBox->installEventFilter(new EnterFilter(
      [&] {
        chooseTyped();
        return true;
      },
      &dialog));
  // Enter on an offered folder takes it; Enter while the offers show and none is picked
  // takes the text as typed.
  QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), &dialog,
                   [&](const QString& offered) {
                     pathBox->setText(offered);
                     chooseTyped();
                   });
  completer->popup()->installEventFilter(new EnterFilter(
      [&] {
        if (completer->popup()->currentIndex().isValid()) return false;
        completer->popup()->hide();
        chooseTyped();
        return true;
      },
      &dialog));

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
  // The path box has the keyboard first: a path can be typed or pasted at once.
  pathBox->setFocus();
  if (dialog.exec() != QDialog::Accepted) return {};
  return folders.PathOf(tree->currentIndex());
}

}  // namespace sweep
