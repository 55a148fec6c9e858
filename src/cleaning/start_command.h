// The Start command and the cleaning run it starts: one run at a time, on a worker
// thread. A run opens the folder that the folder box names, scans it (deleting at once in
// direct mode, listing in visual mode) and then deletes the files the list holds.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "window/main_window.h"

namespace sweep {

class StartCommand {
 public:
  explicit StartCommand(MainWindow& window);
  ~StartCommand();  // stops a run in progress and waits for it
  StartCommand(const StartCommand&) = delete;
  StartCommand& operator=(const StartCommand&) = delete;

  enum class StartResult { Started, Busy, NoFolder };

  // The click on Start, on the window's thread: starts a run over the folder the folder
  // box names and returns at once. Nothing starts while a run is in progress, or when
  // the box names no folder, or once Stop has been called.
  StartResult Start();

  // Any thread: whether a run is in progress (a stopped run, until its file in hand is done).
  bool Active() const;

  // Any thread, the run's own included: for the closing window. A run in progress ends
  // after the file in hand, and no run starts any more. Returns at once.
  void Stop();

  // The window's thread: waits until a run in progress has ended.
  void Wait();

  // The window's thread: Stop, then Wait. Nothing is deleted once this has returned.
  void StopAndWait();

  // For tests, on the window's thread before Start: called on the worker once a run has
  // opened its folder and before it takes up the first file, so that a test can act at
  // that exact moment of a run (the run is active and has touched nothing yet).
  void SetBeforeFirstFile(std::function<void()> hook);
  // For tests, likewise: called on the worker after each file it deleted at once and each
  // listed row it deleted, failed to delete or passed over, before it takes up the next.
  // The window is shown what the run did a little later, from another thread, so a test
  // that must act between two files of a run acts here.
  void SetAfterEachDeletion(std::function<void()> hook);

 private:
  enum class State { Idle, Running, Closed };

  void Run(std::unique_ptr<platform::Folder> folder);

  MainWindow& window_;
  mutable std::mutex mutex_;        // guards state_; never held while the model is
  State state_ = State::Idle;
  std::atomic<bool> stop_{false};   // set once, by Stop; the worker reads it between files
  std::thread worker_;              // only the window's thread starts and joins it
  std::function<void()> beforeFirstFile_;
  std::function<void()> afterEachDeletion_;
};

}  // namespace sweep
