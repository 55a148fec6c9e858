// The age guard on a real folder: files whose times the test sets on either side of the
// age, for a scan that deletes, a scan that lists, the deletion of listed rows, and a
// clean with no window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>

#include "app/clean.h"
#include "cleaning/cleaning.h"
#include "support/cleaning_helpers.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::minutes;

constexpr hours kAge{2};

// The file's last modification `ago` before now (negative: in the future).
void Modified(const TempFolder& folder, const char* name, fs::file_time_type::duration ago) {
  fs::last_write_time(folder.path() / name, fs::file_time_type::clock::now() - ago);
}

// Junk a minute older than the age, a minute younger, one from the future, and an old
// file of another type.
void MakeAgedJunk(const TempFolder& folder) {
  for (const char* name : {"old.tmp", "young.tmp", "future.tmp", "old.txt"}) folder.MakeFile(name, 2048);
  Modified(folder, "old.tmp", kAge + minutes(1));
  Modified(folder, "young.tmp", kAge - minutes(1));
  Modified(folder, "future.tmp", -hours(1));
  Modified(folder, "old.txt", kAge + hours(1));
}

AgeGuard GuardOf(hours age) { return AgeGuard{std::chrono::system_clock::now() - age}; }

std::set<std::string> Left(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) names.insert(entry.path().filename().string());
  return names;
}

void Scan(MainWindow& window, const TempFolder& folder, Control mode, const AgeGuard& guard) {
  window.SetChecked(mode, true);
  std::unique_ptr<platform::Folder> open = platform::Folder::Open(folder.Text());
  ASSERT_TRUE(open);
  const std::atomic<bool> stop{false};
  ShownDeletions shown(window, ShownDeletions::When::AtOnce);
  FolderScan(window, *open, stop, shown, guard);
}

// A file modified more lately than the age is neither deleted, nor listed, nor counted;
// one just older is; without a guard age plays no part.
TEST(AgeGuard, KeepsWhatWasModifiedWithinTheAge) {
  struct Case {
    const char* what;
    Control mode;
    std::optional<hours> age;
    std::set<std::string> left, listed;
    const char* count;
  };
  const Case cases[] = {
      {"direct", 操作方式_直接, kAge, {"young.tmp", "future.tmp", "old.txt"}, {}, "1"},
      {"visual", 操作方式_可视, kAge, {"old.tmp", "young.tmp", "future.tmp", "old.txt"}, {"old.tmp"}, "0"},
      {"direct, no guard", 操作方式_直接, std::nullopt, {"old.txt"}, {}, "3"},
      {"visual, no guard", 操作方式_可视, std::nullopt, {"old.tmp", "young.tmp", "future.tmp", "old.txt"},
       {"old.tmp", "young.tmp", "future.tmp"}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    MakeAgedJunk(folder);
    MainWindow window;
    Scan(window, folder, c.mode, c.age ? GuardOf(*c.age) : AgeGuard{});
    EXPECT_EQ(Left(folder), c.left);
    std::set<std::string> listed;
    for (const auto& [name, row] : ListedRows(window)) listed.insert(name);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(window.ReadText(结果_已经删除), c.count);
  }
}

// A listed file that is written to before its row's turn is kept: its row is passed
// over, not counted, and not said to have failed. Without the guard it goes.
TEST(AgeGuard, AFileWrittenToAfterItWasListedStays) {
  for (const bool guarded : {true, false}) {
    SCOPED_TRACE(guarded ? "guarded" : "no guard");
    TempFolder folder;
    MakeAgedJunk(folder);
    MainWindow window;
    const AgeGuard guard = guarded ? GuardOf(kAge) : AgeGuard{};
    std::unique_ptr<platform::Folder> open = platform::Folder::Open(folder.Text());
    ASSERT_TRUE(open);
    RunFolders folders(std::move(open));
    const std::atomic<bool> stop{false};
    window.SetChecked(操作方式_可视, true);
    ShownDeletions shown(window, ShownDeletions::When::AtOnce);
    FolderScan(window, *folders.Opened(), stop, shown, AgeGuard{});
    ASSERT_EQ(window.RowCount(kList), 3);
    Modified(folder, "old.tmp", minutes(0));
    DeleteListed(window, folders, stop, shown, guard);
    EXPECT_EQ(folder.Exists("old.tmp"), guarded);
    EXPECT_EQ(ListedRows(window)["old.tmp"].status, guarded ? Text() : DeletedStatus());
    EXPECT_EQ(window.ReadText(结果_已经删除), guarded ? "0" : "3");
  }
}

// A clean with no window: the dry run lists what would go and its figures, and the clean
// deletes exactly that.
TEST(AgeGuard, ACleanWithNoWindowKeepsWhatTheDryRunKept) {
  TempFolder folder;
  MakeAgedJunk(folder);
  CleanChoices choices;
  choices.guard = GuardOf(kAge);
  choices.dryRun = true;
  const CleanReport dry = CleanFolder(platform::Folder::Open(folder.Text()), choices);
  ASSERT_EQ(dry.listed.size(), 1u);
  EXPECT_EQ(dry.listed[0].name, platform::NativeName(fs::path("old.tmp").native()));
  EXPECT_EQ(dry.listed[0].size, "2");
  EXPECT_EQ(dry.count, "1");
  EXPECT_EQ(dry.size, "2");
  EXPECT_EQ(dry.unit, "Kb");
  EXPECT_EQ(Left(folder).size(), 4u);

  choices.dryRun = false;
  const CleanReport clean = CleanFolder(platform::Folder::Open(folder.Text()), choices);
  EXPECT_TRUE(clean.listed.empty());
  EXPECT_TRUE(clean.failed.empty());
  EXPECT_EQ(clean.count, "1");
  EXPECT_EQ(Left(folder), (std::set<std::string>{"young.tmp", "future.tmp", "old.txt"}));
}

}  // namespace
}  // namespace sweep
