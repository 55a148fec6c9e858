#include "support/stand_in_view.h"

#include <algorithm>

namespace sweep::testing {

StandInView::StandInView(MainWindow& window, WindowEvents& events)
    : window_(window), events_(events), focus_(TabOrder().front()) {
  for (const ControlDef& def : ControlTable()) captions_[Index(def.id)] = platform::TextFromUtf8(def.caption);
  window_.SetChangeListener([this] {
    woken_ = true;
    ++wakeUps;
    if (onWake) onWake();
  });
  shown_ = window_.Snapshot();
}

StandInView::~StandInView() { window_.SetChangeListener(nullptr); }

bool StandInView::RunPending() {
  if (!woken_.exchange(false)) return false;
  const WindowChanges changes = window_.TakeChanges();
  for (int i = 0; i < kControlCount; ++i)
    if (changes.controls.test(static_cast<std::size_t>(i))) shown_.values[i] = changes.values[i];
  shown_.progressMax = changes.progressMax;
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

void StandInView::PressTab(bool backward) {
  const auto order = TabOrder();
  const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), focus_) - order.begin());
  focus_ = order[(at + (backward ? order.size() - 1 : 1)) % order.size()];
}

void StandInView::Close() {
  if (!open_) return;
  // Returns once a run has ended: only then does the window go.
  events_.OnMainWindowClosing();
  open_ = false;
}

}  // namespace sweep::testing
