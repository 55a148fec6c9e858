// What every back-end's Folder shares: a reopened folder is the pinned one or none.
#include "platform/platform.h"

namespace sweep::platform {

std::unique_ptr<Folder> Folder::Reopen(const FolderPin& pin) {
  std::unique_ptr<Folder> folder = Open(pin.path);
  if (!folder || folder->Pin().identity != pin.identity) return nullptr;
  return folder;
}

}  // namespace sweep::platform
