// The Linux program's folder dialog, driven as a person would: its title, its start at
// the top, the status line, the chosen folder, cancel, and folders whose names are not
// UTF-8, chosen by their own bytes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/temp_folder.h"
#include "chooser/chooser.h"
#include "ui/qt/folder_dialog_qt.h"
#include "ui/qt/folder_tree_model.h"
#include "folder_dialog_fixture.h"
#include "window_fixture.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

TEST(QtFolderDialog, StartsAtTheTopAndGivesTheChosenFolder) {
  TempFolder folder;
  folder.MakeFolder("pick");
  const Text pick = (folder.path() / "pick").string();
  Told told;
  QString title, status;
  QModelIndex start;
  bool topOpen = false, chosen = false;
  WhenTheDialogOpens([&](OpenDialog& open) {
    title = open.dialog.windowTitle();
    start = open.tree.currentIndex();
    const QModelIndex top = open.folders.RootIndex();
    topOpen = open.folders.PathOf(top) == "/" && !top.parent().isValid();
    chosen = open.Choose(pick);
    status = open.Status();
    open.Press(QDialogButtonBox::Ok);
  });
  EXPECT_EQ(Browse(told), pick);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(title, QString::fromUtf8("请您选择需要清理的目录!"));
  EXPECT_FALSE(start.isValid()) << "nothing is chosen at first";
  EXPECT_TRUE(topOpen) << "the top of the folder tree is at the top of the dialog";
  ASSERT_FALSE(told.messages.empty());
  EXPECT_EQ(told.messages.front(), platform::BrowseMessage::Initialized);
  EXPECT_NE(std::find(told.paths.begin(), told.paths.end(), pick), told.paths.end());
  EXPECT_EQ(status, QString::fromStdString(pick)) << "the selection shows in the dialog's status line";
}

// The folder tree keeps Qt's rules for item models while it is opened and walked: folders
// listed on first opening, a folder that turns out to have none, names that are not UTF-8.
TEST(FolderTreeModel, KeepsTheItemModelRulesWhileOpenedAndWalked) {
  TempFolder top;
  top.MakeFolder("home");
  top.MakeFolder(fs::path("home") / "docs");
  top.MakeFolder("root");
  TempFolder folder(top.path() / "root");
  for (const std::string name : {"a", "b\xFF", "c"}) folder.MakeFolder(name);
  folder.MakeFolder(fs::path("a") / "inner");
  folder.MakeFile("a-file", 1);
  // The tester opens every folder it meets: the tree is a small one of its own.
  FolderTreeModel folders((top.path() / "home").string(), (top.path() / "root").string());
  QAbstractItemModelTester tester(&folders, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QTreeView tree;
  tree.setModel(&folders);
  tree.expand(folders.index(0, 0));
  tree.expand(folders.index(1, 0));
  const QModelIndex here = folders.IndexOf(folder.path().string());
  ASSERT_TRUE(here.isValid());
  tree.expand(here);
  folders.fetchMore(here);
  ASSERT_EQ(folders.rowCount(here), 3) << "the folders, not the file";
  for (int r = 0; r < folders.rowCount(here); ++r) {
    const QModelIndex child = folders.index(r, 0, here);
    EXPECT_EQ(folders.parent(child), here);
    tree.expand(child);  // "a" lists "inner"; the others turn out to have no folders
    if (folders.canFetchMore(child)) folders.fetchMore(child);
  }
  const QModelIndex inner = folders.IndexOf((folder.path() / "a" / "inner").string());
  ASSERT_TRUE(inner.isValid());
  EXPECT_EQ(folders.PathOf(inner), (folder.path() / "a" / "inner").string());
  EXPECT_FALSE(folders.hasChildren(folders.index(2, 0, here))) << "c has no folders";
}

TEST(QtFolderDialog, CancelGivesNoFolder) {
  TempFolder folder;
  Told told;
  WhenTheDialogOpens([&](OpenDialog& open) {
    open.Choose(folder.path().string());
    open.Press(QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(Browse(told), "");
}

// Two folders that look alike: one name holds a byte that is not UTF-8, the other the
// replacement character in its place. Both are listed, each shown by its own text, and
// each is chosen by its own bytes.
TEST(QtFolderDialog, FoldersWhoseNamesAreNotUtf8AreListedAndChosenByTheirBytes) {
  TempFolder folder;
  const std::string invalid = "bad\xFF", lookAlike = "bad\xEF\xBF\xBD";
  folder.MakeFolder(invalid);
  folder.MakeFolder(lookAlike);
  for (const std::string& name : {invalid, lookAlike}) {
    SCOPED_TRACE(name);
    const Text path = (folder.path() / name).string();
    std::vector<QString> shown;
    Told told;
    WhenTheDialogOpens([&](OpenDialog& open) {
      const QModelIndex parent = open.folders.IndexOf(folder.path().string());
      open.folders.fetchMore(parent);
      for (int r = 0; r < open.folders.rowCount(parent); ++r)
        shown.push_back(open.folders.index(r, 0, parent).data().toString());
      open.Choose(path);
      open.Press(QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Browse(told), path);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<QString>{QString::fromUtf8("bad\\xFF (名称不是有效的文字)"),
                                           QString::fromUtf8("bad\xEF\xBF\xBD")}));
  }
}

// The whole way: the folder is chosen in the dialog by the button, its bytes reach the
// folder box, and Start cleans that folder and not its look-alike.
TEST(QtFolderDialog, AFolderThatIsNotUtf8IsCleanedAndItsLookAlikeIsNot) {
  TempFolder folder;
  const std::string invalid = "bad\xFF", lookAlike = "bad\xEF\xBF\xBD";
  for (const std::string& name : {invalid, lookAlike}) {
    folder.MakeFolder(name);
    folder.MakeFile(fs::path(name) / "junk.tmp", 10);
  }
  const Text chosen = (folder.path() / invalid).string();
  WindowWithTheDialog window;
  window.ChooseFolder([&](OpenDialog& open) {
    open.Choose(chosen);
    open.Press(QDialogButtonBox::Ok);
  });
  EXPECT_EQ(window.program.window().ReadText(输入_清理目录), chosen + "/");
  QTest::mouseClick(window.view.Widget(结果_开始清理), Qt::LeftButton);
  window.program.startCommand().Wait();
  EXPECT_FALSE(folder.Exists(fs::path(invalid) / "junk.tmp"));
  EXPECT_TRUE(folder.Exists(fs::path(lookAlike) / "junk.tmp"));
  EXPECT_EQ(window.program.window().ReadText(结果_已经删除), "1");
}

}  // namespace
}  // namespace sweep
