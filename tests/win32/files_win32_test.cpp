// What only the Windows file system can show: names in GBK and beyond it, hidden and
// read-only files, paths longer than MAX_PATH, and a folder that a run holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "cleaning/cleaning.h"
#include "cleaning/start_command.h"
#include "platform/win32/text_win32.h"
#include "support/cleaning_helpers.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

struct Entry {
  const wchar_t* name;
  DWORD attributes;  // set after the file is made
  const char* listedAs;  // UTF-8; nullptr: not listed
  bool deleted;
};

// Every kind of entry the scan meets, each with its fate under the starting choices.
const Entry kEntries[] = {
    {L"plain.tmp", 0, "plain.tmp", true},
    {L"文件.tmp", 0, "文件.tmp", true},                        // GBK holds it
    {L"\u0E01x.tmp", 0, "?x.tmp", true},                       // GBK has no Thai
    {L"\U0001F600.tmp", 0, "??.tmp", true},                    // nor an emoji (two UTF-16 units)
    {L"README", 0, "README", true},                            // no suffix
    {L"hidden.tmp", FILE_ATTRIBUTE_HIDDEN, "hidden.tmp", true},
    {L"system.tmp", FILE_ATTRIBUTE_SYSTEM, "system.tmp", true},
    {L"readonly.tmp", FILE_ATTRIBUTE_READONLY, "readonly.tmp", false},  // listed, not deleted
    {L"keep.txt", 0, nullptr, false},
    {L"文件.txt", 0, nullptr, false},
};

void MakeEntries(const TempFolder& folder) {
  for (const Entry& e : kEntries) {
    folder.MakeFile(e.name, 1024);
    if (e.attributes) {
      ASSERT_TRUE(SetFileAttributesW((folder.path() / e.name).c_str(), e.attributes));
    }
  }
  folder.MakeFolder(L"x.tmp");  // a folder is never listed or deleted
  folder.MakeFile(fs::path(L"x.tmp") / L"inside.tmp", 10);
}

void ClearReadOnly(const TempFolder& folder) {
  SetFileAttributesW((folder.path() / L"readonly.tmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, EveryKindOfEntryIsListedAndDeletedByItsOwnName) {
  for (const Control mode : {操作方式_可视, 操作方式_直接}) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder folder;
    MakeEntries(folder);
    MainWindow window;
    window.SetChecked(mode, true);
    RunOnce(window, folder);

    int deleted = 0;
    for (const Entry& e : kEntries) {
      EXPECT_EQ(folder.Exists(e.name), !e.deleted) << e.name;
      deleted += e.deleted;
    }
    EXPECT_TRUE(folder.Exists(fs::path(L"x.tmp") / L"inside.tmp"));
    EXPECT_EQ(window.ReadText(结果_已经删除), std::to_string(deleted));
    if (mode == 操作方式_直接) {
      EXPECT_EQ(window.RowCount(kList), 0);
    } else {
      std::map<std::string, std::string> statuses;
      for (int r = 0; r < window.RowCount(kList); ++r)
        statuses[window.GetCell(kList, r, 0)] = window.GetCell(kList, r, 3);
      std::map<std::string, std::string> expected;
      for (const Entry& e : kEntries)
        if (e.listedAs)
          expected[platform::TextFromUtf8(e.listedAs)] = e.deleted ? DeletedStatus() : NotDeletedStatus();
      EXPECT_EQ(statuses, expected);
    }
    ClearReadOnly(folder);
  }
}

// A read-only file stays until it is made writable; its row is then deleted by the next
// click, which lists nothing new.
TEST(WindowsFiles, AReadOnlyFileIsDeletedOnceItIsWritable) {
  // A direct run sizes and deletes through one open; a visual run deletes through its own.
  for (const Control mode : {操作方式_可视, 操作方式_直接}) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder folder;
    folder.MakeFile(L"readonly.tmp", 2048);
    ASSERT_TRUE(SetFileAttributesW((folder.path() / L"readonly.tmp").c_str(), FILE_ATTRIBUTE_READONLY));
    MainWindow window;
    window.SetChecked(mode, true);
    RunOnce(window, folder);
    if (mode == 操作方式_可视) EXPECT_EQ(window.GetCell(kList, 0, 3), NotDeletedStatus());
    EXPECT_TRUE(folder.Exists(L"readonly.tmp"));
    EXPECT_EQ(window.ReadText(结果_已经删除), "0");

    ClearReadOnly(folder);
    // In a visual run the row's retry deletes it, with the type no longer chosen.
    if (mode == 操作方式_可视) window.SetChecked(选择框1, false);
    RunOnce(window, folder);
    if (mode == 操作方式_可视) EXPECT_EQ(window.GetCell(kList, 0, 3), DeletedStatus());
    EXPECT_FALSE(folder.Exists(L"readonly.tmp"));
    EXPECT_EQ(window.ReadText(结果_已经删除), "1");
    EXPECT_EQ(window.ReadText(结果_清理大小), "2");
  }
}

// A folder deeper than MAX_PATH (260 characters) is cleaned like any other.
TEST(WindowsFiles, APathLongerThanMaxPathIsCleaned) {
  TempFolder top;
  fs::path deep = top.path();
  while (deep.wstring().size() <= 300) deep /= std::wstring(60, L'd');
  const std::wstring longDeep = L"\\\\?\\" + deep.wstring();
  std::wstring made = L"\\\\?\\" + top.path().wstring();
  for (const auto& part : fs::relative(deep, top.path())) {
    made += L"\\" + part.wstring();
    ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr)) << GetLastError();
  }
  const auto make = [&longDeep](const wchar_t* name) {
    HANDLE file = CreateFileW((longDeep + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  };
  const auto exists = [&longDeep](const wchar_t* name) {
    return GetFileAttributesW((longDeep + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  const Text folderText = win32::TextFromWide(deep.wstring()) + '\\';
  ASSERT_GT(folderText.size(), 260u);

  for (const Control mode : {操作方式_可视, 操作方式_直接}) {
    SCOPED_TRACE(Definition(mode).name);
    for (const wchar_t* name : {L"a.tmp", L"b.tmp", L"keep.txt"}) make(name);
    MainWindow window;
    window.SetChecked(mode, true);
    window.WriteText(输入_清理目录, folderText);
    StartCommand runs(window);
    ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
    runs.Wait();
    EXPECT_FALSE(exists(L"a.tmp"));
    EXPECT_FALSE(exists(L"b.tmp"));
    EXPECT_TRUE(exists(L"keep.txt"));
    EXPECT_EQ(window.ReadText(结果_已经删除), "2");
  }
  // Not every remove_all reaches below MAX_PATH; the deep folders go here.
  DeleteFileW((longDeep + L"\\keep.txt").c_str());
  for (fs::path p = deep; p != top.path(); p = p.parent_path())
    RemoveDirectoryW((L"\\\\?\\" + p.wstring()).c_str());
}

// While a run holds its folder, the folder cannot be renamed away under it; once the run
// has ended, nothing holds it any more.
TEST(WindowsFiles, ARunHoldsItsFolderAgainstRenaming) {
  TempFolder parent;
  parent.MakeFolder(L"junk");
  parent.MakeFile(fs::path(L"junk") / L"a.tmp");
  const std::wstring junk = (parent.path() / L"junk").wstring();
  const std::wstring moved = (parent.path() / L"moved").wstring();
  MainWindow window;
  window.WriteText(输入_清理目录, win32::TextFromWide(junk) + '\\');
  StartCommand runs(window);
  {
    FirstFileGate gate(runs);
    ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
    EXPECT_FALSE(MoveFileW(junk.c_str(), moved.c_str()));
  }
  runs.Wait();
  EXPECT_FALSE(parent.Exists(fs::path(L"junk") / L"a.tmp"));
  EXPECT_TRUE(MoveFileW(junk.c_str(), moved.c_str())) << GetLastError();
}

}  // namespace
}  // namespace sweep
