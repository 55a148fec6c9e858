#!/usr/bin/env bash
# Builds FolderSweep and runs every test: the core against real temporary folders, the
# hostile-folder suite, the Qt window offscreen and its command line, and the window read
# through AT-SPI as a screen reader reads it; the Debian package, installed and started; the same tests under AddressSanitizer with UBSan, and the core and its runs
# under ThreadSanitizer; each fuzz target for 20 s; then the Windows program's tests and
# its release archive under Wine. Arguments go to every ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each part says what it cost.
started=$SECONDS
part=""
step() {
  [ -z "$part" ] || echo "== $part: $((SECONDS - started)) s"
  part=$1
  started=$SECONDS
  echo
  echo "== $1"
}

step "Setup: the Debian packages"
bash scripts/setup.sh

step "Linux: the core, the hostile folders, the Qt window and its command line, AT-SPI"
cmake --preset linux >/dev/null
cmake --build --preset linux
ctest --preset linux "$@"

step "The Debian package: built, checked, installed, started and removed"
bash scripts/test-package.sh

step "Linux under AddressSanitizer and UBSan: every test"
cmake --preset linux-asan >/dev/null
cmake --build --preset linux-asan
ctest --preset linux-asan "$@"

step "Linux under ThreadSanitizer: the core and its runs"
cmake --preset linux-tsan >/dev/null
cmake --build --preset linux-tsan
ctest --preset linux-tsan "$@"

step "Fuzzing: every target for 20 s"
bash scripts/fuzz.sh 20

step "Windows: the program cross-compiled, its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows
bash scripts/test-windows.sh "$@"
[ -z "$part" ] || echo "== $part: $((SECONDS - started)) s"
