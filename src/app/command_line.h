// The program's command line: what its arguments ask for. A clean of one folder with no
// window (app/clean.h) and its output (app/command_run.h) are apart from this.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window/control_table.h"

namespace sweep {

struct CommandLine {
  enum class Action { Window, Help, Version, Clean, UsageError };
  Action action = Action::Window;
  // Clean: the folder as given, and which argument it was, for a program that keeps its
  // arguments in another form (Windows' UTF-16).
  std::string folder;
  std::size_t folderArgument = 0;
  bool everyFile = false;  // --every-file
  // --types: the check boxes to check (the others cleared); none given keeps the window's
  // starting choice.
  std::optional<std::vector<Control>> types;
  // --older-than: files modified more lately than this are kept.
  std::optional<std::chrono::seconds> olderThan;
  bool dryRun = false;
  std::string error;  // UsageError: what was wrong, in one line (names escaped)
};

// An option of the toolkit the window is made with (Qt's -platform, -style...), which
// opens the window as it does for any program of that toolkit.
struct ToolkitOption {
  std::string_view name;  // with its single dash, as "-platform"
  bool takesValue;        // in the next argument
  bool joinedValue = false;  // or after "=", as "-style=fusion"
};

// Reads the arguments after the program's name. No argument at all, or only the
// toolkit's options, opens the window. Any of the program's own options makes it a
// command-line run, in which the toolkit's options are passed over; an argument that is
// neither is a usage error. Whether the folder exists is for the clean to find out.
CommandLine ParseCommandLine(std::span<const std::string> arguments,
                             std::span<const ToolkitOption> toolkit = {});

// "30m", "12h", "7d": a whole number with one unit (s, m, h, d or w). Nothing for a
// malformed, negative or absurdly large age.
std::optional<std::chrono::seconds> ParseAge(std::string_view text);

// The text of --help, with the file types and the age units as the program takes them.
std::string HelpText();

}  // namespace sweep
