// The program without its window: the window's state, the Start command, the folder
// chooser and the close query, wired together with no toolkit. A platform's window (see
// window/view.h) builds the controls, shows the model and reports its events here; main
// makes the program, its window and the event loop, and runs the exit step at the end.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "cleaning/start_command.h"
#include "platform/folder_dialog.h"
#include "text/text.h"
#include "window/main_window.h"
#include "window/view.h"

namespace sweep {

// Opens a web address in the user's browser; failures are ignored. Tests put a recorder
// in its place.
using AddressOpener = std::function<void(const Text& address)>;

// The two addresses opened on closing, in order (set when the program is built).
std::span<const char* const> ClosingAddresses();

class Program : public WindowEvents {
 public:
  Program(std::unique_ptr<platform::FolderDialog> dialog, AddressOpener opener);
  // Runs the close query if the window has not, and so ends any run.
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  MainWindow& window() { return window_; }
  StartCommand& startCommand() { return startCommand_; }

  // The folder chooser, on the window's thread.
  void OnChooseFolderClicked() override;
  // The Start command: starts a run unless one is in progress or the box names no folder.
  void OnStartClicked() override;
  // The close query, once however the window goes: a run is asked to stop first, so that
  // no file is deleted while the addresses open; then both addresses open in order; then
  // it returns once the run has ended, and nothing is deleted after that.
  void OnMainWindowClosing() override;

 private:
  MainWindow window_;
  StartCommand startCommand_{window_};
  std::unique_ptr<platform::FolderDialog> dialog_;
  AddressOpener opener_;
  bool closed_ = false;
};

// The exit step, after the window has gone: releases the texts the program keeps for
// its whole life.
void ExitStep();

}  // namespace sweep
