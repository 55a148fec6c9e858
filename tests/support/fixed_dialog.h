// Stands in for the system's folder dialog: the user picks `choice`, or cancels when it
// is empty.
#pragma once

#include "platform/folder_dialog.h"

namespace sweep::testing {

class FixedDialog : public platform::FolderDialog {
 public:
  Text choice;
  int shown = 0;  // how often the dialog was opened
  Text Browse(const platform::BrowseParameters&) override {
    ++shown;
    return choice;
  }
};

}  // namespace sweep::testing
