// The program's command line, run as a script or a timer runs it: a child process with no
// display, on real folders, checked by its exit status, its output and the files left.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sweep {
namespace {

using sweep::testing::TempFolder;
namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out, err;
};

// The program with these arguments, with no display to open a window on.
Ran RunProgram(const std::vector<std::string>& arguments, const char* language = "C",
        bool refuseLocked = false) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
  env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(language));
  if (refuseLocked) {
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSE_DELETE_HOOK));
    // The hook is loaded before the sanitizer's runtime in a sanitized build.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
  }
  QProcess process;
  process.setProcessEnvironment(env);
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
  process.start(QStringLiteral(FOLDERSWEEP_PROGRAM), args);
  EXPECT_TRUE(process.waitForFinished(60000));
  Ran ran;
  ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  ran.out = process.readAllStandardOutput().toStdString();
  ran.err = process.readAllStandardError().toStdString();
  return ran;
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The junk of every type, a file without a suffix and one to keep, with sizes whose
// kilobytes tell which went.
void MakeJunk(const TempFolder& folder) {
  folder.MakeFile("a.tmp", 2048);
  folder.MakeFile("b.bak", 1024);
  folder.MakeFile("c.log", 4096);
  folder.MakeFile("noext", 5120);
  folder.MakeFile("keep.txt", 10);
  folder.MakeFolder("sub.tmp");
  folder.MakeFile("sub.tmp/inner.tmp", 1024);
}

TEST(CommandLine, HelpAndVersionPrintAndExitZeroWithNoDisplay) {
  const Ran help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: foldersweep")) << help.out;
  for (const char* option : {"--clean", "--every-file", "--types", "--dry-run", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.err, "");
  const Ran version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("foldersweep ")) << version.out;
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);
  EXPECT_EQ(version.err, "");
}

// Every wrong argument: exit status 2, one line on standard error, nothing on standard
// output, and not a file deleted.
TEST(CommandLine, UsageErrorsExitTwoWithOneLineAndDeleteNothing) {
  TempFolder folder;
  MakeJunk(folder);
  const std::set<std::string> before = FilesIn(folder.path());
  const std::string dir = folder.path().string();
  const std::string file = (folder.path() / "keep.txt").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {dir},
      {"--clean"},
      {"--clean", ""},
      {"--clean", (folder.path() / "missing").string()},
      {"--clean", file},
      {"--clean", dir, "--clean", dir},
      {"--clean", dir, "extra"},
      {"--clean", dir, "--types"},
      {"--clean", dir, "--types", "zip"},
      {"--clean", dir, "--types", ","},
      {"--clean", dir, "--types", "tmp,TMP"},
      {"--clean", dir, "--older-than", "7"},
      {"--clean", dir, "--older-than", "-1d"},
      {"--clean", dir, "--older-than", "1.5h"},
      {"--clean", dir, "--older-than"},
      {"--bogus", "-platform", "offscreen"},
      {"--clean", dir, "--every-file", "--types", "tmp"},
      {"--clean", dir, "--bogus"},
      {"--every-file", dir},
      {"--dry-run"},
      {"--types", "tmp"},
  };
  for (const auto& arguments : cases) {
    std::string shown;
    for (const auto& a : arguments) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    const Ran ran = RunProgram(arguments);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with("foldersweep: ")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(FilesIn(folder.path()), before);
  }
  EXPECT_EQ(FilesIn(folder.path() / "sub.tmp"), std::set<std::string>{"inner.tmp"});
}

// A clean takes the window's starting choices (Tmp and no suffix) unless told otherwise,
// deletes in the folder only, and ends with the count and the freed size as the window
// shows them, in the user's language.
TEST(CommandLine, CleansTheChosenFilesAndPrintsTheFigures) {
  struct Case {
    std::vector<std::string> options;
    const char* language;
    std::set<std::string> left;
    std::string summary;
  };
  const std::vector<Case> cases = {
      {{}, "C", {"b.bak", "c.log", "keep.txt", "sub.tmp"}, "已经清理: 2 个文件, 清理大小: 7 Kb"},
      {{}, "C.UTF-8", {"b.bak", "c.log", "keep.txt", "sub.tmp"}, "已经清理: 2 个文件, 清理大小: 7 Kb"},
      {{}, "zh_CN.UTF-8", {"b.bak", "c.log", "keep.txt", "sub.tmp"}, "已经清理: 2 个文件, 清理大小: 7 Kb"},
      {{}, "en_US.UTF-8", {"b.bak", "c.log", "keep.txt", "sub.tmp"}, "Deleted: 2 files, freed: 7 Kb"},
      {{"--types", "log,bak"}, "C", {"a.tmp", "noext", "keep.txt", "sub.tmp"}, "已经清理: 2 个文件, 清理大小: 5 Kb"},
      {{"--types=none"}, "de_DE.UTF-8", {"a.tmp", "b.bak", "c.log", "keep.txt", "sub.tmp"}, "Deleted: 1 file, freed: 5 Kb"},
      {{"--every-file"}, "C", {"sub.tmp"}, "已经清理: 5 个文件, 清理大小: 12 Kb"},
      // The type names are read case-blind, as the types are matched; a trailing comma
      // is no error.
      {{"--types", "TMP,Bak,"}, "C", {"c.log", "noext", "keep.txt", "sub.tmp"}, "已经清理: 2 个文件, 清理大小: 3 Kb"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    MakeJunk(folder);
    // The folder given after "=" as well as after a blank.
    std::vector<std::string> arguments = {"--clean=" + folder.path().string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(std::string(c.language) + " " + (c.options.empty() ? "" : c.options.front()));
    const Ran ran = RunProgram(arguments, c.language);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, c.summary + "\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(FilesIn(folder.path()), c.left);
    EXPECT_EQ(FilesIn(folder.path() / "sub.tmp"), std::set<std::string>{"inner.tmp"});
  }
}

TEST(CommandLine, DryRunListsWhatWouldGoAndDeletesNothing) {
  TempFolder folder;
  MakeJunk(folder);
  folder.MakeFile("bad\xFF.tmp", 1024);
  const std::set<std::string> before = FilesIn(folder.path());
  const std::string dir = folder.path().string() + "/";  // as the folder box holds it
  const Ran ran = RunProgram({"--dry-run", "--clean", dir});
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < ran.out.size();) {
    const std::size_t end = ran.out.find('\n', at);
    lines.push_back(ran.out.substr(at, end - at));
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end() - 1);
  EXPECT_EQ(lines, (std::vector<std::string>{dir + "a.tmp\t2 Kb", dir + "bad\\xFF.tmp\t1 Kb",
                                             dir + "noext\t5 Kb", "将清理: 3 个文件, 清理大小: 8 Kb"}));
  EXPECT_EQ(FilesIn(folder.path()), before);
}

// A file the file system will not let go: named on its own line, the others still
// deleted, the figures counting only what went, and exit status 1.
TEST(CommandLine, FilesThatCannotBeDeletedAreNamedAndTheStatusIsOne) {
  TempFolder folder;
  MakeJunk(folder);
  folder.MakeFile("locked.tmp", 3072);
  const std::string dir = folder.path().string();
  const Ran ran = RunProgram({"--clean", dir}, "en_US.UTF-8", true);
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.out, dir + "/locked.tmp: Not deleted\nDeleted: 2 files, freed: 7 Kb\n");
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"b.bak", "c.log", "keep.txt", "locked.tmp", "sub.tmp"}));
}

// Names that would act on a terminal or forge a line: each printed on one line of its own,
// escaped, read back byte by byte; no byte of the output but the tab and the line ends
// is a control character. The clean deletes each by its real name.
TEST(CommandLine, HostileNamesPrintOneLineEachAndNeverReachTheTerminalRaw) {
  struct Name {
    std::string real, printed;
  };
  const std::vector<Name> names = {
      {"new\nline.tmp", "new\\x0Aline.tmp"},
      {"cr\rover.tmp", "cr\\x0Dover.tmp"},
      {"esc\x1B]0;owned\a\x1B[2J.tmp", "esc\\x1B]0;owned\\x07\\x1B[2J.tmp"},
      {"bell\a.tmp", "bell\\x07.tmp"},
      {"tab\there.tmp", "tab\\x09here.tmp"},
      {"bad\xFF\xFE.tmp", "bad\\xFF\\xFE.tmp"},
      {"csi\xC2\x9B" "2J.tmp", "csi\\xC2\\x9B2J.tmp"},
      {"back\\slash.tmp", "back\\\\slash.tmp"},
      {"-leading-dash.tmp", "-leading-dash.tmp"},
      {"--clean.tmp", "--clean.tmp"},
      {"中文.tmp", "中文.tmp"},
  };
  TempFolder folder;
  for (const Name& name : names) folder.MakeFile(name.real, 1024);
  folder.MakeFile("locked\x1B[2J.tmp", 1024);
  folder.MakeFile("keep\n.txt", 10);
  const std::string dir = folder.path().string() + "/";

  const Ran dry = RunProgram({"--clean", dir, "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  std::set<std::string> lines;
  std::size_t lineCount = 0;
  for (std::size_t at = 0; at < dry.out.size(); ++lineCount) {
    const std::size_t end = dry.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line is not ended";
    lines.insert(dry.out.substr(at, end - at));
    at = end + 1;
  }
  std::set<std::string> expected = {dir + "locked\\x1B[2J.tmp\t1 Kb", "将清理: 12 个文件, 清理大小: 12 Kb"};
  for (const Name& name : names) expected.insert(dir + name.printed + "\t1 Kb");
  EXPECT_EQ(lineCount, expected.size());
  EXPECT_EQ(lines, expected);
  for (unsigned char byte : dry.out) EXPECT_TRUE(byte >= 0x20 || byte == '\t' || byte == '\n') << int(byte);

  const Ran clean = RunProgram({"--clean", dir}, "C", true);
  EXPECT_EQ(clean.status, 1) << clean.err;
  EXPECT_EQ(clean.out, dir + "locked\\x1B[2J.tmp: 删除失败\n已经清理: 11 个文件, 清理大小: 11 Kb\n");
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"locked\x1B[2J.tmp", "keep\n.txt"}));

  // A folder's own name reaches the terminal no more than a file's.
  const Ran missing = RunProgram({"--clean", dir + "gone\x1B]0;owned\a"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("gone\\x1B]0;owned\\x07"), std::string::npos) << missing.err;
  for (unsigned char byte : missing.err) EXPECT_TRUE(byte >= 0x20 || byte == '\n') << int(byte);
}

// --older-than: a file a minute older than the age goes, one a minute younger stays,
// in the dry run and the clean alike; the times are set, not waited for.
TEST(CommandLine, OlderThanKeepsWhatWasModifiedWithinTheAge) {
  TempFolder folder;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& [name, ago] : {std::pair{"old.tmp", std::chrono::minutes(12 * 60 + 1)},
                                  std::pair{"young.tmp", std::chrono::minutes(12 * 60 - 1)},
                                  std::pair{"future.tmp", std::chrono::minutes(-60)}}) {
    folder.MakeFile(name, 2048);
    fs::last_write_time(folder.path() / name, now - ago);
  }
  const std::string dir = folder.path().string() + "/";
  const Ran dry = RunProgram({"--clean", dir, "--older-than", "12h", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, dir + "old.tmp\t2 Kb\n将清理: 1 个文件, 清理大小: 2 Kb\n");
  const Ran clean = RunProgram({"--clean", dir, "--older-than=720m"});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.out, "已经清理: 1 个文件, 清理大小: 2 Kb\n");
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"young.tmp", "future.tmp"}));
}

// Qt's own options open the window as for any Qt program: the program is still up, with
// nothing said, when it is stopped. With no display at all, one line says so and names
// what works without one.
TEST(CommandLine, QtsOwnOptionsOpenTheWindowAndNoDisplayIsOneLine) {
  for (const QStringList& options : {QStringList{"-platform", "offscreen"},
                                     QStringList{"-platform", "offscreen", "-reverse", "-style", "fusion"},
                                     QStringList{"--platform", "offscreen", "-style=fusion", "-qwindowtitle", "x"}}) {
    SCOPED_TRACE(options.join(' ').toStdString());
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(FOLDERSWEEP_PROGRAM), options);
    ASSERT_TRUE(window.waitForStarted(10000));
    // A usage error ends the program at once; the window's event loop keeps it up.
    EXPECT_FALSE(window.waitForFinished(1500)) << window.readAllStandardError().toStdString();
    window.kill();
    window.waitForFinished(10000);
    EXPECT_EQ(window.readAllStandardOutput().toStdString(), "");
  }

  const Ran noDisplay = RunProgram({});
  EXPECT_EQ(noDisplay.status, 1);
  EXPECT_EQ(noDisplay.out, "");
  EXPECT_EQ(std::count(noDisplay.err.begin(), noDisplay.err.end(), '\n'), 1) << noDisplay.err;
  EXPECT_NE(noDisplay.err.find("no display"), std::string::npos) << noDisplay.err;
  EXPECT_NE(noDisplay.err.find("--clean"), std::string::npos) << noDisplay.err;
}

}  // namespace
}  // namespace sweep
