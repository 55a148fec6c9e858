// The program's command line: the arguments it takes, and a clean of one folder with no
// window, through the same model, Start command and deletion as the window's runs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/text.h"
#include "window/control_table.h"

namespace sweep {

struct CommandLine {
  enum class Action { Window, Help, Version, Clean, UsageError };
  Action action = Action::Window;
  Text folder;            // Clean: the folder, as given
  bool everyFile = false;  // Clean: --every-file
  // Clean: --types, the check boxes to check (the others cleared); none given keeps the
  // window's starting choice.
  std::optional<std::vector<Control>> types;
  bool dryRun = false;
  std::string error;  // UsageError: what was wrong, in one line
};

// Reads the arguments after the program's name. No argument at all starts the window.
// A folder that names nothing, or no folder, is a usage error too: nothing is deleted.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

// The type names --types takes, in the order of the window's check boxes.
std::span<const char* const> TypeNames();

struct CleanReport {
  bool opened = false;           // false: the folder could not be opened; nothing was done
  std::vector<Text> listed;      // dry run: each file that would go, by its name
  std::vector<Text> listedSizes; // dry run: each one's size as the size column shows it
  std::vector<Text> failed;      // each file that could not be deleted, by its name
  Text failedStatus;             // the status such a file's row shows
  Text count;                    // the count and the freed size as the window shows them
  Text size;
  Text unit;
};

// Cleans the folder with the choices given, the window's starting choices otherwise:
// lists the files the choices take, then deletes them row by row, as a visual run does.
// A dry run only lists them.
CleanReport CleanFolder(const CommandLine& command);

}  // namespace sweep
