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
// holds from the next file on, and the files before it keep what they got. Listed rows
// reach the window some at a time, so the click comes when the window first shows
// something done, and everything from there on must follow the new choice.
TEST(FolderScan, AChoiceMadeDuringTheScanHoldsFromTheNextFileOn) {
  enum class Got { Listed, Deleted, Left };
  struct Case {
    const char* what;
    Control mode;    // the mode the scan starts in
    Control change;  // what the user clicks once the first files are done
    bool checked;
    Got before;      // what the files done before the click got
    Got after;       // and the files after it
  };
  const Case cases[] = {
      {"visual, then direct", 操作方式_可视, 操作方式_直接, true, Got::Listed, Got::Deleted},
      {"direct, then visual", 操作方式_直接, 操作方式_可视, true, Got::Deleted, Got::Listed},
      {"direct, then Tmp unchecked", 操作方式_直接, 选择框1, false, Got::Deleted, Got::Left},
      {"visual, then Tmp unchecked", 操作方式_可视, 选择框1, false, Got::Listed, Got::Left},
  };
  constexpr int kFiles = 150;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    for (int i = 0; i < kFiles; ++i) folder.MakeFile("f" + std::to_string(i) + ".tmp", 10);
    MainWindow window;
    window.SetChecked(c.mode, true);
    // The click comes on the scan's thread, as soon as the window shows the first files
    // listed or deleted, before the scan looks at another file.
    int done = -1;  // files done before the click
    window.SetChangeListener([&] {
      window.TakeChanges();
      const int listed = window.RowCount(kList);
      const int deleted = std::stoi(window.ReadText(结果_已经删除));
      if (done < 0 && listed + deleted > 0) {
        done = listed + deleted;
        window.SetChecked(c.change, c.checked);
      }
    });
    window.TakeChanges();  // the listener hears of the next change only once they are taken
    const std::unique_ptr<platform::Folder> opened = platform::Folder::Open(folder.Text());
    ASSERT_TRUE(opened);
    const std::atomic<bool> stop{false};
    FolderScan(window, *opened, stop);
    window.SetChangeListener(nullptr);
    ASSERT_GT(done, 0);
    ASSERT_LT(done, kFiles);  // the click came while files were left to look at
    const auto got = [&](Got what) { return (c.before == what ? done : 0) + (c.after == what ? kFiles - done : 0); };
    EXPECT_EQ(window.RowCount(kList), got(Got::Listed));
    EXPECT_EQ(window.ReadText(结果_已经删除), std::to_string(got(Got::Deleted)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              kFiles - got(Got::Deleted));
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

// The gate keeps the run at its first file, so the test decides what happens while the
// run is in progress.
TEST(StartCommand, IgnoresStartWhileARunIsInProgress) {
  TempFolder folder;
  folder.MakeFile("a.tmp");
  MainWindow window;
  window.WriteText(输入_清理目录, folder.Text());
  StartCommand runs(window);
  {
    FirstFileGate gate(runs);
    ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
    EXPECT_TRUE(runs.Active());
    EXPECT_EQ(runs.Start(), StartCommand::StartResult::Busy);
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
    FirstFileGate gate(runs);
    ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
    window.WriteText(输入_清理目录, second.Text());
  }
  runs.Wait();
  EXPECT_FALSE(first.Exists("a.tmp"));
  EXPECT_TRUE(second.Exists("a.tmp"));
}

}  // namespace
}  // namespace sweep
