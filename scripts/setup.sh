#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging FolderSweep
# need: the Linux program (Qt 6), the Windows program (MinGW-w64, and Wine to test it),
# and the tools that build and check the Debian package.
# Safe to run again: it does nothing, quietly, when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev googletest
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The window's English translation: lrelease, and CMake's Qt6LinguistTools
  qt6-l10n-tools qt6-tools-dev
  xvfb xauth imagemagick fonts-wqy-microhei locales
  # clang for libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # The posix thread variant by name: the meta package would make the win32 variant, which
  # has no std::thread, the default compiler.
  g++-mingw-w64-i686-posix
  wine wine32:i386 fonts-wine
  # The Windows installer (an MSI) is built from its WiX source by wixl
  wixl msitools
  # The Debian package: its dependencies, its checks, and the window of the installed program
  dpkg-dev lintian desktop-file-utils appstream xdotool
  # The window read from outside as a screen reader reads it: the accessibility bus and
  # its Python bindings, on a session bus of its own
  at-spi2-core python3-pyatspi dbus dbus-x11
  # The window on Wayland: a compositor, Qt's Wayland platform, and the client library the
  # start-up asks the compositor with; Qt's own translations, for its standard buttons
  weston qt6-wayland qt6-translations-l10n libwayland-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Wine runs 32-bit Windows programs with the i386 libraries.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Chinese locale gives Wine's caption bar and the shell's folder dialog their Chinese
# texts; any UTF-8 locale keeps file names intact.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 2>/dev/null ||
      echo "setup: the zh_CN.UTF-8 locale could not be made; Wine runs under C.UTF-8" >&2
  fi
fi
