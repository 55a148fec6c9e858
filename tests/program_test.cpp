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
#include "support/counters.h"
#include "support/fixed_dialog.h"
#include "support/stand_in_view.h"
#include "support/temp_folder.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Opened {
  Text address;
  long filesBefore, filesAfter;  // files in the folder when the opener was called, and as it returned
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest()
      : program(MakeDialog(), [this](const Text& address) {
          const long before = FilesIn(folder.path());
          if (whileOpening) whileOpening();
          opened.push_back({address, before, FilesIn(folder.path())});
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
  StandInView view(program.window(), program);
  EXPECT_EQ(view.Shown().values[Index(结果_大小单位)].text, "Kb");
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
  StandInView view(program.window(), program);
  dialog->choice = folder.path().string();
  view.Click(功能_选择目录);
  view.Click(操作方式_可视);

  // The run is held at its twentieth deletion until the first address opens.
  std::atomic<bool> held{false}, opening{false};
  int deletions = 0;  // on the run's thread
  program.startCommand().SetAfterEachDeletion([&] {
    if (++deletions != 20) return;
    held = true;
    while (!opening.load()) std::this_thread::sleep_for(1ms);
  });
  whileOpening = [&] {
    opening = true;
    // The run goes on from its hold: asked to stop, it ends after the file in hand; had it
    // not been asked, it would go on deleting here, while the addresses open.
    while (program.startCommand().Active()) std::this_thread::sleep_for(1ms);
  };
  view.Click(结果_开始清理);
  while (!held.load()) {  // the window's thread keeps taking the changes meanwhile
    view.RunPending();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(program.startCommand().Active());

  view.Close();
  EXPECT_FALSE(program.startCommand().Active());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].address, ClosingAddresses()[0]);
  EXPECT_EQ(opened[1].address, ClosingAddresses()[1]);
  EXPECT_LE(opened[0].filesBefore - opened[0].filesAfter, 1) << "the run went on while opening";
  const int count = DeletedCount(program.window());
  const long left = FilesIn(folder.path());
  EXPECT_EQ(left + count, kFiles) << "every file that went was counted";
  EXPECT_GT(left, 0);
  const int wakeUps = view.wakeUps.load();

  // The close has waited for the run's thread: nothing is left that could delete a file
  // or change the model.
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
  StandInView view(program.window(), program);
  dialog->choice = folder.path().string();
  view.Click(功能_选择目录);
  view.Click(操作方式_可视);
  std::atomic<bool> held{false}, closing{false};
  view.onWake = [&] {
    program.window().TakeChanges();  // so that the next change wakes the view again
    if (program.window().RowCount(结果_文件列表) < 20 || held.exchange(true)) return;
    while (!closing.load()) std::this_thread::sleep_for(1ms);
  };
  whileOpening = [&] { closing = true; };
  view.Click(结果_开始清理);
  while (!held.load()) {  // the window's thread keeps taking the changes meanwhile
    view.RunPending();
    std::this_thread::sleep_for(1ms);
  }
  view.Close();
  EXPECT_FALSE(program.startCommand().Active());
  EXPECT_EQ(FilesIn(folder.path()), kFiles);
  EXPECT_EQ(DeletedCount(program.window()), 0);
  const int rows = program.window().RowCount(结果_文件列表);
  EXPECT_LT(rows, kFiles) << "the listing went on after the close";
  for (int r = 0; r < rows; ++r) EXPECT_EQ(program.window().GetCell(结果_文件列表, r, 3), "");
  EXPECT_FALSE(program.startCommand().Active()) << "the close returned before the run ended";
}

TEST_F(ProgramTest, ClosingWithoutARunOpensBothAddressesOnce) {
  folder.MakeFile("a.tmp");
  StandInView view(program.window(), program);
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
