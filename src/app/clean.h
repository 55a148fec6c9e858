// A clean of one folder with no window, through the same model, scan and list deletion as
// the window's visual runs, for the command line.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cleaning/cleaning.h"
#include "platform/platform.h"
#include "text/text.h"
#include "window/control_table.h"

namespace sweep {

struct CleanChoices {
  bool everyFile = false;
  // The check boxes to check, the others cleared; none keeps the window's starting choice.
  std::optional<std::vector<Control>> types;
  AgeGuard guard;
  bool dryRun = false;
};

struct CleanReport {
  struct Listed {
    platform::NativeName name;
    Text size;  // as the size column shows it
  };
  std::vector<Listed> listed;                // dry run: each file that would go
  std::vector<platform::NativeName> failed;  // each file that could not be deleted
  // The count and the freed size as the window shows them; for a dry run, what they
  // would show once every listed file went.
  Text count, size, unit;
};

// Lists the files of the open folder that the choices take, then deletes them row by
// row, as a visual run does, so that every file that could not go keeps its row and its
// status. A dry run only lists them.
CleanReport CleanFolder(std::unique_ptr<platform::Folder> folder, const CleanChoices& choices);

}  // namespace sweep
