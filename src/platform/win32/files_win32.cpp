#include <windows.h>
#include <winternl.h>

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

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

NtCreateFileFn NtCreateFileEntry() {
  static const auto entry = reinterpret_cast<NtCreateFileFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
  return entry;
}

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
  if (path.empty()) return nullptr;
  bool exact = true;
  const std::wstring wide = win32::WideFromText(path, &exact);
  if (!exact) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->path = LongPath(wide);
  if (impl->path.empty()) return nullptr;
  impl->handle = CreateFileW(impl->path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (impl->handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(impl->handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return nullptr;
  FolderPin pin{path,
                {info.dwVolumeSerialNumber,
                 (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow}};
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

std::int64_t Folder::FileSize(const NativeName& name) const {
  // Asked afresh, as the listing's own figure would belong to the listing's thread.
  WIN32_FIND_DATAW data;
  const std::wstring path = impl_->path + name;
  HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                 nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return -1;
  FindClose(find);
  return SizeOf(data);
}

bool Folder::Remove(const NativeName& name) const {
  if (name.empty() || name.size() > 32767 / sizeof(wchar_t)) return false;
  const NtCreateFileFn create = NtCreateFileEntry();
  if (!create) return DeleteFileW((impl_->path + name).c_str()) != 0;
  // Opened by its name inside the folder the run holds, not by a path: nothing between
  // the listing and the deletion can send it to another folder. A folder is refused
  // (FILE_NON_DIRECTORY_FILE); a link is opened and deleted itself, never its target.
  UNICODE_STRING objectName;
  objectName.Length = objectName.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  objectName.Buffer = const_cast<PWSTR>(name.c_str());
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &objectName, 0, impl_->handle, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE file = nullptr;
  const NTSTATUS status =
      create(&file, DELETE | SYNCHRONIZE, &attributes, &io, nullptr, 0,
             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
             FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
             nullptr, 0);
  if (status < 0) return false;
  // As DeleteFile does, this refuses a read-only file.
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool deleted =
      SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  CloseHandle(file);
  return deleted;
}

void RunInBackground() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

}  // namespace sweep::platform
