// Another program that has a file open, for the tests of files in use:
//   file_holder PATH SHARING READY RELEASE
// opens PATH for reading with SHARING ("none": no other program may delete it; "delete":
// others may delete it, and Windows deletes it when this handle closes), then sets the
// event named READY and holds the file until the event named RELEASE is set. Exit
// status 0, or 1 when it could not open the file or the events.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  const std::wstring sharing = argv[2];
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (sharing == L"delete" ? FILE_SHARE_DELETE : 0);
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
  HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
  if (!ready || !release) return 1;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  SetEvent(ready);
  WaitForSingleObject(release, INFINITE);
  CloseHandle(file);
  return 0;
}
