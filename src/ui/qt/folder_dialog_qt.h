// The folder dialog of the Linux program: a tree of the folders, the home folder's above
// "/", a path box that chooses the folder typed or pasted into it, and a line for the
// status text, as the system's folder dialog is on Windows. Unlike
// the desktop's and Qt's own file dialogs it lists, and gives back, every folder by its
// name's own bytes, whether or not they are UTF-8.
#pragma once

#include "platform/folder_dialog.h"

namespace sweep {

class QtFolderDialog : public platform::FolderDialog {
 public:
  Text Browse(const platform::BrowseParameters& parameters) override;
};

}  // namespace sweep
