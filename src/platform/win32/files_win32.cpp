#include <windows.h>
#include <winternl.h>

#include <mutex>
#include <set>
#include <tuple>

#include "platform/platform.h"
#include "platform/win32/text_win32.h"

namespace sweep::platform {

namespace {

// The folder's full path in the "\\?\" form, which has no MAX_PATH limit, ending in "\".
std::wstring LongPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  if (full.rfind(L"\\\\?\\", 0) != 0) {
    if (full.rfind(L"\\\\", 0) == 0) full = L"\\\\?\\UNC\\" + full.substr(2);
    else full = L"\\\\?\\" + full;
  }
  if (full.back() != L'\\') full += L'\\';
  return full;
}

std::int64_t SizeOf(const WIN32_FIND_DATAW& data) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

// A file time (100 ns steps since 1601) on the system clock (which counts from 1970).
FileTime TimeOf(std::int64_t fileTime) {
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
  using Steps = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  return FileTime(std::chrono::duration_cast<FileTime::duration>(Steps(fileTime - kFrom1601To1970)));
}

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

NtCreateFileFn NtCreateFileEntry() {
  static const auto entry = reinterpret_cast<NtCreateFileFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
  return entry;
}

constexpr NTSTATUS kStatusDeletePending = static_cast<NTSTATUS>(0xC0000056);
constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kStatusSharingViolation = static_cast<NTSTATUS>(0xC0000043);
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens the entry of that name inside the folder handle, not by a path: nothing between
// the listing and this can send it to another folder. A folder is refused
// (FILE_NON_DIRECTORY_FILE); a link is opened itself, never its target. The status of the
// open; the handle in file when it succeeded.
NTSTATUS OpenEntry(HANDLE folder, const std::wstring& name, ACCESS_MASK access, HANDLE& file,
                   ULONG share = kShareAll) {
  const NtCreateFileFn create = NtCreateFileEntry();
  if (!create || name.empty() || name.size() > 32767 / sizeof(wchar_t))
    return static_cast<NTSTATUS>(0xC000000D);  // STATUS_INVALID_PARAMETER
  UNICODE_STRING objectName;
  objectName.Length = objectName.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  objectName.Buffer = const_cast<PWSTR>(name.c_str());
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &objectName, 0, folder, nullptr);
  IO_STATUS_BLOCK io;
  file = nullptr;
  return create(&file, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, share, FILE_OPEN,
                FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
}

// One file of one folder: its name there, and its creation and last-write times, so that
// a later file of the same name is another one.
using FileKey = std::tuple<std::uint64_t, std::uint64_t, std::wstring, std::int64_t, std::int64_t>;

// The key of the open file of that name in the folder; false when the system cannot say.
bool KeyOf(HANDLE file, const FolderIdentity& folder, const std::wstring& name, FileKey& key) {
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) return false;
  key = {folder.volume, folder.file, name, basic.CreationTime.QuadPart, basic.LastWriteTime.QuadPart};
  return true;
}

// The files this program deleted while another program had them open: their names stay
// until that program closes them. Windows itself says so of such a file (the open fails
// with STATUS_DELETE_PENDING); Wine does not, and opens it as if nothing had happened, so
// the program remembers them. Only files deleted while held open come here.
class PendingDeletions {
 public:
  void Add(const FileKey& key) {
    const std::lock_guard lock(mutex_);
    keys_.insert(key);
  }
  bool Holds(const FileKey& key) const {
    const std::lock_guard lock(mutex_);
    return keys_.count(key) != 0;
  }
  bool Empty() const {
    const std::lock_guard lock(mutex_);
    return keys_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::set<FileKey> keys_;
};

PendingDeletions& Pending() {
  static PendingDeletions pending;
  return pending;
}

// Where Windows has it (Windows 10 1709 and later, on NTFS), a deletion with POSIX
// semantics takes the name out of the folder at once, even while another program still
// has the file open. The class and flags are those of the Windows 10 SDK.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1, kDispositionPosixSemantics = 0x2;
struct DispositionEx {
  DWORD flags;
};

}  // namespace

struct Folder::Impl {
  // The folder, held open without delete sharing: while a run has it, it cannot be
  // renamed, moved or replaced, so its path keeps naming this folder.
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring path;  // "\\?\...\"
  HANDLE find = INVALID_HANDLE_VALUE;
  bool started = false, ended = false;

  ~Impl() {
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

Folder::Folder(std::unique_ptr<Impl> impl, FolderPin pin) : impl_(std::move(impl)), pin_(std::move(pin)) {}
Folder::~Folder() = default;

std::unique_ptr<Folder> Folder::Open(const Text& path) {
  bool exact = true;
  const std::wstring wide = win32::WideFromText(path, &exact);
  if (!exact) return nullptr;
  return OpenNative(wide);
}

std::unique_ptr<Folder> Folder::OpenNative(const NativeName& path, OpenFailure* failure) {
  OpenFailure ignored;
  OpenFailure& why = failure ? *failure : ignored;
  why = OpenFailure::NotFound;
  if (path.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->path = LongPath(path);
  if (impl->path.empty()) return nullptr;
  impl->handle = CreateFileW(impl->path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (impl->handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A file cannot be opened for listing; what the path names tells why.
    const DWORD attributes = GetFileAttributesW(impl->path.substr(0, impl->path.size() - 1).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      why = OpenFailure::NotAFolder;
    else if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      why = OpenFailure::Other;
    return nullptr;
  }
  why = OpenFailure::Other;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(impl->handle, &info)) return nullptr;
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = OpenFailure::NotAFolder;
    return nullptr;
  }
  FolderPin pin{win32::TextFromWide(path),
                {info.dwVolumeSerialNumber,
                 (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow}};
  why = OpenFailure::None;
  return std::unique_ptr<Folder>(new Folder(std::move(impl), std::move(pin)));
}

bool Folder::NextFile(FileEntry& entry) {
  Impl& f = *impl_;
  WIN32_FIND_DATAW data;
  for (;;) {
    if (f.ended) return false;
    bool found;
    if (!f.started) {
      f.started = true;
      const std::wstring pattern = f.path + L"*";
      f.find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                nullptr, FIND_FIRST_EX_LARGE_FETCH);
      // Before Windows 7 neither the basic information nor the large fetch is known.
      if (f.find == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        f.find = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                  nullptr, 0);
      found = f.find != INVALID_HANDLE_VALUE;
    } else {
      found = FindNextFileW(f.find, &data) != 0;
    }
    if (!found) {
      if (f.find != INVALID_HANDLE_VALUE) FindClose(f.find);
      f.find = INVALID_HANDLE_VALUE;
      f.ended = true;
      return false;
    }
    // Folders, "." and "..", junctions and links to folders all carry the directory bit.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    entry.native = data.cFileName;
    entry.text = TextFromNative(entry.native);
    return true;
  }
}

namespace {

// What the open file is: its standard information, with its last modification when
// asked, and whether it was deleted already and only waits for another program to close
// it. False when the system cannot say.
bool ReadFacts(HANDLE file, const FolderIdentity& folder, const std::wstring& name, FILE_STANDARD_INFO& standard,
               FileTime* modified, bool& pending) {
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)) return false;
  if (modified) {
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) return false;
    *modified = TimeOf(basic.LastWriteTime.QuadPart);
  }
  FileKey key;
  pending = standard.DeletePending || (!Pending().Empty() && KeyOf(file, folder, name, key) && Pending().Holds(key));
  return true;
}

bool Nameable(const std::wstring& name) { return !name.empty() && name.size() <= 32767 / sizeof(wchar_t); }

// Opens the entry to delete it. Alone with the file, the program deletes it when its
// handle closes. When that open is refused, another program has the file open (held): it
// is deleted only if that program shares deletion, and then it may stay until that
// program closes it too.
NTSTATUS OpenToDelete(HANDLE folder, const std::wstring& name, HANDLE& file, bool& held) {
  NTSTATUS status = OpenEntry(folder, name, DELETE | FILE_READ_ATTRIBUTES, file, 0);
  held = status == kStatusSharingViolation;
  if (held) status = OpenEntry(folder, name, DELETE | FILE_READ_ATTRIBUTES, file);
  return status;
}

// Sets the open file's deletion, to happen when its handle closes. True when it was set.
bool MarkDeleted(HANDLE file, const FolderIdentity& folder, const std::wstring& name, bool held) {
  // As DeleteFile does, both refuse a read-only file.
  DispositionEx posix{kDispositionDelete | kDispositionPosixSemantics};
  const bool gone = SetFileInformationByHandle(file, kFileDispositionInfoEx, &posix, sizeof posix) != 0;
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool deleted =
      gone || SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  // Its name stays in the folder until the other program closes it: a later scan must
  // pass it over.
  FileKey key;
  if (deleted && !gone && held && KeyOf(file, folder, name, key)) Pending().Add(key);
  return deleted;
}

}  // namespace

std::int64_t Folder::FileSize(const NativeName& name, FileTime* modified) const {
  HANDLE file;
  const NTSTATUS status = OpenEntry(impl_->handle, name, FILE_READ_ATTRIBUTES, file);
  if (status == kStatusDeletePending) return kDeletePending;
  if (status == kStatusObjectNameNotFound) return -1;
  if (status >= 0) {
    FILE_STANDARD_INFO standard;
    bool pending = false;
    const bool known = ReadFacts(file, pin_.identity, name, standard, modified, pending);
    CloseHandle(file);
    if (known) return pending ? kDeletePending : standard.EndOfFile.QuadPart;
  }
  // A name that cannot be opened as a file (it became a folder, say) is sized by its
  // entry in the folder, asked afresh: the listing's own figure belongs to its thread.
  WIN32_FIND_DATAW data;
  const std::wstring path = impl_->path + name;
  HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                 nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return -1;
  FindClose(find);
  if (modified)
    *modified = TimeOf((static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime);
  return SizeOf(data);
}

bool Folder::Remove(const NativeName& name) const {
  if (!Nameable(name)) return false;
  if (!NtCreateFileEntry()) return DeleteFileW((impl_->path + name).c_str()) != 0;
  HANDLE file;
  bool held = false;
  if (OpenToDelete(impl_->handle, name, file, held) < 0) return false;
  const bool deleted = MarkDeleted(file, pin_.identity, name, held);
  CloseHandle(file);
  return deleted;
}

Folder::Removal Folder::SizeAndRemove(const NativeName& name, const FileTime* keepModifiedAfter) const {
  if (!Nameable(name) || !NtCreateFileEntry()) return SizeThenRemove(name, keepModifiedAfter);
  // On NTFS the open is most of what a deletion costs: one open serves the size, the
  // time and the deletion.
  Removal removal;
  HANDLE file;
  bool held = false;
  const NTSTATUS status = OpenToDelete(impl_->handle, name, file, held);
  if (status == kStatusObjectNameNotFound) return removal;
  if (status == kStatusDeletePending) {
    removal.bytes = kDeletePending;
    return removal;
  }
  // Refused for deletion (held without delete sharing, no right to delete, a folder now):
  // what FileSize and Remove say of it apart is what it is.
  if (status < 0) return SizeThenRemove(name, keepModifiedAfter);
  FILE_STANDARD_INFO standard;
  FileTime modified;
  bool pending = false;
  if (!ReadFacts(file, pin_.identity, name, standard, keepModifiedAfter ? &modified : nullptr, pending)) {
    CloseHandle(file);
    return SizeThenRemove(name, keepModifiedAfter);
  }
  if (pending) {
    removal.bytes = kDeletePending;
  } else {
    removal.bytes = standard.EndOfFile.QuadPart;
    if (keepModifiedAfter && modified > *keepModifiedAfter) removal.what = Removed::KeptForAge;
    else if (MarkDeleted(file, pin_.identity, name, held)) removal.what = Removed::Deleted;
  }
  CloseHandle(file);
  return removal;
}

void RunInBackground() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

}  // namespace sweep::platform
