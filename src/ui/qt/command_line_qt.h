// The Linux program's command line: Qt's own options, which open the window, and a run
// that is not the window, printed on the standard streams in the user's language.
#pragma once

#include <span>

#include "app/command_line.h"

namespace sweep {

// The options every Qt program takes (-platform, -style, -reverse, -display...).
std::span<const ToolkitOption> QtOptions();

// Runs a command line that is not the window, with no display, and returns its exit
// status.
int RunQtCommandLine(int argc, char** argv, const CommandLine& command);

}  // namespace sweep
