/*
 * Carries out a parsed CommandLine and prints through a CommandOutput. Help, version and usage
 * errors each print one message and return. Any other action opens the folder, cleans it with
 * CleanFolder using choices taken from the command line, and prints the result. That output is one
 * line per listed or failed file and a summary filled in from a template by Words and ReplaceAll.
 * Open failures and failed deletions are mapped to the exit codes the help describes.
 */
#include "app/command_run.h"

#include <chrono>

#include "app/clean.h"

namespace sweep {

namespace {

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // The search resumes after the inserted text, so a replacement that contains the searched text,
  // such as "%n" by "%n%n", is not scanned again and the loop ends.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The path of a file in the folder as given, for one line of output.
std::string ShownPath(const platform::NativeName& folder, const platform::NativeName& name) {
  platform::NativeName path = folder;
  // Either the native separator or '/' counts as a trailing separator, so "dir/" is not given a
  // second one.
  const bool separated = !path.empty() && (path.back() == platform::kPathSeparator || path.back() == '/');
  if (!separated) path += static_cast<platform::NativeName::value_type>(platform::kPathSeparator);
  return platform::EscapedNative(path + name);
}

std::string Quoted(const platform::NativeName& folder) { return "'" + platform::EscapedNative(folder) + "'"; }

CleanChoices ChoicesOf(const CommandLine& command) {
  CleanChoices choices;
  choices.everyFile = command.everyFile;
  choices.types = command.types;
  choices.dryRun = command.dryRun;
  // One moment for the whole run: a file must have been left alone for the whole age
  // before the run began.
  if (command.olderThan)
    choices.guard.keepModifiedAfter = std::chrono::system_clock::now() - *command.olderThan;
  return choices;
}

}  // namespace

std::string CommandOutput::Words(const char* text, const std::string& count) {
  std::string words = text;
  ReplaceAll(words, "%n", count);
  return words;
}

int RunCommandLine(const CommandLine& command, const platform::NativeName& folder, CommandOutput& output,
                   std::string_view version) {
  using Action = CommandLine::Action;
  switch (command.action) {
    case Action::Help: {
      const std::string help = HelpText();
      // Drops the last character, the newline HelpText ends with.
      output.Out(std::string_view(help).substr(0, help.size() - 1));
      return kExitDone;
    }
    case Action::Version:
      output.Out("foldersweep " + std::string(version));
      return kExitDone;
    case Action::UsageError:
      output.Err("foldersweep: " + command.error + " (see foldersweep --help)");
      return kExitUsage;
    case Action::Window:
    case Action::Clean:
      break;
  }

  platform::OpenFailure failure = platform::OpenFailure::None;
  std::unique_ptr<platform::Folder> opened = platform::Folder::OpenNative(folder, &failure);
  if (!opened) {
    // A missing path or a non-folder is a usage error (exit 2); any other failure to open means
    // the files could not all be dealt with (exit 1).
    switch (failure) {
      case platform::OpenFailure::NotFound:
        output.Err("foldersweep: there is no folder " + Quoted(folder) + " (see foldersweep --help)");
        return kExitUsage;
      case platform::OpenFailure::NotAFolder:
        output.Err("foldersweep: " + Quoted(folder) + " is not a folder (see foldersweep --help)");
        return kExitUsage;
      default:
        output.Err("foldersweep: cannot open the folder " + Quoted(folder));
        return kExitNotAll;
    }
  }

  const CleanReport report = CleanFolder(std::move(opened), ChoicesOf(command));
  for (const CleanReport::Listed& file : report.listed)
    output.Out(ShownPath(folder, file.name) + "\t" + file.size + " Kb");
  for (const platform::NativeName& name : report.failed)
    output.Out(ShownPath(folder, name) + ": " + output.Words("删除失败", {}));
  std::string summary = output.Words(
      command.dryRun ? "将清理: %n 个文件, 清理大小: %1 %2" : "已经清理: %n 个文件, 清理大小: %1 %2", report.count);
  ReplaceAll(summary, "%1", report.size);
  ReplaceAll(summary, "%2", report.unit);
  output.Out(summary);
  // A dry run deletes nothing, so its failed list stays empty and it always exits with kExitDone.
  return report.failed.empty() ? kExitDone : kExitNotAll;
}

}  // namespace sweep
