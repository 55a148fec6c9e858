// The folder dialog as a Linux user drives it: the home folder above "/", a path typed or
// pasted into the path box, type-ahead and the arrow keys in the tree, and folders whose
// names are not UTF-8 shown apart from their look-alikes, in the tree, in the status line
// and in the window's folder box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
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

// Waits until the dialog has the keyboard: on Wayland the compositor gives it a moment
// after the dialog shows, and may take it back while an earlier window goes.
bool HasTheKeyboard(OpenDialog& open) {
  return WaitFor([&open] { return QGuiApplication::focusWindow() == open.dialog.windowHandle(); });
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
  WindowWithTheDialog window;
  window.ChooseFolder([&](OpenDialog& open) {
    PathBox(open).setText(dir + QString::fromUtf8("pick\\xFF (名称不是有效的文字)"));
    QTest::keyClick(&PathBox(open), Qt::Key_Return);
    if (open.dialog.isVisible()) {
      ADD_FAILURE() << PathMessage(open).text().toStdString();
      open.Press(QDialogButtonBox::Cancel);
    }
  });
  window.view.Refresh();
  EXPECT_EQ(window.program.window().ReadText(输入_清理目录), (folder.path() / invalid).string() + "/");
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.view.Widget(输入_清理目录))->text(),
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

// OK chooses what the path box says, however the path got there (typed, pasted, or set
// as a screen reader sets it), even with another folder picked in the tree before; a
// path that names no folder is said so and chooses nothing; an empty box leaves OK to
// the tree. A typed folder is picked in the tree as well, so the two never disagree.
TEST(QtFolderDialogPath, OkChoosesWhatThePathBoxSays) {
  TempFolder home;
  home.MakeFolder("Downloads");
  home.MakeFolder("Music");
  HomeAt at(home.path());
  const std::string downloads = (home.path() / "Downloads").string(), music = (home.path() / "Music").string();
  enum class How { Typed, Pasted, Set, Cleared };
  struct Case {
    How how;
    QString text;
    std::string chosen;  // empty: nothing, and the dialog says why
  };
  const std::vector<Case> cases = {
      {How::Typed, QStringLiteral("~/Downloads"), downloads},
      {How::Pasted, QString::fromStdString(downloads + "/"), downloads},
      {How::Set, QString::fromStdString(downloads), downloads},
      {How::Typed, QStringLiteral("~/Missing"), ""},
      {How::Set, QStringLiteral("~/Missing"), ""},
      {How::Cleared, QString(), music},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Told told;
    bool stillOpen = false;
    QString message;
    Text picked;
    WhenTheDialogOpens([&](OpenDialog& open) {
      ASSERT_TRUE(open.Choose(music));
      QLineEdit& box = PathBox(open);
      EXPECT_EQ(box.text(), QString::fromStdString(music)) << "a folder picked in the tree shows in the box";
      box.selectAll();
      switch (c.how) {
        case How::Typed:
          for (QChar ch : c.text) QTest::keyClick(&box, ch.toLatin1());
          break;
        case How::Pasted:
          QGuiApplication::clipboard()->setText(c.text);
          QTest::keySequence(&box, QKeySequence::Paste);
          break;
        case How::Set: box.setText(c.text); break;
        case How::Cleared: QTest::keyClick(&box, Qt::Key_Backspace); break;
      }
      if (c.how != How::Set) picked = open.folders.PathOf(open.tree.currentIndex());
      open.Press(QDialogButtonBox::Ok);
      stillOpen = open.dialog.isVisible();
      message = PathMessage(open).isVisible() ? PathMessage(open).text() : QString();
      if (stillOpen) open.Press(QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Browse(told), c.chosen);
    EXPECT_EQ(stillOpen, c.chosen.empty());
    EXPECT_EQ(message.isEmpty(), !c.chosen.empty()) << message.toStdString();
    if (c.how == How::Typed || c.how == How::Pasted) {
      EXPECT_EQ(picked, c.chosen) << "the tree follows the box";
    }
  }
}

// Tab from the path box into the tree of a fresh dialog picks, and shows as picked, the
// folder that Enter then takes; the red message goes as soon as the path is changed.
TEST(QtFolderDialogPath, TabIntoTheTreeShowsTheFolderEnterTakesAndTheMessageGoesWhileTyping) {
  TempFolder home;
  home.MakeFolder("Downloads");
  HomeAt at(home.path());
  {
    Told told;
    bool selected = false, intoTree = false;
    QString box;
    WhenTheDialogOpens([&](OpenDialog& open) {
      ASSERT_TRUE(HasTheKeyboard(open));
      QTest::keyClick(&PathBox(open), Qt::Key_Tab);
      intoTree = QApplication::focusWidget() == &open.tree;
      const QModelIndex current = open.tree.currentIndex();
      selected = current.isValid() && open.tree.selectionModel()->isSelected(current);
      box = PathBox(open).text();
      QTest::keyClick(&open.tree, Qt::Key_Return);
      if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Browse(told), home.path().string());
    EXPECT_TRUE(intoTree);
    EXPECT_TRUE(selected) << "the folder Enter takes is shown as picked";
    EXPECT_EQ(box, QString::fromStdString(home.path().string()));
  }
  Told told;
  bool shownAfterEnter = false, shownWhileTyping = true;
  WhenTheDialogOpens([&](OpenDialog& open) {
    TypeAndEnter(open, QStringLiteral("/no-such-folder"));
    shownAfterEnter = PathMessage(open).isVisible();
    QTest::keyClick(&PathBox(open), Qt::Key_Backspace);
    shownWhileTyping = PathMessage(open).isVisible();
    open.Press(QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(Browse(told), "");
  EXPECT_TRUE(shownAfterEnter);
  EXPECT_FALSE(shownWhileTyping);
}

// A home folder as people have one: the hidden folders stay out of the tree and of the
// completion until Ctrl+H or the check box shows them; a typed path reaches one anyway.
TEST(QtFolderDialogPath, HiddenFoldersShowOnlyWhenAskedAndATypedPathReachesThem) {
  TempFolder home;
  for (const char* name : {".cache", ".cache/thumbnails", ".config", ".local", "Desktop", "Documents", "Downloads"})
    home.MakeFolder(name);
  HomeAt at(home.path());
  const std::vector<QString> own = {"Desktop", "Documents", "Downloads"};
  std::vector<QString> hidden, afterCtrlH, afterToggle, afterBoxOff;
  int offeredHidden = -1, offeredShown = -1;
  bool boxFollowsKey = false;
  Told told;
  WhenTheDialogOpens([&](OpenDialog& open) {
    auto* toggle = open.dialog.findChild<QCheckBox*>(QStringLiteral("ShowHidden"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->isVisible());
    QCompleter* completer = PathBox(open).completer();
    const auto offered = [&] {
      completer->setCompletionPrefix(QStringLiteral("~/."));
      return completer->completionCount();
    };
    hidden = ShownIn(open, home.path());
    offeredHidden = offered();
    ASSERT_TRUE(HasTheKeyboard(open));
    QTest::keyClick(&PathBox(open), Qt::Key_H, Qt::ControlModifier);
    boxFollowsKey = toggle->isChecked();
    afterCtrlH = ShownIn(open, home.path());
    offeredShown = offered();
    ASSERT_TRUE(HasTheKeyboard(open));
    QTest::keyClick(&open.tree, Qt::Key_H, Qt::ControlModifier);
    afterToggle = ShownIn(open, home.path());
    toggle->click();
    toggle->click();
    afterBoxOff = ShownIn(open, home.path());
    TypeAndEnter(open, QStringLiteral("~/.cache/thumbnails"));
    if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(Browse(told), (home.path() / ".cache" / "thumbnails").string());
  EXPECT_EQ(hidden, own);
  EXPECT_EQ(offeredHidden, 0);
  EXPECT_TRUE(boxFollowsKey) << "the check box shows what Ctrl+H did";
  // The platform may make hidden folders of its own in HOME (a session bus's, say).
  for (const char* name : {".cache", ".config", ".local", "Desktop", "Documents", "Downloads"})
    EXPECT_NE(std::find(afterCtrlH.begin(), afterCtrlH.end(), QString::fromLatin1(name)), afterCtrlH.end()) << name;
  EXPECT_GE(offeredShown, 3);
  EXPECT_EQ(afterToggle, own) << "Ctrl+H again hides them";
  EXPECT_EQ(afterBoxOff, own) << "the check box on and off again";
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
