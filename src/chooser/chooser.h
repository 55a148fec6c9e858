// The folder chooser: the button that fills the read-only folder box from the system's
// folder dialog. Runs on the window's thread.
#pragma once

#include "platform/folder_dialog.h"
#include "platform/platform.h"
#include "window/main_window.h"

namespace sweep {

// The click on "选择目录": asks for a folder and writes it into the folder box, ending in
// the path separator. A cancelled dialog leaves the box as it was.
void ChooseFolder(MainWindow& window, platform::FolderDialog& dialog);

// The path as the folder box holds it: ending in the separator, which is added unless
// the last character already is one. Characters, not bytes: in GBK the second byte of a
// double-byte character can be the backslash.
Text WithTrailingSeparator(Text path, CodePage cp = ProgramCodePage(),
                           char separator = platform::kPathSeparator);

// Shows the dialog with initialFolder preselected; the chosen path, or the empty text.
Text BrowseForFolder(platform::FolderDialog& dialog, const Text& title, const Text& initialFolder);

int BrowseCallback(platform::FolderDialogWindow& dialogWindow, platform::BrowseMessage message,
                   const Text* selectedPath, std::intptr_t data);

// Carries the folder to preselect into the dialog, and then holds the last path it gave.
const Text& RememberedFolder();
void ReleaseRememberedFolder();

}  // namespace sweep
