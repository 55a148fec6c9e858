// What the POSIX back-end shares with the Linux window, which lists folders of its own.
#pragma once

namespace sweep::platform::posix {

// Whether the entry `name` of the open folder `folderFd`, of the listing's type `type`
// (a dirent's d_type), is a folder. A link is followed: a link to a folder is a folder,
// a dangling link is not.
bool IsFolderEntry(int folderFd, const char* name, unsigned char type);

}  // namespace sweep::platform::posix
