// What only a POSIX file system can show: symbolic links, names with any byte but "/",
// and a folder renamed under a running run.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "cleaning/cleaning.h"
#include "cleaning/start_command.h"
#include "support/cleaning_helpers.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

// A folder with junk of the starting types (Tmp and no suffix) and things that must stay.
class JunkFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.MakeFile("a.tmp", 500);
    folder.MakeFile("B.TMP", 2048);
    folder.MakeFile("README", 1536);
    folder.MakeFile(".hidden.tmp", 0);
    folder.MakeFile("keep.txt", 4096);
    folder.MakeFile("target.txt", 100);
    folder.MakeFolder("x.tmp");
    folder.MakeFolder("real-folder");
    fs::create_symlink(folder.path() / "target.txt", folder.path() / "link.tmp");
    fs::create_directory_symlink(folder.path() / "real-folder", folder.path() / "folderlink.tmp");
  }
  TempFolder folder;
  MainWindow window;
};

TEST_F(JunkFolder, DirectModeDeletesTheMatchingFilesAndNothingElse) {
  RunOnce(window, folder);

  for (const char* gone : {"a.tmp", "B.TMP", "README", ".hidden.tmp", "link.tmp"})
    EXPECT_FALSE(folder.Exists(gone)) << gone;
  for (const char* kept : {"keep.txt", "target.txt", "x.tmp", "real-folder", "folderlink.tmp"})
    EXPECT_TRUE(folder.Exists(kept)) << kept;
  EXPECT_TRUE(fs::is_directory(folder.path() / "x.tmp"));
  EXPECT_EQ(window.ReadText(结果_已经删除), "5");
  // 500 bytes and the link add 0, 2048 bytes add 2, 1536 bytes add 1.
  EXPECT_EQ(window.ReadText(结果_清理大小), "3");
  EXPECT_EQ(window.ReadText(结果_大小单位), "Kb");
  EXPECT_EQ(window.RowCount(kList), 0);
  // The run's list deletion finds an empty list, which turns the bar's range to 0..0.
  EXPECT_EQ(window.Snapshot().progressMax, 0);
}

TEST_F(JunkFolder, VisualModeListsTheMatchingFilesWithSuffixAndSize) {
  ListOnce(window, folder);

  const std::string linkSize = FloatToText(Kilobytes(fs::read_symlink(folder.path() / "link.tmp")
                                                          .string()
                                                          .size()));
  const std::map<std::string, Listed> expected{
      {"a.tmp", {"tmp", "0.48828", ""}},   {"B.TMP", {"TMP", "2", ""}},
      {"README", {"DME", "1.5", ""}},      {".hidden.tmp", {"tmp", "0", ""}},
      {"link.tmp", {"tmp", linkSize, ""}},
  };
  const auto rows = ListedRows(window);
  ASSERT_EQ(rows.size(), expected.size());
  for (const auto& [name, want] : expected) {
    ASSERT_TRUE(rows.count(name)) << name << " is not listed";
    EXPECT_EQ(rows.at(name).suffix, want.suffix) << name;
    EXPECT_EQ(rows.at(name).size, want.size) << name;
    EXPECT_EQ(rows.at(name).status, "") << name;
    EXPECT_TRUE(folder.Exists(name)) << name << " must not be deleted by listing";
  }
  EXPECT_EQ(window.ReadText(结果_已经删除), "0");
}

TEST_F(JunkFolder, DeleteAllTakesEveryFileButNoFolder) {
  window.SetChecked(删除方式_全部, true);
  RunOnce(window, folder);

  for (const char* gone : {"a.tmp", "keep.txt", "target.txt", "link.tmp"})
    EXPECT_FALSE(folder.Exists(gone)) << gone;
  for (const char* kept : {"x.tmp", "real-folder", "folderlink.tmp"})
    EXPECT_TRUE(folder.Exists(kept)) << kept;
  EXPECT_EQ(window.ReadText(结果_已经删除), "7");
}

// Names are bytes to the file system: whatever they hold, the file listed is the file
// deleted.
TEST(FolderScan, StrangeNamesAreListedAndDeletedByTheirOwnBytes) {
  const std::string names[] = {"\xFF\xFE.tmp", "new\nline.tmp", " space .tmp", "-dash.tmp",
                               "文件.tmp", "\xE6\x97.tmp", "*?.tmp", "\\back.tmp"};
  TempFolder folder;
  for (const std::string& name : names) folder.MakeFile(name, 10);
  folder.MakeFile("\xFF\xFE.txt", 10);

  MainWindow listing;
  ListOnce(listing, folder);
  const auto rows = ListedRows(listing);
  EXPECT_EQ(rows.size(), std::size(names));
  for (const std::string& name : names) EXPECT_TRUE(rows.count(name)) << name;

  for (const Control mode : {操作方式_直接, 操作方式_可视}) {
    SCOPED_TRACE(Definition(mode).name);
    for (const std::string& name : names) folder.MakeFile(name, 10);
    MainWindow window;
    window.SetChecked(mode, true);
    RunOnce(window, folder);
    for (const std::string& name : names) EXPECT_FALSE(folder.Exists(name)) << name;
    EXPECT_TRUE(folder.Exists("\xFF\xFE.txt"));
    EXPECT_EQ(window.ReadText(结果_已经删除), std::to_string(std::size(names)));
  }
}

// The folder is held open, not looked up by its path: renaming it during a run cannot
// send the deletions to whatever takes its place.
TEST(StartCommand, ARenamedFolderCannotRedirectTheRun) {
  TempFolder parent;
  parent.MakeFolder("junk");
  parent.MakeFile("junk/a.tmp");
  MainWindow window;
  window.WriteText(输入_清理目录, (parent.path() / "junk").string() + "/");
  StartCommand runs(window);
  {
    FirstFileGate gate(runs);
    ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
    fs::rename(parent.path() / "junk", parent.path() / "moved");
    parent.MakeFolder("junk");
    parent.MakeFile("junk/a.tmp");
  }
  runs.Wait();
  EXPECT_FALSE(parent.Exists("moved/a.tmp"));
  EXPECT_TRUE(parent.Exists("junk/a.tmp"));
}

// The nice values of this process's threads, as the system lists them.
std::vector<int> ThreadNiceValues() {
  std::vector<int> values;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // After the name in parentheses: the state is the 3rd field, the nice value the 19th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i)
      if (i == 19) values.push_back(std::stoi(field));
  }
  return values;
}

// The run's worker goes below the thread that started it, so that the window's thread is
// let in first whenever both are ready.
TEST(StartCommand, TheRunGoesBelowTheWindowsThread) {
  TempFolder folder;
  folder.MakeFile("a.tmp");
  MainWindow window;
  window.WriteText(输入_清理目录, folder.Text());
  const int mine = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  StartCommand runs(window);
  {
    // The gate keeps the run from ending while its threads are looked at.
    FirstFileGate gate(runs);
    ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
    bool below = false;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !below && std::chrono::steady_clock::now() < deadline; std::this_thread::yield()) {
      const std::vector<int> values = ThreadNiceValues();
      below = std::any_of(values.begin(), values.end(), [mine](int nice) { return nice > mine; });
    }
    EXPECT_TRUE(below) << "no thread of the run went below " << mine;
  }
  runs.Wait();
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), mine) << "the starting thread was moved";
  EXPECT_FALSE(folder.Exists("a.tmp"));
}

long OpenDescriptors() {
  return static_cast<long>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Rows remember their folder by path and identity; nothing is held open once a run has
// ended, however many rows wait in the list.
TEST(StartCommand, NoFolderStaysOpenBetweenRuns) {
  TempFolder first, second;
  first.MakeFile("a.tmp");
  second.MakeFile("c.tmp");
  MainWindow window;
  window.SetChecked(操作方式_可视, true);
  const long before = OpenDescriptors();
  ListOnce(window, first);
  ListOnce(window, second);
  EXPECT_EQ(OpenDescriptors(), before);
  // This run reopens the first folder for its row, and closes both folders at its end.
  RunOnce(window, second);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(window.RowCount(kList), 2);  // c.tmp's row was still waiting: not listed again
  EXPECT_FALSE(first.Exists("a.tmp"));
  EXPECT_FALSE(second.Exists("c.tmp"));
}

}  // namespace
}  // namespace sweep
