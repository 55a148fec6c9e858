// The scenarios every view must pass, run on each of them through its ViewDriver: the Qt
// window (offscreen), the Win32 window (under Wine) and the program tests' stand-in view.
// What only one toolkit can show (pixels, DPI, fonts, accessible names) stays in that
// toolkit's own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/counters.h"
#include "support/fixed_dialog.h"
#include "support/recording_events.h"
#include "support/temp_folder.h"
#include "views/view_driver.h"

namespace sweep::testing {
namespace {

using enum Control;

// A program of its own in a view of its own, shown, for a test that closes it.
struct ClosingProgram {
  ClosingProgram()
      : program(std::make_unique<FixedDialog>(), [this](const Text& a) { addresses.push_back(a); }),
        events(program),
        view(MakeViewDriver(program.window(), events)) {
    view->Show();
  }

  // The window has gone, its close query ran once, and both addresses were opened in order.
  void ExpectClosedOnce(const std::string& how) {
    EXPECT_FALSE(view->Open()) << how;
    EXPECT_EQ(events.closeQueries.load(), 1) << how;
    ASSERT_EQ(addresses.size(), 2u) << how;
    EXPECT_EQ(addresses[0], ClosingAddresses()[0]) << how;
    EXPECT_EQ(addresses[1], ClosingAddresses()[1]) << how;
  }

  std::vector<Text> addresses;
  Program program;
  RecordingEvents events;
  std::unique_ptr<ViewDriver> view;
};

// The program with a stand-in dialog and address opener, in the view under test.
class ViewSuite : public ::testing::Test {
 protected:
  ViewSuite()
      : program(MakeDialog(), [this](const Text& address) { opened.push_back(address); }),
        events(program),
        view(MakeViewDriver(program.window(), events)) {
    view->Show();
  }

  std::unique_ptr<platform::FolderDialog> MakeDialog() {
    auto made = std::make_unique<FixedDialog>();
    dialog = made.get();
    return made;
  }

  std::string Name(std::optional<Control> c) { return c ? Definition(*c).name : "(none)"; }

  // Chooses the folder through the button and the dialog, as a person does.
  void Choose(const TempFolder& folder) {
    dialog->choice = folder.Text();
    view->Click(功能_选择目录);
    ASSERT_TRUE(view->WaitUntil([&] { return view->Text(输入_清理目录) == Utf8(folder.Text()); }))
        << "the folder box shows " << view->Text(输入_清理目录);
  }

  // Waits until the run has ended and the view shows its last figures.
  void WaitForTheRun(const std::string& count) {
    ASSERT_TRUE(view->WaitUntil([&] {
      return !program.startCommand().Active() && view->Text(结果_已经删除) == count;
    })) << "the count shows " << view->Text(结果_已经删除) << ", not " << count;
  }

  FixedDialog* dialog = nullptr;  // owned by the program
  std::vector<Text> opened;
  Program program;
  RecordingEvents events;
  std::unique_ptr<ViewDriver> view;
};

TEST_F(ViewSuite, EveryControlStartsAsTheControlTableSays) {
  for (const ControlDef& def : ControlTable()) {
    SCOPED_TRACE(def.name);
    if (def.kind == ControlKind::RadioButton || def.kind == ControlKind::CheckBox) {
      EXPECT_EQ(view->Checked(def.id), def.checked);
    }
    if (def.kind == ControlKind::Label || def.kind == ControlKind::Edit) {
      EXPECT_EQ(view->Text(def.id), def.caption);
    }
  }
  EXPECT_EQ(view->Rows(), 0);
  EXPECT_EQ(view->Bar().maximum, 100);
  EXPECT_EQ(view->Bar().position, 0);
}

TEST_F(ViewSuite, EveryCaptionAndColumnTitleIsTheTables) {
  if (!view->Can(Ability::Captions)) GTEST_SKIP() << "this view draws no captions";
  for (const ControlDef& def : ControlTable()) {
    if (def.kind == ControlKind::List || def.kind == ControlKind::ProgressBar) continue;
    EXPECT_EQ(view->Text(def.id), def.caption) << def.name;
  }
  for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(view->ColumnTitle(c), ColumnTable()[c].title);
}

TEST_F(ViewSuite, TabAndShiftTabFollowTheTabOrderAndWrap) {
  if (!view->Can(Ability::Keys)) GTEST_SKIP() << "this view has no keyboard";
  const auto order = TabOrder();
  EXPECT_EQ(Name(view->Focus()), Name(order.front())) << "the folder box has the focus first";
  for (std::size_t i = 1; i <= order.size(); ++i) {
    view->Press(Key::Tab);
    EXPECT_EQ(Name(view->Focus()), Name(order[i % order.size()])) << "after " << i << " Tabs";
  }
  for (std::size_t i = order.size(); i-- > 0;) {
    view->Press(Key::ShiftTab);
    EXPECT_EQ(Name(view->Focus()), Name(order[i])) << "Shift+Tab";
  }
}

// However the window goes, the close query runs once and opens both addresses in order.
TEST_F(ViewSuite, EveryWayOfClosingRunsTheCloseQueryOnce) {
  view.reset();
  for (CloseWay way : MakeViewDriver(program.window(), events)->CloseWays()) {
    const std::string how = "way " + std::to_string(static_cast<int>(way));
    ClosingProgram other;
    other.view->Close(way);
    other.ExpectClosedOnce(how);
    other.program.OnMainWindowClosing();  // the program's own end afterwards opens nothing more
    EXPECT_EQ(other.addresses.size(), 2u) << how;
  }
}

TEST_F(ViewSuite, EscapeClosesFromEveryControlThatCanHaveTheFocus) {
  if (!view->Can(Ability::Keys)) GTEST_SKIP() << "this view has no keyboard";
  view.reset();
  const auto order = TabOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    ClosingProgram other;
    for (std::size_t tab = 0; tab < i; ++tab) other.view->Press(Key::Tab);
    ASSERT_EQ(Name(other.view->Focus()), Name(order[i]));
    other.view->Press(Key::Escape);
    other.ExpectClosedOnce(Name(order[i]));
  }
}

// Enter on Start does nothing (there is no default button); Space clicks it. The key is
// handled by the time Press returns, so a click it made would have been counted then.
TEST_F(ViewSuite, EnterDoesNothingAndSpaceClicksTheFocusedButton) {
  if (!view->Can(Ability::Keys)) GTEST_SKIP() << "this view has no keyboard";
  TempFolder folder;
  folder.MakeFile("a.tmp", 2048);
  Choose(folder);
  for (std::size_t tab = 0; tab < TabOrder().size() && view->Focus() != 结果_开始清理; ++tab) view->Press(Key::Tab);
  ASSERT_EQ(Name(view->Focus()), Name(结果_开始清理));
  view->Press(Key::Enter);
  EXPECT_EQ(events.startClicks.load(), 0) << "Enter clicked Start";
  EXPECT_TRUE(folder.Exists("a.tmp"));
  view->Press(Key::Space);
  EXPECT_EQ(events.startClicks.load(), 1);
  WaitForTheRun("1");
  EXPECT_FALSE(folder.Exists("a.tmp"));
}

TEST_F(ViewSuite, TheFolderDialogFillsTheFolderBoxAndCancelLeavesIt) {
  TempFolder folder;
  Choose(folder);
  dialog->choice.clear();  // the user cancels
  view->Click(功能_选择目录);
  EXPECT_EQ(dialog->shown, 2);
  EXPECT_EQ(events.chooseClicks.load(), 2);
  EXPECT_EQ(view->Text(输入_清理目录), Utf8(folder.Text()));
  EXPECT_EQ(program.window().ReadText(输入_清理目录), folder.Text());
}

class RunSuite : public ViewSuite {
 protected:
  void SetUp() override {
    folder.MakeFile("a.tmp", 2048);
    folder.MakeFile("README", 3072);
    for (int i = 0; i < 23; ++i) folder.MakeFile("junk-" + std::to_string(i) + ".TMP", 1024);
    folder.MakeFile("keep.txt", 10);
    folder.MakeFile("old.bak", 4096);
    folder.MakeFile(std::filesystem::path(u8"文件.tmp"), 5120);
    Choose(folder);
  }
  TempFolder folder;
};

TEST_F(RunSuite, ADirectRunCleansTheFolderAndShowsTheFigures) {
  view->Click(结果_开始清理);
  WaitForTheRun("26");
  EXPECT_TRUE(view->WaitUntil([&] { return view->Text(结果_清理大小) == "33"; })) << view->Text(结果_清理大小);
  EXPECT_EQ(view->Text(结果_大小单位), "Kb");
  EXPECT_EQ(view->Rows(), 0);
  EXPECT_EQ(view->Bar().position, 0) << "the empty list's deletion leaves an empty bar";
  EXPECT_EQ(FilesIn(folder.path()), 2);
  EXPECT_TRUE(folder.Exists("keep.txt"));
  EXPECT_TRUE(folder.Exists("old.bak"));
}

TEST_F(RunSuite, AVisualRunListsTheFilesThenDeletesThemRowByRow) {
  view->Click(操作方式_可视);
  EXPECT_TRUE(view->Checked(操作方式_可视));
  EXPECT_FALSE(view->Checked(操作方式_直接));
  view->Click(结果_开始清理);
  WaitForTheRun("26");
  const std::string deleted = "删除成功";
  ASSERT_TRUE(view->WaitUntil([&] { return view->Rows() == 26 && view->Bar().position == 2; }))
      << view->Rows() << " rows, the bar at " << view->Bar().position;
  std::vector<std::string> rows;
  for (int r = 0; r < view->Rows(); ++r) {
    std::string row;
    for (int c = 0; c < kColumnCount; ++c) row += view->Cell(r, c) + "|";
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows.front(), "README|DME|3|" + deleted + "|");
  EXPECT_EQ(rows[1], "a.tmp|tmp|2|" + deleted + "|");
  EXPECT_EQ(rows[rows.size() - 2], "junk-9.TMP|TMP|1|" + deleted + "|");
  EXPECT_EQ(rows.back(), "文件.tmp|tmp|5|" + deleted + "|");
  EXPECT_EQ(view->Bar().maximum, 2) << "26 rows move the bar every ten rows";
  EXPECT_TRUE(view->WaitUntil([&] { return view->Text(结果_清理大小) == "33"; })) << view->Text(结果_清理大小);
  EXPECT_EQ(FilesIn(folder.path()), 2);
}

// A choice clicked while a run is in progress reaches the run from the next file on. The
// run is held, active and with nothing touched yet, until the click has been made.
TEST_F(RunSuite, AChoiceChangedDuringARunTakesEffectFromTheNextFile) {
  std::mutex mutex;
  std::condition_variable changed;
  bool atFirstFile = false, clicked = false;
  program.startCommand().SetBeforeFirstFile([&] {
    std::unique_lock lock(mutex);
    atFirstFile = true;
    changed.notify_all();
    changed.wait(lock, [&] { return clicked; });
  });
  view->Click(结果_开始清理);
  ASSERT_TRUE(view->WaitUntil([&] {
    std::lock_guard lock(mutex);
    return atFirstFile;
  }));
  EXPECT_TRUE(program.startCommand().Active());
  view->Click(选择框2);  // Bak files too
  EXPECT_TRUE(view->Checked(选择框2));
  {
    std::lock_guard lock(mutex);
    clicked = true;
  }
  changed.notify_all();
  WaitForTheRun("27");
  EXPECT_FALSE(folder.Exists("old.bak"));
  EXPECT_TRUE(folder.Exists("keep.txt"));
  EXPECT_EQ(FilesIn(folder.path()), 1);
}

}  // namespace
}  // namespace sweep::testing
