// The command line's arguments as the parser reads them, and the age an --older-than
// takes; the lists of file types that the documentation gives against the program's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "window/file_types.h"

namespace sweep {
namespace {

using Action = CommandLine::Action;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The third field is set only for "-style"; the cases below expect "-style=fusion" to be taken and
// "-platform=offscreen" to be refused, while "-platform" needs a following value and "-reverse"
// stands alone.
constexpr ToolkitOption kToolkit[] = {{"-platform", true}, {"-style", true, true}, {"-reverse", false}};

// Every test parses against the same toolkit table, so only the arguments vary from case to case.
CommandLine Parse(const std::vector<std::string>& arguments) { return ParseCommandLine(arguments, kToolkit); }

TEST(CommandLine, WhatTheArgumentsAskFor) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
  };
  const Case cases[] = {
      {{}, Action::Window},
      // The toolkit's own options open the window, in either spelling.
      {{"-platform", "offscreen"}, Action::Window},
      {{"--platform", "offscreen", "-reverse"}, Action::Window},
      {{"-style=fusion"}, Action::Window},
      {{"--help"}, Action::Help},
      {{"-h"}, Action::Help},
      {{"--version"}, Action::Version},
      {{"-platform", "offscreen", "--version"}, Action::Version},
      {{"--clean", "/x"}, Action::Clean},
      {{"--clean=/x", "--dry-run"}, Action::Clean},
      {{"--dry-run", "--clean", "/x", "--older-than", "7d"}, Action::Clean},
      {{"--clean", "/x", "--older-than=30m", "--types", "TMP,bak,"}, Action::Clean},
      // A folder whose name begins with a dash is still the folder.
      {{"--clean", "-x"}, Action::Clean},
      {{"--bogus"}, Action::UsageError},
      {{"somefolder"}, Action::UsageError},
      {{"-platform"}, Action::UsageError},
      {{"-platform=offscreen"}, Action::UsageError},
      {{"--clean"}, Action::UsageError},
      {{"--clean="}, Action::UsageError},
      {{"--clean", "/x", "--clean", "/y"}, Action::UsageError},
      {{"--clean", "/x", "extra"}, Action::UsageError},
      {{"--clean", "/x", "--types"}, Action::UsageError},
      {{"--clean", "/x", "--types", "zip"}, Action::UsageError},
      {{"--clean", "/x", "--types", ","}, Action::UsageError},
      {{"--clean", "/x", "--types", "tmp,TMP"}, Action::UsageError},
      {{"--clean", "/x", "--every-file", "--types", "tmp"}, Action::UsageError},
      {{"--clean", "/x", "--older-than"}, Action::UsageError},
      {{"--clean", "/x", "--older-than", "7"}, Action::UsageError},
      {{"--clean", "/x", "--older-than", "7d", "--older-than", "7d"}, Action::UsageError},
      {{"--every-file"}, Action::UsageError},
      {{"--older-than", "1h"}, Action::UsageError},
      {{"--dry-run", "-platform", "offscreen"}, Action::UsageError},
  };
  // Each case is parsed on its own; a failure prints the arguments and the parser's error.
  for (const Case& c : cases) {
    std::string shown;
    // Brackets around each argument make an empty or space-holding argument visible in the failure
    // message.
    for (const std::string& a : c.arguments) shown += "[" + a + "] ";
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.action, c.action) << shown << command.error;
    // The error text must be non-empty exactly when the action is UsageError, so no success
    // carries an error and no refusal comes without one.
    EXPECT_EQ(command.action == Action::UsageError, !command.error.empty()) << shown;
  }
}

TEST(CommandLine, TheCleansChoices) {
  // --types may come before --clean; "-dir" after --clean is taken as the folder although it
  // starts with a dash.
  const CommandLine command = Parse({"--types=Log,none,", "--clean", "-dir", "--older-than", "12h", "--dry-run"});
  ASSERT_EQ(command.action, Action::Clean) << command.error;
  EXPECT_EQ(command.folder, "-dir");
  // folderArgument counts from zero: "--types=...", "--clean", "-dir" puts the folder at 2.
  EXPECT_EQ(command.folderArgument, 2u);
  // "Log,none," matches names regardless of case, ignores the trailing comma and keeps the order
  // given.
  EXPECT_EQ(command.types, (std::vector<Control>{Control::选择框3, Control::选择框8}));
  EXPECT_EQ(command.olderThan, hours(12));
  EXPECT_TRUE(command.dryRun);
  EXPECT_FALSE(command.everyFile);

  // Only the first '=' splits "--clean=/a=b", so the folder keeps its own '='.
  const CommandLine plain = Parse({"--clean=/a=b"});
  ASSERT_EQ(plain.action, Action::Clean);
  EXPECT_EQ(plain.folder, "/a=b");
  // Neither --types nor --older-than was given, so both stay unset rather than taking a default
  // here.
  EXPECT_FALSE(plain.types);
  EXPECT_FALSE(plain.olderThan);
}

// An error names what was wrong, and a hostile argument stays on the error's one line.
TEST(CommandLine, AnErrorIsOneLineAndSaysWhatWasWrong) {
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  // The newline and the escape byte are expected as \x0A and \x1B, so the error stays on one line
  // and sends no control characters to a terminal.
  const Case cases[] = {
      {{"--bo\ngus\x1B[2J"}, "unknown option '--bo\\x0Agus\\x1B[2J'"},
      {{"--clean", "/x", "--types", "zip"}, "unknown file type 'zip' in --types (known: tmp,bak,log,ckh,old,gid,_mp,none)"},
      {{"--clean", "/x", "--older-than", "-1d"}, "not '-1d'"},
  };
  for (const Case& c : cases) {
    const CommandLine command = Parse(c.arguments);
    EXPECT_NE(command.error.find(c.says), std::string::npos) << command.error;
    EXPECT_EQ(command.error.find('\n'), std::string::npos) << command.error;
  }
}

// An age is digits then one unit letter s, m, h, d or w in either case; leading zeros are allowed
// and 0d gives zero.
TEST(CommandLine, Ages) {
  struct Case {
    const char* text;
    std::optional<seconds> age;
  };
  // No sign, space, fraction, other unit or missing part is taken, and counts as large as the last
  // two give no age.
  const Case cases[] = {
      {"30m", minutes(30)}, {"12h", hours(12)},  {"7d", hours(24 * 7)}, {"2w", hours(24 * 14)},
      {"90s", seconds(90)}, {"0d", seconds(0)},  {"7D", hours(24 * 7)}, {"007h", hours(7)},
      {"", std::nullopt},   {"7", std::nullopt}, {"d", std::nullopt},   {"-1d", std::nullopt},
      {"+1d", std::nullopt}, {"1.5h", std::nullopt}, {"7y", std::nullopt}, {" 7d", std::nullopt},
      {"7 d", std::nullopt}, {"99999999999999999999d", std::nullopt}, {"400000w", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAge(c.text), c.age) << "'" << c.text << "'";
}

TEST(CommandLine, TheHelpListsEveryTypeAndEveryUnit) {
  const std::string help = HelpText();
  // The help names every file type, spells out each unit letter with its word and states the
  // default list.
  for (const FileType& type : kFileTypes) EXPECT_NE(help.find(type.name), std::string::npos) << type.name;
  for (const char* unit : {"s seconds", "m minutes", "h hours", "d days", "w weeks"})
    EXPECT_NE(help.find(unit), std::string::npos) << unit;
  EXPECT_NE(help.find("default: tmp,none"), std::string::npos) << help;
}

#if defined(FOLDERSWEEP_SOURCE_DIR)
// The README and the manual page give --types the names the program takes, in order.
TEST(CommandLine, TheDocumentationListsTheProgramsTypes) {
  std::string names;
  // Names are joined with "," alone, the exact form --types takes.
  for (const FileType& type : kFileTypes) names += (names.empty() ? "" : ",") + std::string(type.name);
  std::string manual;  // the manual page writes the list with ", " and the no-suffix type apart
  for (const FileType& type : kFileTypes)
    if (!type.noSuffix) manual += std::string(type.name) + ", ";
  for (const auto& [file, list] : {std::pair{"README.md", "--types " + names},
                                   std::pair{"packaging/linux/foldersweep.1", manual + "and none"}}) {
    std::ifstream in(std::string(FOLDERSWEEP_SOURCE_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    // A missing file reads as empty text, so this stops with the file's name instead of failing on
    // the search below.
    ASSERT_FALSE(text.str().empty()) << file;
    EXPECT_NE(text.str().find(list), std::string::npos) << file << " should list: " << list;
  }
}
#endif

}  // namespace
}  // namespace sweep
