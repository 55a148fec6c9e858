// The Qt window, as only Qt shows it: its widgets' places, colours, accessible names and
// list, and the bar of a short run. What every view does is in tests/views.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "support/recording_events.h"
#include "support/temp_folder.h"
#include "window_fixture.h"
#include "chooser/chooser.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;

QString Caption(const ControlDef& def) { return QString::fromUtf8(def.caption); }

// The session's end quits the application: the close query runs once while the window is
// there, and never once the window and the program behind it have gone (the program
// ends before the application does).
TEST(SessionEnd, RunsTheCloseQueryOnlyWhileTheWindowIsThere) {
  const auto endSession = [] {
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
  };
  Program program(nullptr, nullptr);
  RecordingEvents events(program);
  {
    MainView view(program.window(), events);
    view.CloseWhenTheSessionEnds();
    endSession();
    EXPECT_EQ(events.closeQueries.load(), 1);
  }
  endSession();
  EXPECT_EQ(events.closeQueries.load(), 1) << "a view that had gone was called";
}

TEST_F(WindowTest, EveryControlStandsWhereTheTableSaysWithItsCaptionAndState) {
  EXPECT_EQ(view.size(), QSize(kClientWidth, kClientHeight));
  EXPECT_EQ(view.minimumSize(), view.maximumSize());
  EXPECT_EQ(view.windowTitle(), QString::fromUtf8("目录清扫"));
  EXPECT_FALSE(view.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(view.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(view.windowIcon().availableSizes().size(), 4);

  for (const ControlDef& def : ControlTable()) {
    SCOPED_TRACE(def.name);
    QWidget* w = view.findChild<QWidget*>(QString::fromUtf8(def.name));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(def.left, def.top, def.width, def.height));
    EXPECT_EQ(w->parentWidget(), def.group ? view.Widget(*def.group) : &view);
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
      EXPECT_EQ(box->title(), Caption(def));
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->text(), Caption(def));
      EXPECT_EQ(bool(label->alignment() & Qt::AlignRight), def.figure);
      EXPECT_EQ(label->palette().color(QPalette::WindowText) == Qt::red, def.figure);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(button->text(), Caption(def));
      EXPECT_EQ(button->isChecked(), def.checked);
    }
  }
  auto* edit = Find<QLineEdit>(输入_清理目录);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(edit->text().isEmpty());
  auto* bar = Find<QProgressBar>(结果_删除进度);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 0);
}

// What a screen reader says for each control: its caption, or for a control that shows
// none, the name of what it is.
TEST_F(WindowTest, EveryControlHasANameAScreenReaderReads) {
  const struct {
    Control control;
    const char* name;
  } names[] = {
      {分组框1, "第一步.选择目录"}, {标签1, "目录"}, {输入_清理目录, "目录"}, {功能_选择目录, "选择目录"},
      {删除方式_全部, "全部删除"}, {删除方式_针对, "针对删除"}, {选择框1, "Tmp文件"}, {选择框8, "无后缀"},
      {操作方式_直接, "直接删除 - 速度快,无法看到文件和进度!"}, {操作方式_可视, "可视删除 - 速度慢,可看进度!"},
      {结果_文件列表, "文件列表"}, {结果_删除进度, "删除进度"}, {标签2, "已经清理: "},
      {结果_已经删除, "已经清理: 0 个文件"}, {结果_清理大小, "清理大小: 0 Kb"}, {结果_大小单位, "Kb"},
      {结果_开始清理, "开始清理"},
  };
  for (const auto& n : names) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.Widget(n.control));
    ASSERT_NE(accessible, nullptr) << Definition(n.control).name;
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(n.name)) << Definition(n.control).name;
  }
  EXPECT_EQ(Find<QLabel>(标签1)->buddy(), view.Widget(输入_清理目录));
  for (Control radio : {删除方式_全部, 删除方式_针对, 操作方式_直接, 操作方式_可视})
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view.Widget(radio))->role(), QAccessible::RadioButton)
        << Definition(radio).name;
}

TEST_F(WindowTest, TheListHasItsFourColumnsAndSortsNothing) {
  auto* list = Find<QTableView>(结果_文件列表);
  ASSERT_EQ(list->model()->columnCount(), kColumnCount);
  for (int c = 0; c < kColumnCount; ++c) {
    EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(),
              QString::fromUtf8(ColumnTable()[c].title));
    EXPECT_EQ(list->horizontalHeader()->sectionSize(c), ColumnTable()[c].width);
  }
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(WindowTest, ClicksOnChecksAndRadiosReachTheModel) {
  Click(选择框3);
  Click(删除方式_全部);
  Click(操作方式_可视);
  MainWindow& window = program.window();
  EXPECT_TRUE(window.IsChecked(选择框3));
  EXPECT_TRUE(window.IsChecked(删除方式_全部));
  EXPECT_FALSE(window.IsChecked(删除方式_针对));
  EXPECT_TRUE(window.IsChecked(操作方式_可视));
  EXPECT_FALSE(window.IsChecked(操作方式_直接));
  Click(选择框1);
  EXPECT_FALSE(window.IsChecked(选择框1));
  // A click on the checked radio button leaves it checked, on screen and in the model.
  Click(操作方式_可视);
  EXPECT_TRUE(window.IsChecked(操作方式_可视));
  EXPECT_TRUE(Find<QAbstractButton>(操作方式_可视)->isChecked());
  EXPECT_FALSE(Find<QAbstractButton>(操作方式_直接)->isChecked());
  Click(操作方式_直接);
  EXPECT_FALSE(Find<QAbstractButton>(操作方式_可视)->isChecked());
  EXPECT_TRUE(window.IsChecked(操作方式_直接));
}

class CleaningTest : public WindowTest {
 protected:
  void SetUp() override {
    folder.MakeFile("a.tmp", 2048);
    folder.MakeFile("README", 3072);
    folder.MakeFile("keep.txt", 10);
    ShowAndActivate();
    dialog->choice = folder.path().string();
    Click(功能_选择目录);
    ASSERT_TRUE(WaitFor([this] { return BoxText() == folder.Text(); })) << BoxText();
  }
  QString LabelText(Control c) { return Find<QLabel>(c)->text(); }
  std::string BoxText() { return Find<QLineEdit>(输入_清理目录)->text().toStdString(); }

  TempFolder folder;
};

TEST_F(CleaningTest, StartInVisualModeListsTheFilesAndDeletesThemRowByRow) {
  Click(操作方式_可视);
  Click(结果_开始清理);
  QAbstractItemModel* rows = Find<QTableView>(结果_文件列表)->model();
  program.startCommand().Wait();
  const QString deleted = QString::fromUtf8("删除成功");
  ASSERT_TRUE(WaitFor([&] { return rows->rowCount() == 2 && rows->index(1, 3).data() == deleted; }));
  QStringList listed;
  for (int r = 0; r < 2; ++r) {
    QStringList row;
    for (int c = 0; c < 4; ++c) row << rows->index(r, c).data().toString();
    listed << row.join('|');
  }
  listed.sort();
  EXPECT_EQ(listed, QStringList({"README|DME|3|" + deleted, "a.tmp|tmp|2|" + deleted}));
  EXPECT_FALSE(folder.Exists("a.tmp"));
  EXPECT_TRUE(folder.Exists("keep.txt"));
  // The list reads the rows as they are; the labels follow at the view's next refresh.
  EXPECT_TRUE(WaitFor([this] { return LabelText(结果_已经删除) == "2"; }));
  EXPECT_TRUE(WaitFor([this] { return LabelText(结果_清理大小) == "5"; }));
  // Two rows give the range 0..0, which shows as an empty bar, not as a busy one.
  auto* bar = Find<QProgressBar>(结果_删除进度);
  EXPECT_EQ(program.window().Snapshot().progressMax, 0);
  EXPECT_GT(bar->maximum(), bar->minimum());
  EXPECT_EQ(bar->value(), 0);
}

// Two files that look alike when decoded: the list shows each as the folder box shows a
// name, so they are told apart, and the program deletes each by its own bytes.
TEST_F(CleaningTest, ANameThatIsNotUtf8ShowsInTheListApartFromItsLookAlike) {
  folder.MakeFile("n\xFF.tmp", 1);
  folder.MakeFile("n\xEF\xBF\xBD.tmp", 1);
  Click(操作方式_可视);
  Click(结果_开始清理);
  program.startCommand().Wait();
  QAbstractItemModel* rows = Find<QTableView>(结果_文件列表)->model();
  ASSERT_TRUE(WaitFor([&] { return rows->rowCount() == 4; }));
  QStringList names;
  for (int r = 0; r < rows->rowCount(); ++r) names << rows->index(r, 0).data().toString();
  names.sort();
  EXPECT_EQ(names, QStringList({"README", "a.tmp", QString::fromUtf8("n\\xFF.tmp (名称不是有效的文字)"),
                                QString::fromUtf8("n\xEF\xBF\xBD.tmp")}));
  EXPECT_FALSE(folder.Exists("n\xFF.tmp"));
  EXPECT_FALSE(folder.Exists("n\xEF\xBF\xBD.tmp"));
  EXPECT_TRUE(folder.Exists("keep.txt"));
}

}  // namespace
}  // namespace sweep
