// The window's fixed size on Wayland. Qt 6.4's own title bar offers maximize on every
// window whatever its flags, and a compositor may grant it: weston does, where GNOME and
// KDE refuse a window whose smallest and largest sizes are one. A maximized configure
// demands the size it gives, while Qt holds a window of fixed size at its size, so the
// next frame breaks the protocol and the compositor ends the program. Here, once the
// window asks to be maximized, its surface may take the size the compositor gives (the
// controls stay where they are); after the one frame that answers it, the window goes
// back to normal and takes its fixed size again. The compositor sees a valid maximize
// and its undoing, the user a window that keeps its size.
#pragma once

class QWidget;

namespace sweep {

// Call once for a top-level widget, after fixing its size; on any platform but Wayland it
// does nothing. The guard lives as long as the widget.
void KeepFixedSizeOnWayland(QWidget* window);

}  // namespace sweep
