// A command-line run that is not the window: the help, the version, a usage error, or a
// clean of one folder with its lines of output and its exit status.
#pragma once

#include <string>
#include <string_view>

#include "app/command_line.h"
#include "platform/platform.h"

namespace sweep {

// Where the lines go and in which words: each program writes them its own way (the
// standard streams on Linux; the console, or whatever the output is redirected to, on
// Windows) and in its user's language.
class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  // One line or more, UTF-8, without the last line's end.
  virtual void Out(std::string_view lines) = 0;
  virtual void Err(std::string_view lines) = 0;
  // A text of the program (UTF-8, Chinese as written) in the user's language, in the
  // grammatical number of `count` (the figure its %n stands for) when it has one. As
  // written, with %n replaced, unless the program translates.
  virtual std::string Words(const char* text, const std::string& count);
};

// Exit statuses: every chosen file went; some could not go, or the folder could not be
// opened; a usage error, with nothing deleted.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNotAll = 1;
inline constexpr int kExitUsage = 2;

// Runs the command and returns its exit status. `folder` is the folder to clean in the
// system's own form (the argument as given, which on Windows may hold what the program's
// code page cannot).
int RunCommandLine(const CommandLine& command, const platform::NativeName& folder, CommandOutput& output,
                   std::string_view version);

}  // namespace sweep
