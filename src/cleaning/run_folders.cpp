/*
 * Holds the run's open folders, its own first, and finds one by pin: an open folder of the same
 * identity, else a reopen, whose failure is remembered.
 */
#include <algorithm>

#include "cleaning/cleaning.h"

namespace sweep {

RunFolders::RunFolders(std::unique_ptr<platform::Folder> opened) {
  if (opened) open_.push_back(std::move(opened));
}

platform::Folder* RunFolders::Opened() const { return open_.empty() ? nullptr : open_.front().get(); }

platform::Folder* RunFolders::Find(const platform::FolderPin& pin) {
  // The same folder under another path is still the same folder.
  for (const auto& folder : open_)
    if (folder->Pin().identity == pin.identity) return folder.get();
  // A failure counts only for the same identity at the same path; another path is tried afresh.
  const auto seen = [&pin](const platform::FolderPin& gone) {
    return gone.identity == pin.identity && gone.path == pin.path;
  };
  if (std::any_of(gone_.begin(), gone_.end(), seen)) return nullptr;
  std::unique_ptr<platform::Folder> reopened = platform::Folder::Reopen(pin);
  if (!reopened) {
    gone_.push_back(pin);
    return nullptr;
  }
  open_.push_back(std::move(reopened));
  return open_.back().get();
}

}  // namespace sweep
