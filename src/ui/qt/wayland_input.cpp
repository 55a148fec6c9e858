#include "ui/qt/wayland_input.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

namespace sweep {

namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}
void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kListener = {OnGlobal, OnGlobalRemoved};

// The platform asked for by "-platform NAME" or QT_QPA_PLATFORM; empty when neither.
QByteArray RequestedPlatform(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return argv[i + 1];
  return qgetenv("QT_QPA_PLATFORM");
}

}  // namespace

bool WaylandCompositorHasSeat(bool* reached) {
  if (reached) *reached = false;
  // Without a socket to try, libwayland would only complain on standard error.
  const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
  if (!socket.startsWith('/') && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return false;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &seat);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (reached) *reached = answered;
  return answered && seat;
}

void KeepWaylandInputSafe(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("QT_IM_MODULE")) return;
  // Another platform asked for by name meets no Wayland compositor.
  const QByteArray platform = RequestedPlatform(argc, argv);
  if (!platform.isEmpty() && !platform.contains("wayland")) return;
  // Nothing named: Qt takes Wayland only in a Wayland session.
  if (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
  bool reached = false;
  if (!WaylandCompositorHasSeat(&reached) && reached) qputenv("QT_IM_MODULE", "compose");
}

}  // namespace sweep
