// The Windows program's command line: its arguments in UTF-16 as Windows gives them, and
// a run that is not the window, written wherever the program's output goes: the console
// it was started from, a file or a pipe it was redirected to, or nowhere (a scheduled
// task with no console, whose exit code is what the task records).
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace sweep::win32 {

// The arguments after the program's name, as the system has them.
std::vector<std::wstring> ProgramArguments();

// The arguments as the parser reads them (UTF-8) and what they ask for.
CommandLine ParseProgramArguments(const std::vector<std::wstring>& arguments);

// Runs a command line that is not the window and returns its exit status. The folder is
// taken from its argument in UTF-16, so a path that GBK cannot spell is cleaned all the
// same. `attachConsole`: a window program started from a console has none of its own,
// and writes to its parent's.
int RunCommandLine(const CommandLine& command, const std::vector<std::wstring>& arguments, bool attachConsole);

}  // namespace sweep::win32
