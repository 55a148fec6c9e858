// The program as a window sees it, with no toolkit: a stand-in view that does what every
// view does (takes the model's changes when woken, writes clicks back, reports the two
// buttons and the close query), over real temporary folders.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/program.h"
#include "temp_folder.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FixedDialog : public platform::FolderDialog {
 public:
  Text choice;
  Text Browse(const platform::BrowseParameters&) override { return choice; }
};

struct Opened {
  Text address;
  int countBefore, countAfter;  // deleted files when the opener was called, and as it returned
};

class StandInView {
 public:
  explicit StandInView(Program& program) : program_(program) {
    program_.window().SetChangeListener([this] {
      ++wakeUps;
      // A real view would post a message here and take the changes on its own thread.
      program_.window().TakeChanges();
      if (onWake) onWake();
    });
    shown = program_.window().Snapshot();
  }
  ~StandInView() { program_.window().SetChangeListener(nullptr); }

  void Click(Control c) {
    switch (Definition(c).kind) {
      case ControlKind::PushButton:
        if (c == 结果_开始清理) program_.OnStartClicked();
        else program_.OnChooseFolderClicked();
        break;
      case ControlKind::RadioButton:
        program_.window().SetChecked(c, true);
        break;
      default:
        program_.window().SetChecked(c, !program_.window().IsChecked(c));
        break;
    }
  }
  void Close() { program_.OnMainWindowClosing(); }

  std::function<void()> onWake;  // on the changing thread, after the changes were taken
  std::atomic<int> wakeUps{0};
  WindowChanges shown;

 private:
  Program& program_;
};

long FilesIn(const fs::path& folder) {
  return static_cast<long>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

int Count(MainWindow& window) { return TextToInteger(window.ReadText(结果_已经删除)); }

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest()
      : program(MakeDialog(), [this](const Text& address) {
          const int before = Count(program.window());
          if (whileOpening) whileOpening();
          opened.push_back({address, before, Count(program.window())});
        }) {}

  std::unique_ptr<platform::FolderDialog> MakeDialog() {
    auto made = std::make_unique<FixedDialog>();
    dialog = made.get();
    return made;
  }

  FixedDialog* dialog = nullptr;  // owned by the program
  std::vector<Opened> opened;
  std::function<void()> whileOpening;
  TempFolder folder;
  Program program;
};

TEST_F(ProgramTest, TheTwoButtonsChooseTheFolderAndCleanIt) {
  folder.MakeFile("a.tmp", 2048);
  folder.MakeFile("keep.txt", 10);
  StandInView view(program);
  EXPECT_EQ(view.shown.values[Index(结果_大小单位)].text, "Kb");
  dialog->choice = folder.path().string();
  view.Click(功能_选择目录);
  EXPECT_EQ(program.window().ReadText(输入_清理目录), folder.Text());
  view.Click(结果_开始清理);
  program.startCommand().Wait();
  EXPECT_FALSE(folder.Exists("a.tmp"));
  EXPECT_TRUE(folder.Exists("keep.txt"));
  EXPECT_EQ(program.window().ReadText(结果_清理大小), "2");
  EXPECT_GT(view.wakeUps.load(), 0);
}

// The run is asked to stop before the addresses open, so at most the file in hand goes
// while they open; the close returns once the run has ended, and nothing goes after it.
TEST_F(ProgramTest, ClosingDuringARunStopsItBeforeTheAddressesOpen) {
  constexpr int kFiles = 2000;
  for (int i = 0; i < kFiles; ++i) folder.MakeFile("f" + std::to_string(i) + ".tmp", 10);
  StandInView view(program);
  dialog->choice = folder.path().string();
  view.Click(功能_选择目录);
  view.Click(操作方式_可视);

  // The run is held at its twentieth deletion until the first address opens.
  std::atomic<bool> held{false}, opening{false};
  view.onWake = [&] {
    if (Count(program.window()) < 20 || held.exchange(true)) return;
    while (!opening.load()) std::this_thread::sleep_for(1ms);
  };
  whileOpening = [&] {
    opening = true;
    std::this_thread::sleep_for(100ms);  // what the run could do, it would do now
  };
  view.Click(结果_开始清理);
  while (!held.load()) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(program.startCommand().Active());

  view.Close();
  EXPECT_FALSE(program.startCommand().Active());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].address, ClosingAddresses()[0]);
  EXPECT_EQ(opened[1].address, ClosingAddresses()[1]);
  EXPECT_LE(opened[0].countAfter - opened[0].countBefore, 1) << "the run went on while opening";
  const int count = Count(program.window());
  const long left = FilesIn(folder.path());
  EXPECT_EQ(left + count, kFiles) << "every file that went was counted";
  EXPECT_GT(left, 0);
  const int wakeUps = view.wakeUps.load();

  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(FilesIn(folder.path()), left) << "a file went after the close";
  EXPECT_EQ(view.wakeUps.load(), wakeUps) << "the model changed after the close";
  // However else the program ends afterwards, the close query has run once, and no run
  // starts any more.
  view.Close();
  view.Click(结果_开始清理);
  EXPECT_FALSE(program.startCommand().Active());
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(FilesIn(folder.path()), left);
}

// Closed while the scan is still listing, the run deletes nothing at all: it stops before
// the list deletion begins.
TEST_F(ProgramTest, ClosingDuringTheListingDeletesNothing) {
  constexpr int kFiles = 500;
  for (int i = 0; i < kFiles; ++i) folder.MakeFile("f" + std::to_string(i) + ".tmp", 10);
  StandInView view(program);
  dialog->choice = folder.path().string();
  view.Click(功能_选择目录);
  view.Click(操作方式_可视);
  std::atomic<bool> held{false}, closing{false};
  view.onWake = [&] {
    if (program.window().RowCount(结果_文件列表) < 20 || held.exchange(true)) return;
    while (!closing.load()) std::this_thread::sleep_for(1ms);
  };
  whileOpening = [&] { closing = true; };
  view.Click(结果_开始清理);
  while (!held.load()) std::this_thread::sleep_for(1ms);
  view.Close();
  EXPECT_FALSE(program.startCommand().Active());
  EXPECT_EQ(FilesIn(folder.path()), kFiles);
  EXPECT_EQ(Count(program.window()), 0);
  const int rows = program.window().RowCount(结果_文件列表);
  EXPECT_LT(rows, kFiles) << "the listing went on after the close";
  for (int r = 0; r < rows; ++r) EXPECT_EQ(program.window().GetCell(结果_文件列表, r, 3), "");
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(FilesIn(folder.path()), kFiles);
}

TEST_F(ProgramTest, ClosingWithoutARunOpensBothAddressesOnce) {
  folder.MakeFile("a.tmp");
  StandInView view(program);
  dialog->choice = folder.path().string();
  view.Click(功能_选择目录);
  view.Close();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].address, ClosingAddresses()[0]);
  EXPECT_EQ(opened[1].address, ClosingAddresses()[1]);
  view.Click(结果_开始清理);
  program.startCommand().Wait();
  EXPECT_TRUE(folder.Exists("a.tmp"));
  EXPECT_EQ(opened.size(), 2u);
}

// A program that goes without its window having closed still runs the close query.
TEST(Program, EndingWithoutAClosedWindowRunsTheCloseQuery) {
  int opened = 0;
  {
    Program program(std::make_unique<FixedDialog>(), [&opened](const Text&) { ++opened; });
  }
  EXPECT_EQ(opened, 2);
}

}  // namespace
}  // namespace sweep
