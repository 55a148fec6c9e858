// The Windows program's command line, run as a script, a console or Task Scheduler runs
// it: a child process whose output is redirected to files (or goes nowhere), on real
// folders, checked by its exit code, its output byte by byte and the files left. The
// window program and its console companion take the same command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sweep::testing {
namespace {

namespace fs = std::filesystem;

fs::path BesideTests(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, length)).parent_path() / name;
}

const fs::path& WindowProgram() {
  static const fs::path exe = BesideTests(L"foldersweep.exe");
  return exe;
}

const fs::path& ConsoleProgram() {
  static const fs::path com = BesideTests(L"foldersweep.com");
  return com;
}

struct Ran {
  DWORD status = 0xFFFFFFFF;
  std::string out, err;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program with these arguments, started from `folder` with no console of its own.
// Redirected: standard output and error go to files, as with "> out.txt 2> err.txt".
// Otherwise it has no standard handles at all, as a scheduled task has none.
Ran RunProgram(const fs::path& program, const std::vector<std::wstring>& arguments, const fs::path& folder,
        bool redirected = true) {
  TempFolder streams;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const auto open = [&](const wchar_t* name) {
    return CreateFileW((streams.path() / name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       CREATE_ALWAYS, 0, nullptr);
  };
  const HANDLE out = open(L"out"), err = open(L"err");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (redirected) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
  }
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  for (const std::wstring& a : arguments) commandLine += L" \"" + a + L"\"";
  PROCESS_INFORMATION started{};
  Ran ran;
  const BOOL made = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, redirected,
                                   DETACHED_PROCESS, nullptr, folder.c_str(), &startup, &started);
  EXPECT_TRUE(made) << "error " << GetLastError();
  if (made) {
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(started.hProcess, &ran.status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
  CloseHandle(out);
  CloseHandle(err);
  ran.out = ReadAll(streams.path() / L"out");
  ran.err = ReadAll(streams.path() / L"err");
  return ran;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without its end: " << text.substr(at);
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::set<std::wstring> Left(const fs::path& folder) {
  std::set<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().wstring());
  return names;
}

void MakeFile(const fs::path& path, std::size_t bytes) {
  std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// The file's last write `ago` before now, set through its handle.
void Modified(const fs::path& path, std::int64_t secondsAgo) {
  const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{};
  time.LowPart = now.dwLowDateTime;
  time.HighPart = now.dwHighDateTime;
  time.QuadPart -= static_cast<ULONGLONG>(secondsAgo * 10000000LL);
  const FILETIME when{time.LowPart, time.HighPart};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &when));
  CloseHandle(file);
}

// The console companion is a console program, so that a console waits for it; the
// window program is not, so that double-clicking it opens no console.
TEST(CommandLine, TheComIsAConsoleProgramAndTheExeAWindowProgram) {
  const auto subsystem = [](const fs::path& program) {
    const std::string bytes = ReadAll(program);
    if (bytes.size() < 0x40) return -1;
    const std::uint32_t pe = *reinterpret_cast<const std::uint32_t*>(bytes.data() + 0x3C);
    // The optional header follows the 4-byte signature and the 20-byte file header; the
    // subsystem is at offset 68 in it.
    if (bytes.size() < pe + 24 + 70) return -1;
    return static_cast<int>(*reinterpret_cast<const std::uint16_t*>(bytes.data() + pe + 24 + 68));
  };
  EXPECT_EQ(subsystem(ConsoleProgram()), IMAGE_SUBSYSTEM_WINDOWS_CUI);
  EXPECT_EQ(subsystem(WindowProgram()), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(CommandLine, HelpAndVersionFromBothPrograms) {
  TempFolder here;
  for (const fs::path* program : {&WindowProgram(), &ConsoleProgram()}) {
    SCOPED_TRACE(program->filename().string());
    const Ran help = RunProgram(*program, {L"--help"}, here.path());
    EXPECT_EQ(help.status, 0u);
    EXPECT_TRUE(help.out.starts_with("Usage: foldersweep [OPTION]...\r\n")) << help.out;
    EXPECT_NE(help.out.find("--older-than AGE"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Ran version = RunProgram(*program, {L"--version"}, here.path());
    EXPECT_EQ(version.status, 0u);
    EXPECT_EQ(version.out, "foldersweep " FOLDERSWEEP_VERSION "\r\n");
  }
}

// Every wrong argument: exit code 2, one line on standard error, nothing deleted.
TEST(CommandLine, UsageErrorsExitTwoWithOneLineAndDeleteNothing) {
  TempFolder folder;
  MakeFile(folder.path() / L"a.tmp", 10);
  MakeFile(folder.path() / L"keep.txt", 10);
  const std::wstring dir = folder.path().wstring();
  const std::vector<std::vector<std::wstring>> cases = {
      {L"--bogus"},
      {dir},
      {L"--clean"},
      {L"--clean", dir + L"\\missing"},
      {L"--clean", dir + L"\\keep.txt"},
      {L"--clean", dir, L"--types", L"zip"},
      {L"--clean", dir, L"--every-file", L"--types", L"tmp"},
      {L"--clean", dir, L"--older-than", L"-1d"},
      {L"--clean", dir, L"--older-than", L"7"},
      {L"--dry-run"},
      // Qt's options are the Linux program's; here they are unknown.
      {L"-platform", L"offscreen"},
  };
  for (const fs::path* program : {&WindowProgram(), &ConsoleProgram()}) {
    for (const auto& arguments : cases) {
      std::wstring shown;
      for (const auto& a : arguments) shown += L"[" + a + L"] ";
      SCOPED_TRACE(program->filename().string() + " " + fs::path(shown).string());
      const Ran ran = RunProgram(*program, arguments, folder.path());
      EXPECT_EQ(ran.status, 2u);
      EXPECT_EQ(ran.out, "");
      EXPECT_TRUE(ran.err.starts_with("foldersweep: ")) << ran.err;
      EXPECT_EQ(Lines(ran.err).size(), 1u) << ran.err;
    }
  }
  EXPECT_EQ(Left(folder.path()), (std::set<std::wstring>{L"a.tmp", L"keep.txt"}));
}

// A folder whose own name GBK cannot spell, holding a name in Chinese, one GBK cannot
// spell and one held open by another program: the dry run lists them in UTF-8, the clean
// deletes all it can, names what it could not and ends with exit code 1.
TEST(CommandLine, ADryRunAndACleanOfNamesBeyondGbkWithOutputToAFile) {
  TempFolder parent;
  const std::wstring dir = L"清扫\U0001F600";  // a folder GBK cannot spell
  fs::create_directory(parent.path() / dir);
  const fs::path folder = parent.path() / dir;
  MakeFile(folder / L"a.tmp", 2048);
  MakeFile(folder / L"中文.tmp", 1024);
  MakeFile(folder / L"\U0001F600.tmp", 1024);
  MakeFile(folder / L"held.tmp", 1024);
  MakeFile(folder / L"noext", 5120);
  MakeFile(folder / L"keep.txt", 10);
  const std::string shown = "清扫\xF0\x9F\x98\x80\\";  // the folder as given, in UTF-8

  for (const fs::path* program : {&WindowProgram(), &ConsoleProgram()}) {
    SCOPED_TRACE(program->filename().string());
    const Ran dry = RunProgram(*program, {L"--dry-run", L"--clean", dir}, parent.path());
    EXPECT_EQ(dry.status, 0u) << dry.err;
    std::vector<std::string> lines = Lines(dry.out);
    ASSERT_EQ(lines.size(), 6u) << dry.out;
    std::sort(lines.begin(), lines.end() - 1);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         shown + "a.tmp\t2 Kb", shown + "held.tmp\t1 Kb", shown + "noext\t5 Kb",
                         shown + "\xE4\xB8\xAD\xE6\x96\x87.tmp\t1 Kb", shown + "\xF0\x9F\x98\x80.tmp\t1 Kb",
                         "将清理: 5 个文件, 清理大小: 10 Kb"}));
    EXPECT_EQ(Left(folder).size(), 6u);
  }

  // Held open without delete sharing, as an editor holds a file it writes.
  const HANDLE held = CreateFileW((folder / L"held.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Ran clean = RunProgram(WindowProgram(), {L"--clean=" + dir}, parent.path());
  CloseHandle(held);
  EXPECT_EQ(clean.status, 1u) << clean.err;
  EXPECT_EQ(clean.out, shown + "held.tmp: 删除失败\r\n已经清理: 4 个文件, 清理大小: 9 Kb\r\n");
  EXPECT_EQ(clean.err, "");
  EXPECT_EQ(Left(folder), (std::set<std::wstring>{L"held.tmp", L"keep.txt"}));
}

// --older-than on both sides of the age, with the times set on the files; and a clean
// with no standard handles at all, as Task Scheduler starts it: nothing to write to, and
// the exit code is still the answer.
TEST(CommandLine, OlderThanAndACleanWithNowhereToWrite) {
  TempFolder folder;
  for (const wchar_t* name : {L"old.tmp", L"young.tmp", L"future.tmp"}) MakeFile(folder.path() / name, 1024);
  Modified(folder.path() / L"old.tmp", 7 * 86400 + 60);
  Modified(folder.path() / L"young.tmp", 7 * 86400 - 60);
  Modified(folder.path() / L"future.tmp", -3600);
  const Ran dry = RunProgram(ConsoleProgram(), {L"--clean", L".", L"--older-than", L"7d", L"--dry-run"}, folder.path());
  EXPECT_EQ(dry.status, 0u) << dry.err;
  EXPECT_EQ(dry.out, ".\\old.tmp\t1 Kb\r\n将清理: 1 个文件, 清理大小: 1 Kb\r\n");

  const Ran scheduled = RunProgram(WindowProgram(), {L"--clean", L".", L"--older-than", L"168h"}, folder.path(), false);
  EXPECT_EQ(scheduled.status, 0u);
  EXPECT_EQ(scheduled.out, "");
  EXPECT_EQ(Left(folder.path()), (std::set<std::wstring>{L"young.tmp", L"future.tmp"}));

  // Exit code 1 reaches the task too.
  const HANDLE held = CreateFileW((folder.path() / L"young.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  const Ran refused = RunProgram(WindowProgram(), {L"--clean", L".", L"--every-file"}, folder.path(), false);
  CloseHandle(held);
  EXPECT_EQ(refused.status, 1u);
  EXPECT_EQ(Left(folder.path()), (std::set<std::wstring>{L"young.tmp"}));
}

}  // namespace
}  // namespace sweep::testing
