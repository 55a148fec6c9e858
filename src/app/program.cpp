/*
 * Wires the window's events to the folder chooser and the Start command; the close query runs
 * once, from the window or else from the destructor.
 */
#include "app/program.h"

#include <array>

#include "chooser/chooser.h"

namespace sweep {

namespace {
constexpr std::array<const char*, 2> kAddresses{FOLDERSWEEP_ADDRESS_1, FOLDERSWEEP_ADDRESS_2};
}

std::span<const char* const> ClosingAddresses() { return kAddresses; }

Program::Program(std::unique_ptr<platform::FolderDialog> dialog, AddressOpener opener)
    : dialog_(std::move(dialog)), opener_(std::move(opener)) {}

Program::~Program() { OnMainWindowClosing(); }

void Program::OnChooseFolderClicked() {
  if (!closed_) ChooseFolder(window_, *dialog_);
}

void Program::OnStartClicked() { startCommand_.Start(); }

void Program::OnMainWindowClosing() {
  if (closed_) return;
  closed_ = true;
  // Stop is asked before the addresses open, and Wait follows them, so both open while the run
  // winds down.
  startCommand_.Stop();
  if (opener_)
    for (const char* address : kAddresses) opener_(address);
  startCommand_.Wait();
}

void ExitStep() { ReleaseRememberedFolder(); }

}  // namespace sweep
