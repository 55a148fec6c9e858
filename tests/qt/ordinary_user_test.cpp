// The window as an ordinary user runs it, over folders that tests/qt/ordinary_user.sh
// makes as root and then hands to this test, run as that user: a sticky shared folder
// holding the user's junk and other users' junk, a folder the user may read but not
// change, one the user may not read, and the user's own folder holding a file of root's
// and a read-only file. Elsewhere (FOLDERSWEEP_TEST_USER_FOLDERS unset) it skips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>

#include "folder_dialog_fixture.h"
#include "ui/qt/main_view.h"
#include "ui/qt/shown_path.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

TEST(OrdinaryUser, TheWindowDeletesWhatTheUserMayAndShowsTheRestAsNotDeleted) {
  const QString base = qEnvironmentVariable("FOLDERSWEEP_TEST_USER_FOLDERS");
  if (base.isEmpty()) GTEST_SKIP() << "run by tests/qt/ordinary_user.sh as an ordinary user";
  ASSERT_NE(geteuid(), 0u) << "this test is for a user without root's powers";
  struct Case {
    const char* folder;
    std::map<std::string, std::string> rows;  // name: status; nothing listed for a folder that cannot be read
    std::string count, size;
    std::vector<std::string> stay, gone;
  };
  const std::string ok = "删除成功", failed = "删除失败";
  const std::vector<Case> cases = {
      {"shared", {{"mine.tmp", ok}, {"other.tmp", failed}, {"root.tmp", failed}}, "1", "1",
       {"other.tmp", "root.tmp", "keep.txt"}, {"mine.tmp"}},
      {"readonly", {{"r.tmp", failed}}, "0", "0", {"r.tmp", "keep.txt"}, {}},
      {"closed", {}, "0", "0", {}, {}},
      {"own", {{"mine.tmp", ok}, {"root.tmp", ok}, {"readonly.tmp", ok}}, "3", "3", {"keep.txt"},
       {"mine.tmp", "root.tmp", "readonly.tmp"}},
  };
  const std::optional<Text> home = HomeFolder();
  ASSERT_TRUE(home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = fs::path(base.toStdString()) / c.folder;
    WindowWithTheDialog window;
    Program& program = window.program;
    MainView& view = window.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Text dialogHome;
    window.ChooseFolder([&](OpenDialog& open) {
      dialogHome = open.folders.PathOf(open.folders.HomeIndex());
      auto* box = open.dialog.findChild<QLineEdit*>(QStringLiteral("PathBox"));
      box->setText(QString::fromStdString(folder.string()));
      open.Press(QDialogButtonBox::Ok);
      if (open.dialog.isVisible()) open.Press(QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(dialogHome, *home) << "the dialog starts at the user's home";
    ASSERT_EQ(program.window().ReadText(输入_清理目录), folder.string() + "/");
    QTest::mouseClick(view.Widget(操作方式_可视), Qt::LeftButton);
    QTest::mouseClick(view.Widget(结果_开始清理), Qt::LeftButton);
    program.startCommand().Wait();
    view.Refresh();
    QAbstractItemModel* rows = qobject_cast<QTableView*>(view.Widget(结果_文件列表))->model();
    std::map<std::string, std::string> listed;
    for (int r = 0; r < rows->rowCount(); ++r)
      listed[rows->index(r, kNameColumn).data().toString().toStdString()] =
          rows->index(r, kStatusColumn).data().toString().toStdString();
    EXPECT_EQ(listed, c.rows);
    EXPECT_EQ(program.window().ReadText(结果_已经删除), c.count);
    EXPECT_EQ(program.window().ReadText(结果_清理大小), c.size);
    for (const std::string& name : c.stay) EXPECT_TRUE(fs::exists(folder / name)) << name;
    for (const std::string& name : c.gone) EXPECT_FALSE(fs::exists(folder / name)) << name;
    const QString shots = qEnvironmentVariable("FOLDERSWEEP_TEST_SHOTS");
    if (!shots.isEmpty() && std::string(c.folder) == "shared") {
      QDir().mkpath(shots);
      EXPECT_TRUE(view.grab().save(shots + "/ordinary-user-shared.png"));
    }
    view.close();
  }
}

}  // namespace
}  // namespace sweep
