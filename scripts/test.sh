#!/usr/bin/env bash
# Builds FolderSweep and runs every test: the core against real temporary folders and the
# Qt window offscreen; then the Windows program's under Wine. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
ctest --preset linux "$@"

# The Windows program, cross-compiled, and its tests under Wine.
cmake --preset windows >/dev/null
cmake --build --preset windows
bash scripts/test-windows.sh "$@"
