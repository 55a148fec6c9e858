#include "app/command_line.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "app/program.h"
#include "cleaning/cleaning.h"

namespace sweep {

namespace {

constexpr std::array<const char*, 8> kTypeNames{"tmp", "bak", "log", "ckh", "old", "gid", "_mp", "none"};
constexpr std::array<Control, 8> kTypeBoxes{
    Control::选择框1, Control::选择框2, Control::选择框3, Control::选择框4,
    Control::选择框5, Control::选择框6, Control::选择框7, Control::选择框8,
};

CommandLine Usage(std::string error) {
  CommandLine command;
  command.action = CommandLine::Action::UsageError;
  command.error = std::move(error);
  return command;
}

bool IsFolder(const Text& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(path), error);
}

// "tmp,log" -> its check boxes; an unknown or repeated name, or an empty list, is an error.
std::optional<std::vector<Control>> ParseTypes(const std::string& list, std::string& error) {
  std::vector<Control> boxes;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string name = list.substr(at, end - at);
    std::size_t i = 0;
    while (i < kTypeNames.size() && name != kTypeNames[i]) ++i;
    if (i == kTypeNames.size()) {
      error = "unknown file type '" + name + "' in --types (known: tmp,bak,log,ckh,old,gid,_mp,none)";
      return std::nullopt;
    }
    for (Control box : boxes)
      if (box == kTypeBoxes[i]) {
        error = "file type '" + name + "' given twice in --types";
        return std::nullopt;
      }
    boxes.push_back(kTypeBoxes[i]);
    if (end == list.size()) break;
    at = end + 1;
  }
  return boxes;
}

}  // namespace

std::span<const char* const> TypeNames() { return kTypeNames; }

CommandLine ParseCommandLine(std::span<const std::string> arguments) {
  CommandLine command;
  if (arguments.empty()) return command;
  bool clean = false;
  bool folderGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") {
      command.action = CommandLine::Action::Help;
      return command;
    }
    if (a == "--version") {
      command.action = CommandLine::Action::Version;
      return command;
    }
    if (a == "--clean") {
      if (clean) return Usage("--clean given twice");
      clean = true;
      if (i + 1 == arguments.size()) return Usage("--clean needs a folder");
      command.folder = arguments[++i];
      folderGiven = true;
    } else if (a == "--every-file") {
      command.everyFile = true;
    } else if (a == "--types" || a.starts_with("--types=")) {
      if (command.types) return Usage("--types given twice");
      std::string list;
      if (a == "--types") {
        if (i + 1 == arguments.size()) return Usage("--types needs a list of file types");
        list = arguments[++i];
      } else {
        list = a.substr(8);
      }
      std::string error;
      command.types = ParseTypes(list, error);
      if (!command.types) return Usage(error);
    } else if (a == "--dry-run") {
      command.dryRun = true;
    } else if (a.starts_with("-")) {
      return Usage("unknown option '" + a + "'");
    } else {
      return Usage("unexpected argument '" + a + "'");
    }
  }
  if (!clean) return Usage("--every-file, --types and --dry-run go with --clean FOLDER");
  if (command.everyFile && command.types) return Usage("--every-file and --types exclude each other");
  if (!folderGiven || command.folder.empty()) return Usage("--clean needs a folder");
  if (!IsFolder(command.folder)) return Usage("'" + command.folder + "' is not a folder");
  command.action = CommandLine::Action::Clean;
  return command;
}

CleanReport CleanFolder(const CommandLine& command) {
  CleanReport report;
  report.failedStatus = NotDeletedStatus();
  // No folder dialog and no addresses: this program never shows a window.
  Program program(nullptr, nullptr);
  MainWindow& window = program.window();
  if (command.everyFile) window.SetChecked(Control::删除方式_全部, true);
  if (command.types) {
    window.SetChecked(Control::删除方式_针对, true);
    for (Control box : kTypeBoxes) window.SetChecked(box, false);
    for (Control box : *command.types) window.SetChecked(box, true);
  }
  // A visual run lists each file before deleting it, so that every file that could not
  // be deleted keeps its row and its status.
  window.SetChecked(Control::操作方式_可视, true);
  window.WriteText(Control::输入_清理目录, command.folder);

  if (command.dryRun) {
    std::unique_ptr<platform::Folder> folder = platform::Folder::Open(command.folder);
    if (!folder) return report;
    report.opened = true;
    const std::atomic<bool> stop{false};
    FolderScan(window, *folder, stop);
  } else {
    if (program.startCommand().Start() != StartCommand::StartResult::Started) return report;
    report.opened = true;
    program.startCommand().Wait();
  }
  const int rows = window.RowCount(kList);
  for (int row = 0; row < rows; ++row) {
    const Text name = window.GetCell(kList, row, kNameColumn);
    if (command.dryRun) {
      report.listed.push_back(name);
      report.listedSizes.push_back(window.GetCell(kList, row, kSizeColumn));
    } else if (window.GetCell(kList, row, kStatusColumn) != DeletedStatus()) {
      report.failed.push_back(name);
    }
  }
  report.count = window.ReadText(Control::结果_已经删除);
  report.size = window.ReadText(Control::结果_清理大小);
  report.unit = window.ReadText(Control::结果_大小单位);
  return report;
}

}  // namespace sweep
