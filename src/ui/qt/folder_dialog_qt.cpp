#include "ui/qt/folder_dialog_qt.h"

#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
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

}  // namespace

Text QtFolderDialog::Browse(const platform::BrowseParameters& parameters) {
  QDialog dialog;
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
  auto* status = new QLabel(&dialog);
  status->setObjectName(QStringLiteral("StatusText"));
  status->setTextFormat(Qt::PlainText);
  layout->addWidget(status);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(420, 440);

  auto* completer = new PathCompleter(folders, &dialog);
  pathBox->setCompleter(completer);
  // The folder being typed in is listed before the completer looks into it.
  QObject::connect(pathBox, &QLineEdit::textEdited, &dialog, [&folders](const QString& text) {
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return;
    const std::optional<Text> above = PathFromShown(text.left(slash + 1));
    if (!above) return;
    const QModelIndex index = folders.IndexOf(*above);
    if (index.isValid() && folders.canFetchMore(index)) folders.fetchMore(index);
  });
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
    tree->setCurrentIndex(index);
    tree->scrollTo(index);
    dialog.accept();
  };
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
