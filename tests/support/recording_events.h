// Passes a window's events on to the program and counts them, so that a test can tell
// that a key did nothing (no click reached the program) the moment the key is handled.
#pragma once

#include <atomic>

#include "window/view.h"

namespace sweep::testing {

class RecordingEvents : public WindowEvents {
 public:
  explicit RecordingEvents(WindowEvents& program) : program_(program) {}
  void OnChooseFolderClicked() override {
    ++chooseClicks;
    program_.OnChooseFolderClicked();
  }
  void OnStartClicked() override {
    ++startClicks;
    program_.OnStartClicked();
  }
  void OnMainWindowClosing() override {
    ++closeQueries;
    program_.OnMainWindowClosing();
  }

  std::atomic<int> chooseClicks{0}, startClicks{0}, closeQueries{0};

 private:
  WindowEvents& program_;
};

}  // namespace sweep::testing
