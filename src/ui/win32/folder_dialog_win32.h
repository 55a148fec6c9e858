// The folder dialog of the Windows program: the shell's own folder dialog.
#pragma once

#include "platform/folder_dialog.h"

namespace sweep::win32 {

class ShellFolderDialog : public platform::FolderDialog {
 public:
  Text Browse(const platform::BrowseParameters& parameters) override;
};

}  // namespace sweep::win32
