// What the portable core needs from the system it runs on. Each back-end (posix, win32)
// implements this header in its own folder; the build picks one by the system it builds
// for. Nothing here throws: a file operation that fails says so with its result.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/text.h"

namespace sweep::platform {

// A file's name exactly as the file system holds it: raw bytes on POSIX, UTF-16 on
// Windows. Deletion always uses this form, never the Text shown in the window, so a name
// that the program's code page cannot hold can never turn into another file's name.
#if defined(_WIN32)
using NativeName = std::wstring;
inline constexpr char kPathSeparator = '\\';
#else
using NativeName = std::string;
inline constexpr char kPathSeparator = '/';
#endif

// What FileSize says of a file that is deleted already and goes when the last program
// that has it open closes it: its name is still in the folder meanwhile, and a scan
// passes it over, so that it is counted once.
inline constexpr std::int64_t kDeletePending = -2;

// When a file was last modified.
using FileTime = std::chrono::system_clock::time_point;

// Why a folder could not be opened.
enum class OpenFailure { None, NotFound, NotAFolder, Other };

struct FileEntry {
  NativeName native;  // for sizing and deleting
  Text text;          // for showing and for the type filter, in the program's code page
};

// Which folder a folder is, whatever path it is reached by: the device and inode on
// POSIX, the volume serial number and file ID on Windows. A folder made later at the same
// path has another identity.
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FolderIdentity&) const = default;
};

// A folder as a listed row remembers it: where it was and which folder it was. It holds
// nothing open, so the folder can be renamed, moved or deleted meanwhile.
struct FolderPin {
  Text path;  // as the run opened it
  FolderIdentity identity;
};

// One opened folder, held open from Open until it is destroyed: everything in between
// happens in the folder that was opened, even when its path is renamed or replaced
// meanwhile. A run opens its folder once, when it starts, and closes it when it ends, so
// no folder stays open between runs. NextFile belongs to one thread at a time; the rest
// may be called from any thread.
class Folder {
 public:
  // The folder that path names, or nullptr when it names no existing folder (an empty
  // path included).
  static std::unique_ptr<Folder> Open(const Text& path);
  // The same for a path in the system's own form, which may name a folder that the
  // program's code page cannot spell (a path given on Windows' command line). `failure`,
  // when given, says why there is no folder.
  static std::unique_ptr<Folder> OpenNative(const NativeName& path, OpenFailure* failure = nullptr);

  // The folder at the pin's path, but only when it is still the pinned folder; nullptr
  // when the path names no folder or another one. The same on every system
  // (platform/folder.cpp).
  static std::unique_ptr<Folder> Reopen(const FolderPin& pin);

  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Where the folder was opened and which folder it is.
  const FolderPin& Pin() const { return pin_; }

  // The next entry that is not a folder (nor a link to one), in the order the system
  // delivers them; hidden and read-only files are included. False at the end, or at the
  // first failure; the listing is closed then.
  bool NextFile(FileEntry& entry);

  // The entry's size in bytes (a link's own size, not its target's); -1 when it is gone;
  // kDeletePending when it was deleted and only waits for another program to close it
  // (on Windows; a POSIX system takes a deleted name away at once). Asks the file system
  // each time, so any thread may call it. With `modified`, the file's last modification
  // is read in the same look and put there (left alone when the size is negative).
  std::int64_t FileSize(const NativeName& name, FileTime* modified = nullptr) const;

  // Deletes the entry (a link itself, never its target; never a folder). True when it
  // was deleted.
  bool Remove(const NativeName& name) const;

  // What SizeAndRemove did with a file, and its size as FileSize gives it.
  enum class Removed { Deleted, KeptForAge, NotDeleted };
  struct Removal {
    Removed what = Removed::NotDeleted;
    std::int64_t bytes = -1;
  };

  // FileSize, then Remove when the size is one (not gone, not kDeletePending) and, with
  // `keepModifiedAfter`, the file was not modified after it (KeptForAge then): for a run
  // that deletes each file as it decides on it. On Windows the file is opened once for
  // all of it, its size and time read from that open and its deletion set on it; on POSIX
  // it is the same two calls as FileSize and Remove. Any thread may call it.
  Removal SizeAndRemove(const NativeName& name, const FileTime* keepModifiedAfter = nullptr) const;

 private:
  struct Impl;  // the back-end's own: what it holds open
  Folder(std::unique_ptr<Impl> impl, FolderPin pin);
  // SizeAndRemove as two calls, FileSize and then Remove (platform/folder.cpp).
  Removal SizeThenRemove(const NativeName& name, const FileTime* keepModifiedAfter) const;
  std::unique_ptr<Impl> impl_;
  FolderPin pin_;
};

// Marks the calling thread as background work, a run's worker: when it and the window's
// thread are both ready to run, the window's thread goes first, so that the window never
// waits long behind a run. The worker still runs whenever a processor is free.
void RunInBackground();

// A Text in the program's code page from UTF-8 source text (captions, status texts).
Text TextFromUtf8(std::string_view utf8);

// A file's name as the window shows it and the type filter reads it: the same bytes on
// POSIX; on Windows, GBK without best fit ("?" for what GBK cannot hold).
Text TextFromNative(const NativeName& name);
// A name or a path as one line of the command line's output shows it: UTF-8, with every
// character that acts on a terminal and every byte or unit that is not valid text escaped
// (text/escaped_name.h).
std::string EscapedNative(const NativeName& name);
// TextFromNative(name) == text, without making the text where the bytes are the same.
bool NativeIsText(const NativeName& name, const Text& text);

}  // namespace sweep::platform
