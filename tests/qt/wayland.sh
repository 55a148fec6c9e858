#!/usr/bin/env bash
# The Qt window's tests on the wayland platform, under weston:
#  - headless (a renderer that draws, no seat), at output scale 1 and 2: the Wayland-only
#    checks, the screenshots, and a path typed into the folder dialog, which crashed
#    under a compositor that offers text input but no seat;
#  - with a seat (weston on a virtual X display, as a desktop compositor has one): the
#    view suite, the folder dialog's keyboard paths and the Wayland-only checks again,
#    and the program read and driven through AT-SPI as a screen reader does on Wayland
#    (tests/atspi, by AT-SPI's actions only).
# Usage: wayland.sh QT_TESTS FOLDERSWEEP [SHOTS_FOLDER]   (screenshots: SHOTS_FOLDER/scale-N)
set -euo pipefail
tests=$(realpath "$1")
program=$(realpath "$2")
shots=${3:-}

if [ "${WAYLAND_TEST_SEATED:-}" != 1 ]; then
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR=$runtime
fi
# Qt's Wayland platform and Mesa's EGL leave the compositor's proxies and the EGL display
# allocated at exit, whatever the program does, and their stacks are too shallow to
# suppress by library: a build with AddressSanitizer looks for leaks in the offscreen
# run of the same tests, not here (other builds ignore this).
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; [ "${WAYLAND_TEST_SEATED:-}" = 1 ] || rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Starts weston with the arguments given on a socket of that name, and waits for it.
start_weston() {
  local name=$1
  shift
  weston --socket="$name" --idle-time=0 --debug --log="$XDG_RUNTIME_DIR/$name.log" "$@" &
  pids+=($!)
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$name" ] && return 0
    sleep 0.1
  done
  echo "wayland.sh: weston did not start:" >&2
  cat "$XDG_RUNTIME_DIR/$name.log" >&2
  return 1
}

if [ "${WAYLAND_TEST_SEATED:-}" = 1 ]; then
  start_weston seated --backend=x11-backend.so --use-pixman --width=1024 --height=768
  WAYLAND_DISPLAY=seated FOLDERSWEEP_TEST_SEAT=1 "$tests" -platform wayland \
    --gtest_filter="${WAYLAND_TEST_FILTER:-ViewSuite.*:QtFolderDialogPath.*:QtFolderDialog.*:QtWayland.*}"
  [ -n "${WAYLAND_TEST_FILTER:-}" ] && exit
  echo "== the program on Wayland through AT-SPI"
  WAYLAND_DISPLAY=seated QT_QPA_PLATFORM=wayland dbus-run-session -- \
    /usr/bin/python3 "$(dirname "$(realpath "$0")")/../atspi/window_test.py" --actions-only "$program"
  exit
fi

for scale in 1 2; do
  echo "== headless weston, no seat, output scale $scale"
  start_weston "headless-$scale" --backend=headless-backend.so --use-pixman --width=1024 --height=768 --scale="$scale"
  WAYLAND_DISPLAY="headless-$scale" FOLDERSWEEP_TEST_SEAT=0 \
    FOLDERSWEEP_TEST_SHOTS="${shots:+$shots/scale-$scale}" "$tests" -platform wayland \
    --gtest_filter='QtWayland.*:QtFolderDialogPath.APathThatNamesNoFolder*'
done

echo "== weston with a seat, on a virtual X display"
WAYLAND_TEST_SEATED=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$tests" "$program"
