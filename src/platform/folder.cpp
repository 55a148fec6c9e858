// What every back-end's Folder shares: a reopened folder is the pinned one or none, and a
// file sized and then deleted in two calls.
#include "platform/platform.h"

namespace sweep::platform {

std::unique_ptr<Folder> Folder::Reopen(const FolderPin& pin) {
  std::unique_ptr<Folder> folder = Open(pin.path);
  if (!folder || folder->Pin().identity != pin.identity) return nullptr;
  return folder;
}

Folder::Removal Folder::SizeThenRemove(const NativeName& name, const FileTime* keepModifiedAfter) const {
  FileTime modified;
  Removal removal;
  removal.bytes = FileSize(name, keepModifiedAfter ? &modified : nullptr);
  if (removal.bytes < 0) return removal;
  if (keepModifiedAfter && modified > *keepModifiedAfter) removal.what = Removed::KeptForAge;
  else if (Remove(name)) removal.what = Removed::Deleted;
  return removal;
}

}  // namespace sweep::platform
