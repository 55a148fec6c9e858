// The hostile-folder suite on Windows (run under Wine): names in GBK whose second byte is
// a backslash or a letter, names GBK cannot hold, case twins, hidden, system and read-only
// files, folders named like junk, junctions, and a folder deeper than MAX_PATH. Every case runs in
// both modes and is checked by RunAndCheck. Links stay out: under Wine a link to a file
// looks like its target.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "hostile_check.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

TEST(HostileNames, EveryWindowsNameIsListedAndDeletedByItsOwnName) {
  const std::vector<std::wstring> names = {
      L"\u4E57.tmp",        // 乗: 0x81 0x5C in GBK, its second byte a backslash
      L"x\u4E57",           // no suffix, and the name's last byte is 0x5C
      L"\u4E04.tmp",        // 丄: 0x81 0x41, its second byte the letter A
      L"a.\u4E04",          // a suffix of one GBK character: not tmp
      L"\u4E57\u4E57.TMP",
      L"\U0001F600.tmp",    // GBK holds neither an emoji
      L"\u0E01x.tmp",       // nor Thai
      L"x.\u0E01",          // a suffix GBK cannot hold: "?" is no type
      L"\u6587\u4EF6.tmp",  // 文件
      L"x.\u65E0",          // the suffix 无
      L"Case.tmp", L"case.TMP",  // two files under Wine, one on Windows
      L".tmp", L"..tmp", L"README", L"keep.txt", L"a.tmp.txt",
      std::wstring(251, L'a') + L".tmp", std::wstring(255, L'b'),
  };
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder root;
    const fs::path folder = root.path() / L"target";
    fs::create_directory(folder);
    fs::create_directory(root.path() / L"outside");
    Write(root.path() / L"outside" / L"\u4E57.tmp", "outside");
    for (const std::wstring& name : names) Write(folder / name, "bytes");
    MainWindow window;
    const CheckedRun run = RunAndCheck(root.path(), folder, mode, window);
    EXPECT_TRUE(run.stayed.empty());
    EXPECT_GE(run.gone.size(), 13u);
  }
}

TEST(HostileEntries, AttributesAndFoldersNamedLikeJunk) {
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder root;
    const fs::path folder = root.path() / L"target";
    fs::create_directory(folder);
    const struct {
      const wchar_t* name;
      DWORD attributes;
    } files[] = {
        {L"hidden.tmp", FILE_ATTRIBUTE_HIDDEN},
        {L"system.tmp", FILE_ATTRIBUTE_SYSTEM},
        {L"both.tmp", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {L"readonly.tmp", FILE_ATTRIBUTE_READONLY},
        {L"archive.tmp", FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& f : files) {
      Write(folder / f.name, "attributes");
      ASSERT_TRUE(SetFileAttributesW((folder / f.name).c_str(), f.attributes));
    }
    fs::create_directories(folder / L"folder.tmp" / L"deeper.tmp");
    Write(folder / L"folder.tmp" / L"inside.tmp", "inside a folder named like junk");
    fs::create_directory(folder / L"NOSUFFIX");
    Write(folder / L"NOSUFFIX" / L"README", "inside a folder without a suffix");
    MainWindow window;
    const CheckedRun run = RunAndCheck(root.path(), folder, mode, window);
    // A read-only file is refused, as Windows refuses to delete it.
    EXPECT_EQ(run.stayed, std::set<fs::path>{L"readonly.tmp"});
    EXPECT_EQ(run.gone.size(), 4u);
    SetFileAttributesW((folder / L"readonly.tmp").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// Makes `junction`, an empty folder, a junction to `target`; the error when the system
// cannot, 0 when it did.
DWORD MakeJunction(const fs::path& junction, const fs::path& target) {
  // The mount-point form of the reparse data: tag, sizes, the two names' places, the names.
  const std::wstring substitute = L"\\??\\" + target.wstring();
  const std::wstring print = target.wstring();
  const std::size_t namesBytes = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  std::vector<unsigned char> buffer(8 + 8 + namesBytes);
  auto put16 = [&buffer](std::size_t at, std::size_t value) {
    buffer[at] = static_cast<unsigned char>(value & 0xFF);
    buffer[at + 1] = static_cast<unsigned char>(value >> 8);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.data(), &tag, sizeof tag);
  put16(4, 8 + namesBytes);                                  // the data after this header
  put16(8, 0);                                               // the substitute name's offset
  put16(10, substitute.size() * sizeof(wchar_t));            // and length
  put16(12, (substitute.size() + 1) * sizeof(wchar_t));      // the print name's offset
  put16(14, print.size() * sizeof(wchar_t));                 // and length
  std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
              (print.size() + 1) * sizeof(wchar_t));
  HANDLE folder = CreateFileW(junction.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return GetLastError();
  DWORD returned = 0;
  const bool made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  const DWORD error = made ? 0 : GetLastError();
  CloseHandle(folder);
  if (error) return error;
  return GetFileAttributesW(junction.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT ? 0 : ERROR_NOT_A_REPARSE_POINT;
}

// A junction named like junk is a folder: neither deleted nor followed, whatever it leads to.
TEST(HostileEntries, AJunctionIsAFolderNeitherDeletedNorFollowed) {
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder root;
    const fs::path folder = root.path() / L"target";
    const fs::path outside = root.path() / L"outside";
    fs::create_directory(folder);
    fs::create_directory(outside);
    Write(outside / L"precious.tmp", "outside the folder");
    Write(outside / L"NOSUFFIX", "outside the folder");
    fs::create_directory(folder / L"junction.tmp");
    fs::create_directory(folder / L"junction");
    for (const wchar_t* name : {L"junction.tmp", L"junction"}) {
      if (const DWORD error = MakeJunction(folder / name, outside))
        GTEST_SKIP() << "this system cannot make a junction (error " << error << ")";
    }
    Write(folder / L"plain.tmp", "junk");
    MainWindow window;
    const CheckedRun run = RunAndCheck(root.path(), folder, mode, window);
    EXPECT_TRUE(run.stayed.empty());
    EXPECT_EQ(run.gone, std::set<fs::path>{L"plain.tmp"});
    EXPECT_TRUE(fs::exists(outside / L"precious.tmp"));
    EXPECT_TRUE(fs::exists(outside / L"NOSUFFIX"));
    for (const wchar_t* name : {L"junction.tmp", L"junction"}) RemoveDirectoryW((folder / name).c_str());
  }
}

// A folder deeper than MAX_PATH, whose own name is a GBK character ending in 0x5C.
TEST(HostileNames, AFolderBeyondMaxPath) {
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    TempFolder root;
    fs::path folder = root.path();
    while (folder.wstring().size() <= 280) folder /= std::wstring(40, L'd') + L"\u4E57";
    const std::wstring longForm = L"\\\\?\\" + folder.wstring();
    std::wstring made = L"\\\\?\\" + root.path().wstring();
    for (const auto& part : folder.lexically_relative(root.path())) {
      made += L"\\" + part.wstring();
      ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr));
    }
    for (const wchar_t* name : {L"\\a.tmp", L"\\\u4E57.tmp", L"\\keep.txt"}) {
      HANDLE file = CreateFileW((longForm + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
    MainWindow window;
    // Beyond MAX_PATH the check itself must use the "\\?\" form.
    const CheckedRun run = RunAndCheck(L"\\\\?\\" + root.path().wstring(), longForm, mode, window);
    EXPECT_EQ(run.gone.size(), 2u);
    DeleteFileW((longForm + L"\\keep.txt").c_str());
    for (fs::path p = folder; p != root.path(); p = p.parent_path())
      RemoveDirectoryW((L"\\\\?\\" + p.wstring()).c_str());
  }
}

}  // namespace
}  // namespace sweep
