// Moments of a run a test can act at: the program's own calls into the C library are
// caught in this test program (it defines unlinkat and fstatat itself and passes each
// call on), so a test can change the folder just after a file was sized, or just before
// it is deleted, on the run's own thread.
#pragma once

#include <functional>
#include <string>

namespace sweep::testing {

// Called with the entry's name, on the thread that makes the call. A hook that touches
// the file system itself is not called again for its own calls.
using FileHook = std::function<void(const std::string& name)>;

// Before the program deletes an entry (unlinkat), and after it has sized one
// (fstatat without following a link). An empty hook removes it.
void SetBeforeDelete(FileHook hook);
void SetAfterSizing(FileHook hook);

// Removes both hooks when it goes.
struct FileHooks {
  FileHooks(FileHook afterSizing, FileHook beforeDelete);
  ~FileHooks();
};

}  // namespace sweep::testing
