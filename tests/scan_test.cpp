#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "cleaning/cleaning.h"
#include "cleaning/start_command.h"
#include "support/cleaning_helpers.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;


TEST(FolderScan, ListsShortNamesWhole) {
  TempFolder folder;
  folder.MakeFile("ab", 1);
  MainWindow window;
  ListOnce(window, folder);
  ASSERT_EQ(window.RowCount(kList), 1);
  EXPECT_EQ(window.GetCell(kList, 0, 1), "ab");
  EXPECT_EQ(window.GetCell(kList, 0, 2), "0.00098");
}

// Sizes of 2 GiB and more are counted with their true size (sparse files: no disk used).
TEST(FolderScan, LargeFilesKeepTheirTrueSize) {
  constexpr std::uintmax_t k3GiB = 3ull << 30;
  TempFolder folder;
  folder.MakeFile("big.tmp", k3GiB);
  MainWindow listing;
  ListOnce(listing, folder);
  EXPECT_EQ(listing.GetCell(kList, 0, 2), "3.14573e+006");

  MainWindow direct;
  RunOnce(direct, folder);
  EXPECT_FALSE(folder.Exists("big.tmp"));
  EXPECT_EQ(direct.ReadText(结果_清理大小), "3");
  EXPECT_EQ(direct.ReadText(结果_大小单位), "Gb");
}

// The mode and the types are read for every file: a change made while a scan goes on
// holds from the next file on, and the files before it keep what they got.
TEST(FolderScan, AChoiceMadeDuringTheScanHoldsFromTheNextFileOn) {
  struct Case {
    const char* what;
    Control mode;    // the mode the scan starts in
    Control change;  // what the user clicks after the first file
    bool checked;
    int listed;   // rows at the end
    int deleted;
    int left;     // files still in the folder
  };
  const Case cases[] = {
      {"visual, then direct", 操作方式_可视, 操作方式_直接, true, 1, 4, 1},
      {"direct, then visual", 操作方式_直接, 操作方式_可视, true, 4, 1, 4},
      {"direct, then Tmp unchecked", 操作方式_直接, 选择框1, false, 0, 1, 4},
      {"visual, then Tmp unchecked", 操作方式_可视, 选择框1, false, 1, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    for (int i = 0; i < 5; ++i) folder.MakeFile("f" + std::to_string(i) + ".tmp", 10);
    MainWindow window;
    window.SetChecked(c.mode, true);
    // The click comes on the scan's thread right after its first file was listed or
    // deleted, before the next file is looked at.
    bool clicked = false;
    window.SetChangeListener([&] {
      window.TakeChanges();
      const bool firstDone =
          window.RowCount(kList) > 0 || window.ReadText(结果_已经删除) != "0";
      if (!clicked && firstDone) {
        clicked = true;
        window.SetChecked(c.change, c.checked);
      }
    });
    window.TakeChanges();  // the listener hears of the next change only once they are taken
    const std::unique_ptr<platform::Folder> opened = platform::Folder::Open(folder.Text());
    ASSERT_TRUE(opened);
    const std::atomic<bool> stop{false};
    FolderScan(window, *opened, stop);
    window.SetChangeListener(nullptr);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(window.RowCount(kList), c.listed);
    EXPECT_EQ(window.ReadText(结果_已经删除), std::to_string(c.deleted));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              c.left);
  }
}

TEST(StartCommand, RefusesAFolderTextThatNamesNoFolder) {
  TempFolder folder;
  folder.MakeFile("a.tmp");
  const std::string refused[] = {"", folder.Text() + "missing" + platform::kPathSeparator,
                                 folder.Text() + "a.tmp"};
  for (const std::string& text : refused) {
    MainWindow window;
    window.WriteText(输入_清理目录, text);
    StartCommand runs(window);
    EXPECT_EQ(runs.Start(), StartCommand::StartResult::NoFolder) << '"' << text << '"';
    EXPECT_FALSE(runs.Active());
    EXPECT_EQ(window.ReadText(结果_已经删除), "0");
  }
  EXPECT_TRUE(folder.Exists("a.tmp"));
}

// Holding the window's lock keeps the worker from reaching its first file, so the test
// decides what happens while the run is in progress.
TEST(StartCommand, IgnoresStartWhileARunIsInProgress) {
  TempFolder folder;
  folder.MakeFile("a.tmp");
  MainWindow window;
  window.WriteText(输入_清理目录, folder.Text());
  StartCommand runs(window);
  {
    auto held = window.Lock();
    ASSERT_EQ(runs.Start(held), StartCommand::StartResult::Started);
    EXPECT_TRUE(runs.Active());
    EXPECT_EQ(runs.Start(held), StartCommand::StartResult::Busy);
  }
  runs.Wait();
  EXPECT_FALSE(runs.Active());
  EXPECT_EQ(window.ReadText(结果_已经删除), "1");
  // Once the run has ended, Start works again.
  EXPECT_EQ(runs.Start(), StartCommand::StartResult::Started);
  runs.Wait();
}

TEST(StartCommand, ARunCleansTheFolderItStartedIn) {
  TempFolder first, second;
  first.MakeFile("a.tmp");
  second.MakeFile("a.tmp");
  MainWindow window;
  window.WriteText(输入_清理目录, first.Text());
  StartCommand runs(window);
  {
    auto held = window.Lock();
    ASSERT_EQ(runs.Start(held), StartCommand::StartResult::Started);
    held.WriteText(输入_清理目录, second.Text());
  }
  runs.Wait();
  EXPECT_FALSE(first.Exists("a.tmp"));
  EXPECT_TRUE(second.Exists("a.tmp"));
}

}  // namespace
}  // namespace sweep
