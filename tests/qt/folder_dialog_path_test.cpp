// The folder dialog as a Linux user drives it: the home folder above "/", a path typed or
// pasted into the path box, type-ahead and the arrow keys in the tree, and folders whose
// names are not UTF-8 shown apart from their look-alikes, in the tree, in the status line
// and in the window's folder box.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "folder_dialog_fixture.h"
#include "ui/qt/main_view.h"
#include "ui/qt/shown_path.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

// HOME set to a folder of the test's for as long as it lives.
class HomeAt {
 public:
  explicit HomeAt(const fs::path& home) : before_(qgetenv("HOME")) {
    qputenv("HOME", QByteArray::fromStdString(home.string()));
  }
  ~HomeAt() { qputenv("HOME", before_); }

 private:
  QByteArray before_;
};

QLineEdit& PathBox(OpenDialog& open) {
  return *open.dialog.findChild<QLineEdit*>(QStringLiteral("PathBox"));
}
QLabel& PathMessage(OpenDialog& open) {
  return *open.dialog.findChild<QLabel*>(QStringLiteral("PathMessage"));
}

// Types the text into the path box key by key (a character beyond ASCII as an input
// method gives it), and presses Enter.
void TypeAndEnter(OpenDialog& open, const QString& text) {
  QLineEdit* box = &PathBox(open);
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(box, c.toLatin1());
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(box, &press);
    }
  }
  QTest::keyClick(box, Qt::Key_Return);
}

// The text the tree shows for each folder in the folder, in the tree's order.
std::vector<QString> ShownIn(OpenDialog& open, const fs::path& folder) {
  const QModelIndex parent = open.folders.IndexOf(folder.string());
  if (open.folders.canFetchMore(parent)) open.folders.fetchMore(parent);
  std::vector<QString> shown;
  for (int r = 0; r < open.folders.rowCount(parent); ++r)
    shown.push_back(open.folders.index(r, 0, parent).data().toString());
  return shown;
}

TEST(QtFolderDialogPath, TheHomeFolderIsAboveTheRootOpenAndChosenFromThere) {
  TempFolder home;
  home.MakeFolder("Downloads");
  home.MakeFolder("Music");
  HomeAt at(home.path());
  Told told;
  QString homeText, rootText, status;
  bool homeIcon = false, homeOpen = false, rootClosed = false;
  QModelIndex start;
  std::vector<QString> homeFolders;
  WhenTheDialogOpens([&](OpenDialog& open) {
    start = open.tree.currentIndex();
    ASSERT_EQ(open.folders.rowCount(), 2);
    const QModelIndex homeEntry = open.folders.index(0, 0), rootEntry = open.folders.index(1, 0);
    homeText = homeEntry.data().toString();
    rootText = rootEntry.data().toString();
    homeIcon = !homeEntry.data(Qt::DecorationRole).value<QIcon>().isNull();
    homeOpen = open.tree.isExpanded(homeEntry);
    rootClosed = !open.tree.isExpanded(rootEntry);
    EXPECT_EQ(open.folders.PathOf(homeEntry), home.path().string());
    for (int r = 0; r < open.folders.rowCount(homeEntry); ++r)
      homeFolders.push_back(open.folders.index(r, 0, homeEntry).data().toString());
    // As a click on the folder under the home entry.
    const QModelIndex downloads = open.folders.index(0, 0, homeEntry);
    open.tree.setCurrentIndex(downloads);
    status = open.Status();
    open.Press(QDialogButtonBox::Ok);
  });
  EXPECT_EQ(Browse(told), (home.path() / "Downloads").string());
  EXPECT_FALSE(start.isValid()) << "nothing is chosen at first";
  EXPECT_EQ(homeText, QString::fromStdString(home.path().filename().string()));
  EXPECT_EQ(rootText, QStringLiteral("/"));
  EXPECT_TRUE(homeIcon);
  EXPECT_TRUE(homeOpen);
  EXPECT_TRUE(rootClosed);
  EXPECT_EQ(homeFolders, (std::vector<QString>{QStringLiteral("Downloads"), QStringLiteral("Music")}));
  EXPECT_EQ(status, QString::fromStdString((home.path() / "Downloads").string()));
}

// Typed or pasted, with or without a trailing "/", from "~" or with "." and "..": Enter
// chooses the folder the path names, and the dialog gives it back by its bytes.
TEST(QtFolderDialogPath, APathTypedOrPastedAndEnterChoosesItsFolder) {
  TempFolder home;
  home.MakeFolder("Downloads");
  home.MakeFolder("Downloads/old");
  HomeAt at(home.path());
  const std::string downloads = (home.path() / "Downloads").string();
  struct Case {
    QString text;
    bool paste;
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {QString::fromStdString(downloads), false, downloads},
      {QString::fromStdString(downloads + "/"), true, downloads},
      {QStringLiteral("~/Downloads/old"), false, downloads + "/old"},
      {QString::fromStdString(downloads + "/old/../."), true, downloads},
      {QStringLiteral("/"), false, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Told told;
    bool pressedOnce = false;
    WhenTheDialogOpens([&](OpenDialog& open) {
      if (c.paste) {
        QGuiApplication::clipboard()->setText(c.text);
        QTest::keySequence(&PathBox(open), QKeySequence::Paste);
        QTest::keyClick(&PathBox(open), Qt::Key_Return);
      } else {
        TypeAndEnter(open, c.text);
      }
      pressedOnce = true;
      // Enter alone closes the dialog; the test only makes sure a failed case ends.
      if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Browse(told), c.chosen);
    EXPECT_TRUE(pressedOnce);
    EXPECT_NE(std::find(told.paths.begin(), told.paths.end(), c.chosen), told.paths.end())
        << "the choice shows in the tree and the status line";
  }
}

// A path that names no folder (nothing there, a file, a relative path) is said so in the
// dialog, and chooses nothing: the dialog stays open with the tree as it was.
TEST(QtFolderDialogPath, APathThatNamesNoFolderIsSaidSoAndChoosesNothing) {
  TempFolder folder;
  folder.MakeFile("file.txt", 1);
  for (const QString& text : {QString::fromStdString((folder.path() / "missing").string()),
                              QString::fromStdString((folder.path() / "file.txt").string()),
                              QStringLiteral("relative/path")}) {
    SCOPED_TRACE(text.toStdString());
    Told told;
    bool stillOpen = false;
    QString message;
    QModelIndex current;
    WhenTheDialogOpens([&](OpenDialog& open) {
      TypeAndEnter(open, text);
      stillOpen = open.dialog.isVisible();
      message = PathMessage(open).isVisible() ? PathMessage(open).text() : QString();
      current = open.tree.currentIndex();
      open.Press(QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Browse(told), "");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(message, QString::fromUtf8("没有这个目录: ") + text);
    EXPECT_FALSE(current.isValid());
  }
}

// Three folders that would look alike if shown as decoded text: a name with a byte that
// is not UTF-8, its look-alike with U+FFFD, and a name that is the escaped form spelt
// out in ASCII. Each shows by a text of its own in the tree and in the status line; each
// is reached by typing what the dialog shows for it, and the main window's folder box
// shows the chosen one as the dialog does, while the program keeps its bytes.
TEST(QtFolderDialogPath, LookAlikeFoldersShowApartAndTypingTheShownFormChoosesTheRightOne) {
  TempFolder folder;
  const std::string invalid = "pick\xFF", lookAlike = "pick\xEF\xBF\xBD", spelt = "pick\\xFF";
  for (const std::string& name : {invalid, lookAlike}) folder.MakeFolder(name);
  const QString dir = QString::fromStdString(folder.path().string()) + "/";
  struct Case {
    std::string name;
    QString shown;   // in the tree
    QString typed;   // what the user types after the folder's path
  };
  const std::vector<Case> cases = {
      {invalid, QString::fromUtf8("pick\\xFF (名称不是有效的文字)"), QStringLiteral("pick\\xFF")},
      {invalid, QString::fromUtf8("pick\\xFF (名称不是有效的文字)"), QString::fromUtf8("pick\\xFF (名称不是有效的文字)")},
      {lookAlike, QString::fromUtf8("pick\xEF\xBF\xBD"), QString::fromUtf8("pick\xEF\xBF\xBD")},
  };
  std::vector<QString> statuses;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Told told;
    QString status;
    WhenTheDialogOpens([&](OpenDialog& open) {
      PathBox(open).setText(dir);  // the folder's path, as completed
      TypeAndEnter(open, c.typed);
      status = open.Status();
      if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Browse(told), (folder.path() / c.name).string());
    EXPECT_EQ(status, dir + c.shown);
    statuses.push_back(status);
  }
  EXPECT_NE(statuses[0], statuses[2]) << "the status line tells the look-alikes apart";

  // With a folder whose name is the escaped form spelt out in ASCII beside them, the
  // three show by three texts.
  folder.MakeFolder(spelt);
  std::vector<QString> shownInTree;
  {
    Told told;
    WhenTheDialogOpens([&](OpenDialog& open) {
      shownInTree = ShownIn(open, folder.path());
      open.Press(QDialogButtonBox::Cancel);
    });
    Browse(told);
  }
  std::sort(shownInTree.begin(), shownInTree.end());
  EXPECT_EQ(shownInTree, (std::vector<QString>{QStringLiteral("pick\\xFF"),
                                               QString::fromUtf8("pick\\xFF (名称不是有效的文字)"),
                                               QString::fromUtf8("pick\xEF\xBF\xBD")}));

  // The spelt-out name is a valid name: typed, it is itself, not the byte it spells.
  {
    Told told;
    WhenTheDialogOpens([&](OpenDialog& open) {
      PathBox(open).setText(dir);
      TypeAndEnter(open, QStringLiteral("pick\\xFF"));
      if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
    });
    const Text chosen = Browse(told);
    // Typed as shown, a name is the one shown so: the ASCII folder exists, so it wins.
    EXPECT_EQ(chosen, (folder.path() / spelt).string());
  }

  // The window's folder box shows the chosen folder as the dialog does; the model keeps
  // its bytes, and Start would clean that folder.
  Program program(std::make_unique<QtFolderDialog>(), [](const Text&) {});
  MainView view(program.window(), program);
  view.ShowCentred();
  WhenTheDialogOpens([&](OpenDialog& open) {
    PathBox(open).setText(dir + QString::fromUtf8("pick\\xFF (名称不是有效的文字)"));
    QTest::keyClick(&PathBox(open), Qt::Key_Return);
    if (open.dialog.isVisible()) {
      ADD_FAILURE() << PathMessage(open).text().toStdString();
      open.Press(QDialogButtonBox::Cancel);
    }
  });
  QTest::mouseClick(view.Widget(功能_选择目录), Qt::LeftButton);
  view.Refresh();
  EXPECT_EQ(program.window().ReadText(输入_清理目录), (folder.path() / invalid).string() + "/");
  EXPECT_EQ(qobject_cast<QLineEdit*>(view.Widget(输入_清理目录))->text(),
            dir + QString::fromUtf8("pick\\xFF (名称不是有效的文字)/"));
}

// Keys in the tree, as in any tree view: letters go to the folder whose name starts so,
// Down to the next folder, Right opens a folder.
TEST(QtFolderDialogPath, TypeAheadAndArrowKeysMoveInTheTree) {
  TempFolder home;
  for (const char* name : {"alpha", "beta", "bravo", "charlie"}) home.MakeFolder(name);
  home.MakeFolder("bravo/inner");
  HomeAt at(home.path());
  Told told;
  std::vector<Text> seen;
  bool opened = false;
  WhenTheDialogOpens([&](OpenDialog& open) {
    open.tree.setFocus();
    const auto current = [&] { return open.folders.PathOf(open.tree.currentIndex()); };
    QTest::keyClicks(&open.tree, "be");
    seen.push_back(current());
    QTest::keyClick(&open.tree, Qt::Key_Down);
    seen.push_back(current());
    QTest::keyClick(&open.tree, Qt::Key_Right);
    opened = open.tree.isExpanded(open.tree.currentIndex());
    QTest::keyClick(&open.tree, Qt::Key_Down);
    seen.push_back(current());
    open.Press(QDialogButtonBox::Ok);
  });
  EXPECT_EQ(Browse(told), (home.path() / "bravo" / "inner").string());
  EXPECT_EQ(seen, (std::vector<Text>{(home.path() / "beta").string(), (home.path() / "bravo").string(),
                                     (home.path() / "bravo" / "inner").string()}));
  EXPECT_TRUE(opened);
}

// Names that would show alike if only decoded, or if only the bad bytes were escaped:
// each shows by a text no other name shows, and that text, typed back, reaches the same
// folder by its bytes.
TEST(ShownPath, EveryNameShowsByATextOfItsOwnThatReadsBackToItsBytes) {
  TempFolder folder;
  const std::vector<std::string> names = {
      "plain",
      "pick\\xFF",                       // ASCII: the escape spelt out
      "pick\\xFF (名称不是有效的文字)",  // valid, and ending as a note does
      "pick\xFF",                        // a byte that is not UTF-8
      "pick\xEF\xBF\xBD",                // its look-alike, U+FFFD
      "pick\\\xFF",                      // a backslash, then a bad byte
      "pick\\\\xFF",                     // a backslash spelt out before the escape
      "\xC3",                            // a sequence cut short
      "\xED\xA0\x80",                    // an encoded surrogate
      "\xC0\xAF",                        // an overlong "/"
  };

  for (const std::string& name : names) folder.MakeFolder(name);
  std::vector<QString> shown;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const QString text = ShownName(name);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), text), 0) << text.toStdString();
    shown.push_back(text);
    const QString path = ShownPath(folder.path().string() + "/" + name);
    EXPECT_EQ(PathFromShown(path), folder.path().string() + "/" + name) << path.toStdString();
  }
}

}  // namespace
}  // namespace sweep
