// What the folder dialog's tests share: the real dialog, found once it is open, and a
// record of what it told the chooser's callback.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "app/program.h"
#include "chooser/chooser.h"
#include "ui/qt/folder_dialog_qt.h"
#include "ui/qt/folder_tree_model.h"
#include "ui/qt/main_view.h"
#include "window_fixture.h"

namespace sweep::testing {

// The open dialog, as the test sees it.
struct OpenDialog {
  QDialog& dialog;
  QTreeView& tree;
  FolderTreeModel& folders;

  // As a click on that folder in the tree does.
  bool Choose(const Text& path) {
    const QModelIndex index = folders.IndexOf(path);
    if (!index.isValid()) return false;
    tree.setCurrentIndex(index);
    return true;
  }
  QString Status() const { return dialog.findChild<QLabel*>(QStringLiteral("StatusText"))->text(); }
  void Press(QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
  }
};

// Runs `act` on the folder dialog once it is open.
inline void WhenTheDialogOpens(std::function<void(OpenDialog&)> act) {
  QTimer::singleShot(0, [act] {
    QDialog* dialog = nullptr;
    EXPECT_TRUE(WaitFor([&dialog] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == "FolderDialog")
          dialog = d;
      return dialog != nullptr;
    }));
    if (!dialog) return;
    auto* tree = dialog->findChild<QTreeView*>();
    auto* folders = tree ? qobject_cast<FolderTreeModel*>(tree->model()) : nullptr;
    ASSERT_TRUE(folders);
    OpenDialog open{*dialog, *tree, *folders};
    act(open);
  });
}

// The program with the real folder dialog and an opener that opens nothing, shown in its
// window.
struct WindowWithTheDialog {
  WindowWithTheDialog() { view.ShowCentred(); }

  // Clicks "选择目录" and runs `act` on the dialog once it is open; returns once the
  // dialog has closed.
  void ChooseFolder(std::function<void(OpenDialog&)> act) {
    WhenTheDialogOpens(std::move(act));
    QTest::mouseClick(view.Widget(Control::功能_选择目录), Qt::LeftButton);
  }

  Program program{std::make_unique<QtFolderDialog>(), [](const Text&) {}};
  MainView view{program.window(), program};
};

// What the folder dialog told its callback, which then does what the chooser's does.
struct Told {
  std::vector<platform::BrowseMessage> messages;
  std::vector<Text> paths;
};

inline int Record(platform::FolderDialogWindow& dialog, platform::BrowseMessage message,
           const Text* path, std::intptr_t data) {
  auto* told = reinterpret_cast<Told*>(data);
  told->messages.push_back(message);
  if (path) told->paths.push_back(*path);
  return BrowseCallback(dialog, message, path, 0);
}

inline Text Browse(Told& told) {
  QtFolderDialog dialog;
  return dialog.Browse({"请您选择需要清理的目录!", &Record, reinterpret_cast<std::intptr_t>(&told)});
}

}  // namespace sweep::testing
