// A safeguard for the window on Wayland. Qt 6.4's Wayland input method support asks the
// compositor's default seat for its text input without checking that there is a seat:
// under a compositor that offers a text-input protocol but no seat (weston headless, a
// kiosk with no keyboard yet), the first focused line edit that paints its cursor or
// takes a key crashes the program. Without a seat no keyboard, and so no input method,
// can reach the program, so for such a compositor the program takes Qt's compose input
// context instead; under a compositor with a seat, or when the user chose an input method
// (QT_IM_MODULE), nothing changes.
#pragma once

namespace sweep {

// Call before the QApplication is made, with main's arguments.
void KeepWaylandInputSafe(int argc, char** argv);

// Whether the Wayland compositor that Qt would connect to (WAYLAND_DISPLAY, or its
// default) offers a seat; nothing (false) when there is no compositor to ask.
bool WaylandCompositorHasSeat(bool* reached = nullptr);

}  // namespace sweep
