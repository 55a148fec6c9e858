/*
 * Shows a copy of what the window model last changed. The constructor registers a wake-up listener
 * and snapshots the model. RunPending takes the changes only after a wake-up. Clicks become model
 * writes or program events, and Close passes the close query once.
 */
#include "support/stand_in_view.h"

#include <algorithm>

namespace sweep::testing {

StandInView::StandInView(MainWindow& window, WindowEvents& events)
    : window_(window), events_(events) {
  window_.SetChangeListener([this] {
    woken_ = true;
    ++wakeUps;
    if (onWake) onWake();
  });
  shown_ = window_.Snapshot();
}

// Unregisters the listener so the model no longer calls into a destroyed view.
StandInView::~StandInView() { window_.SetChangeListener(nullptr); }

bool StandInView::RunPending() {
  // The flag is cleared before the changes are taken, so a change made in between sets it again
  // and the next call picks it up.
  if (!woken_.exchange(false)) return false;
  const WindowChanges changes = window_.TakeChanges();
  for (int i = 0; i < kControlCount; ++i)
    if (changes.controls.test(static_cast<std::size_t>(i))) shown_.values[i] = changes.values[i];
  shown_.progressMax = changes.progressMax;
  // The shown position never passes the maximum: position 120 with maximum 100 shows 100.
  shown_.progressPosition = std::min(changes.progressPosition, changes.progressMax);
  shown_.rowCount = changes.rowCount;
  return true;
}

void StandInView::Click(Control control) {
  if (!open_) return;
  switch (Definition(control).kind) {
    case ControlKind::PushButton:
      if (control == Control::结果_开始清理) events_.OnStartClicked();
      else events_.OnChooseFolderClicked();
      break;
    case ControlKind::CheckBox:
      window_.SetChecked(control, !window_.IsChecked(control));
      break;
    case ControlKind::RadioButton:
      window_.SetChecked(control, true);
      break;
    default:
      break;
  }
}

void StandInView::Close() {
  if (!open_) return;
  // Returns once a run has ended: only then does the window go.
  events_.OnMainWindowClosing();
  open_ = false;
}

}  // namespace sweep::testing
