/*
 * Catches the program's unlinkat and fstatat by defining them here, runs a test's hook around
 * each, and passes the call on to the C library's definition found with dlsym(RTLD_NEXT). Hooks
 * are swapped under one mutex and copied out before each call, and FileHooks clears both when it
 * goes.
 */
#include "file_hooks_posix.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <mutex>

namespace sweep::testing {

namespace {

std::mutex gMutex;
FileHook gBeforeDelete, gAfterSizing;
thread_local bool tInHook = false;

void Call(const FileHook& hook, const char* name) {
  FileHook copy;
  {
    std::lock_guard lock(gMutex);
    copy = hook;
  }
  // The thread-local flag keeps a hook's own unlinkat or fstatat calls from running a hook again.
  if (!copy || tInHook) return;
  tInHook = true;
  copy(name);
  tInHook = false;
}

template <class Fn>
Fn Next(const char* symbol) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

void SetBeforeDelete(FileHook hook) {
  std::lock_guard lock(gMutex);
  gBeforeDelete = std::move(hook);
}

void SetAfterSizing(FileHook hook) {
  std::lock_guard lock(gMutex);
  gAfterSizing = std::move(hook);
}

FileHooks::FileHooks(FileHook afterSizing, FileHook beforeDelete) {
  SetAfterSizing(std::move(afterSizing));
  SetBeforeDelete(std::move(beforeDelete));
}

FileHooks::~FileHooks() {
  SetAfterSizing(nullptr);
  SetBeforeDelete(nullptr);
}

}  // namespace sweep::testing

extern "C" int unlinkat(int folder, const char* name, int flags) {
  static const auto next = sweep::testing::Next<int (*)(int, const char*, int)>("unlinkat");
  sweep::testing::Call(sweep::testing::gBeforeDelete, name);
  return next(folder, name, flags);
}

extern "C" int fstatat(int folder, const char* name, struct stat* st, int flags) {
  static const auto next = sweep::testing::Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  const int result = next(folder, name, st, flags);
  // The hook runs after the real stat has filled st, so the caller gets the entry's state from
  // before the hook's change.
  if (flags & AT_SYMLINK_NOFOLLOW) sweep::testing::Call(sweep::testing::gAfterSizing, name);
  return result;
}
