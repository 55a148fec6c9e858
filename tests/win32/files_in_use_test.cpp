// Files that another program has open, the most common obstacle in a temporary folder on
// Windows. The other program is a process of its own (file_holder.exe) that holds the
// file until the test lets it go.
//  - Held without delete sharing: the file cannot be deleted. It is not counted, its row
//    says "删除失败", the rest of the run goes on, and a later click deletes it.
//  - Held with delete sharing: the deletion succeeds, but where Windows has no POSIX
//    semantics (and under Wine) the name stays in the folder until the other program
//    closes the file. It is counted once, and a later click neither counts it again nor
//    lists it again.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/cleaning_helpers.h"
#include "../hostile/hostile_check.h"
#include "support/temp_folder.h"
#include "cleaning/cleaning.h"

namespace sweep::testing {
namespace {

using enum Control;
namespace fs = std::filesystem;

constexpr Control kModes[] = {操作方式_直接, 操作方式_可视};

// Another program that has the file open, from construction until Close.
class OtherProgram {
 public:
  OtherProgram(const fs::path& file, bool deleteSharing) {
    static int made = 0;
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
    const std::wstring readyName = L"foldersweep-held-" + tag, releaseName = L"foldersweep-release-" + tag;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    release_ = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path holder = fs::path(std::wstring(self, length)).parent_path() / L"file_holder.exe";
    std::wstring commandLine = L"\"" + holder.wstring() + L"\" \"" + file.wstring() + L"\" " +
                               (deleteSharing ? L"delete" : L"none") + L" " + readyName + L" " + releaseName;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(holder.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_))
      return;
    CloseHandle(process_.hThread);
    const HANDLE either[] = {ready_, process_.hProcess};
    holding_ = WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0;
  }
  ~OtherProgram() {
    Close();
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  bool holding() const { return holding_; }
  // The other program closes the file and ends; true once it has.
  bool Close() {
    if (!process_.hProcess) return true;
    SetEvent(release_);
    const bool ended = WaitForSingleObject(process_.hProcess, 30000) == WAIT_OBJECT_0;
    CloseHandle(process_.hProcess);
    process_.hProcess = nullptr;
    holding_ = false;
    return ended;
  }

 private:
  HANDLE ready_ = nullptr, release_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool holding_ = false;
};

void Write(const fs::path& file, std::size_t bytes) { std::ofstream(file, std::ios::binary) << std::string(bytes, 'x'); }

int Count(const MainWindow& window) { return TextToInteger(window.ReadText(结果_已经删除)); }

TEST(FilesInUse, AFileHeldWithoutDeleteSharingStaysAndALaterClickDeletesIt) {
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder root;
    const fs::path folder = root.path() / L"target";
    fs::create_directory(folder);
    for (const wchar_t* name : {L"held.tmp", L"free.tmp", L"NOSUFFIX", L"keep.txt"}) Write(folder / name, 2048);
    OtherProgram other(folder / L"held.tmp", false);
    ASSERT_TRUE(other.holding());
    MainWindow window;

    // Nothing else waits for it: the rest goes in the same click.
    const CheckedRun held = RunAndCheck(root.path(), folder, mode, window);
    EXPECT_EQ(held.stayed, std::set<fs::path>{L"held.tmp"});
    EXPECT_EQ(held.gone, (std::set<fs::path>{L"free.tmp", L"NOSUFFIX"}));
    EXPECT_EQ(Count(window), 2);
    EXPECT_EQ(window.ReadText(结果_清理大小), "4");
    if (mode == 操作方式_可视) {
      EXPECT_EQ(ListedRows(window)["held.tmp"].status, NotDeletedStatus());
    }

    ASSERT_TRUE(other.Close());
    const CheckedRun closed = RunAndCheck(root.path(), folder, mode, window);
    EXPECT_EQ(closed.gone, std::set<fs::path>{L"held.tmp"});
    EXPECT_EQ(Count(window), 3);
    EXPECT_EQ(window.ReadText(结果_清理大小), "6");
    if (mode == 操作方式_可视) {
      // Its old row was tried again; no second row.
      EXPECT_EQ(window.RowCount(kList), 3);
      EXPECT_EQ(ListedRows(window)["held.tmp"].status, DeletedStatus());
    }
  }
}

TEST(FilesInUse, AFileDeletedWhileAnotherProgramHasItOpenIsCountedOnce) {
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder target;
    const fs::path& folder = target.path();
    for (const wchar_t* name : {L"open.tmp", L"plain.tmp", L"keep.txt"}) Write(folder / name, 2048);
    OtherProgram other(folder / L"open.tmp", true);
    ASSERT_TRUE(other.holding());
    MainWindow window;
    window.SetChecked(mode, true);
    RunOnce(window, target);
    EXPECT_EQ(Count(window), 2);
    EXPECT_EQ(window.ReadText(结果_清理大小), "4");
    EXPECT_FALSE(fs::exists(folder / L"plain.tmp"));
    const bool nameStayed = fs::exists(folder / L"open.tmp");
    std::printf("[          ] %s: after the deletion, while the other program still has it open, "
                "open.tmp is %s\n",
                Definition(mode).name, nameStayed ? "still in the folder (its deletion is pending)"
                                                  : "gone from the folder");
    const int rows = window.RowCount(kList);

    // Clicked again while the other program still has it: nothing more to count or list.
    RunOnce(window, target);
    EXPECT_EQ(Count(window), 2);
    EXPECT_EQ(window.ReadText(结果_清理大小), "4");
    EXPECT_EQ(window.RowCount(kList), rows);
    for (const auto& [name, row] : ListedRows(window)) EXPECT_EQ(row.status, DeletedStatus()) << name;

    ASSERT_TRUE(other.Close());
    EXPECT_FALSE(fs::exists(folder / L"open.tmp")) << "the file stayed after the last handle closed";
    EXPECT_TRUE(fs::exists(folder / L"keep.txt"));
    RunOnce(window, target);
    EXPECT_EQ(Count(window), 2);
  }
}

}  // namespace
}  // namespace sweep::testing
