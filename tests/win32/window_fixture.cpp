/*
 * Implements the helpers declared in window_fixture.h. Pump and PumpUntil run the message loop
 * through MainView::Dispatch, and TextOf, Wide and RectInParent read back what a control shows and
 * where it stands.
 */
#include "window_fixture.h"

#include <chrono>

#include "platform/win32/text_win32.h"

namespace sweep::testing {

// Drains only the messages already queued. WM_QUIT is dropped rather than dispatched, so a window
// that posts it leaves the test to decide when to stop.
void Pump(win32::MainView& view) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    if (message.message != WM_QUIT) view.Dispatch(message);
}

// The condition is checked after each pump, so a condition that already holds returns before any
// wait. Between checks the loop waits up to 5 ms, or less if input arrives. With 2000 ms, the last
// check can fall just past the deadline.
bool PumpUntil(win32::MainView& view, const std::function<bool()>& condition, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    Pump(view);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

std::wstring TextOf(HWND hwnd) {
  // The extra character leaves room for the terminator that GetWindowTextW writes. The string is
  // then cut to the count that the call returns.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring Wide(const char* utf8) { return win32::WideFromUtf8(utf8); }

RECT RectInParent(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // With two points, MapWindowPoints converts both corners of the screen rectangle into the
  // parent's client coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace sweep::testing
