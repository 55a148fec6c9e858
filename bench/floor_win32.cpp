// The Windows program's own floors, for the benchmark's --view win32: the least a run can
// cost through Win32 (under Wine, through Wine), with no window, no model and none of the
// program's code. Each lists the folder with FindFirstFileExW (the basic information, the
// large fetch) and judges each name by the starting choices' rule, written again here:
//   listed   deletes each junk file with DeleteFileW and adds up the listing's sizes;
//   handle   opens each junk file once, relative to the folder's handle, reads its size
//            from that handle, marks it for deletion on it and closes it.
// It reports run_ms, count and bytes as the benchmark's other children do.
//
//   sweep_bench_floor.exe --child listed|handle --folder FOLDER
#include <windows.h>
#include <winternl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Junk by the starting choices: a suffix of tmp in any case, or no "." at all.
bool Junk(const wchar_t* name) {
  const wchar_t* dot = std::wcsrchr(name, L'.');
  if (!dot) return true;
  const wchar_t* suffix = dot + 1;
  return std::wcslen(suffix) == 3 && (suffix[0] | 0x20) == L't' && (suffix[1] | 0x20) == L'm' &&
         (suffix[2] | 0x20) == L'p';
}

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

// Sizes and deletes the file through one handle opened relative to the folder's; its
// size, or -1 when it could not be deleted.
long long SizeAndDelete(NtCreateFileFn create, HANDLE folder, const wchar_t* name) {
  UNICODE_STRING objectName;
  objectName.Length = objectName.MaximumLength = static_cast<USHORT>(std::wcslen(name) * sizeof(wchar_t));
  objectName.Buffer = const_cast<PWSTR>(name);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &objectName, 0, folder, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE file = nullptr;
  if (create(&file, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &io, nullptr, 0,
             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
             FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0) < 0)
    return -1;
  FILE_STANDARD_INFO standard;
  FILE_DISPOSITION_INFO disposition{TRUE};
  long long size = -1;
  if (GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
      SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
    size = standard.EndOfFile.QuadPart;
  CloseHandle(file);
  return size;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5 || std::wcscmp(argv[1], L"--child")) return 2;
  const bool byHandle = !std::wcscmp(argv[2], L"handle");
  if (!byHandle && std::wcscmp(argv[2], L"listed")) return 2;
  std::wstring folder = argv[4];
  if (folder.back() != L'\\') folder += L'\\';
  const auto create = reinterpret_cast<NtCreateFileFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
  if (!create) return 1;

  const Clock::time_point started = Clock::now();
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (byHandle) {
    handle = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 1;
  }
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return 1;
  long long count = 0, bytes = 0;
  std::wstring path = folder;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !Junk(data.cFileName)) continue;
    if (byHandle) {
      const long long size = SizeAndDelete(create, handle, data.cFileName);
      if (size < 0) continue;
      bytes += size;
      ++count;
    } else {
      path.resize(folder.size());
      path += data.cFileName;
      if (!DeleteFileW(path.c_str())) continue;
      bytes += static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
      ++count;
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  std::printf("run_ms=%.3f\ncount=%lld\nbytes=%lld\n",
              std::chrono::duration<double, std::milli>(Clock::now() - started).count(), count, bytes);
  std::fflush(stdout);
  return 0;
}
