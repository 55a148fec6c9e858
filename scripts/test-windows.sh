#!/usr/bin/env bash
# Runs the Windows program's tests under Wine on a virtual display: the core's tests,
# cross-compiled, the tests of the Win32 window, the release archive and its exe, and the
# installer (scripts/test-windows-installer.sh).
# scripts/test.sh calls it after the Windows build; it needs what scripts/setup.sh
# installs. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

export WINEPREFIX="$PWD/build/wine-prefix"
# Wine prefers its own DLLs; for uxtheme and comctl32 it is told to take a DLL found on
# the search path first, as Windows does for any DLL that is not one of its known DLLs, so
# that the PlantedDlls test sees what a planted one would do (it plants these names).
# Wine's menu builder is off: it would copy the installer's Start menu shortcut into this
# machine's own menus.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=;uxtheme,comctl32=n,b"
# Under LC_ALL=C Wine strips the high bit of every byte of a file name; the Chinese
# locale also gives the caption bar and the shell's dialog their Chinese texts.
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then export LC_ALL=zh_CN.UTF-8; else export LC_ALL=C.UTF-8; fi

# The tests' folders live in memory: Wine's own costs per file are high enough on a disk.
# One folder for each checkout, so that two checkouts can run their tests side by side.
files=/dev/shm/foldersweep-wine-$(printf '%s' "$PWD" | md5sum | cut -c1-8)
[ -d /dev/shm ] && [ -w /dev/shm ] || files="$PWD/build/wine-files"

if [ "${1:-}" != "--on-display" ]; then
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test-windows: making the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    xvfb-run -a timeout 300 wineboot -i >/dev/null 2>&1
    timeout 120 wineserver -w
    # Debian's Wine does not find its own fonts where the prefix looks for them.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    mkdir -p "$files/temp"
    windowsFiles="Z:$(echo "$files" | tr / '\\')"
    # A virtual desktop of its own, so windows have a frame and close at once; the
    # classic look; and the temporary folder in memory.
    cat > "$WINEPREFIX/foldersweep.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]
"ThemeActive"="0"

[HKEY_CURRENT_USER\\Environment]
"TEMP"="${windowsFiles//\\/\\\\}\\\\temp"
"TMP"="${windowsFiles//\\/\\\\}\\\\temp"
REG
    timeout 120 wine regedit /S "$(winepath -w "$WINEPREFIX/foldersweep.reg" 2>/dev/null)"
    timeout 120 wineserver -w
  fi
  mkdir -p "$files/temp"
  # The release archive holds the exe, its console companion and the read-me, nothing
  # else; its exe runs from a folder of its own (ReleaseArchive test).
  cpack --preset windows-release >/dev/null
  archive=$(ls build/windows/foldersweep-*-win32.zip)
  listing=$(cmake -E tar tf "$archive" | LC_ALL=C sort | tr '\n' ' ')
  if [ "$listing" != "README.txt foldersweep.com foldersweep.exe " ]; then
    echo "test-windows: $archive holds: $listing" >&2
    exit 1
  fi
  echo "test-windows: $archive ($(stat -c %s "$archive") bytes) holds: $listing"
  rm -rf "$files/release"
  mkdir -p "$files/release"
  (cd "$files/release" && cmake -E tar xf "$OLDPWD/$archive")
  export FOLDERSWEEP_RELEASE_EXE="Z:$(echo "$files/release/foldersweep.exe" | tr / '\\')"
  # The next version's installer, which the installer's test installs over this one.
  cmake --build --preset windows --target foldersweep_msi_next >/dev/null
  # A folder of 100,000 junk files for the large run, made here: Wine makes files slowly.
  rm -rf "$files/large"
  mkdir -p "$files/large"
  (cd "$files/large" && seq -f 'junk-%.0f.tmp' 0 99999 | xargs touch)
  export FOLDERSWEEP_LARGE_FOLDER="Z:$(echo "$files/large" | tr / '\\')"
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --on-display "$@"
fi
shift

# One wineserver for every test, started outside any pipe; without it each test costs
# seconds, and the test listing can hang on an inherited pipe.
wineserver -p >/dev/null 2>&1 </dev/null
timeout 120 wine cmd /c exit >/dev/null 2>&1 </dev/null || true
status=0
bash scripts/test-windows-installer.sh || status=$?
ctest --preset windows "$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
# Everything the tests made goes, also what a test could not remove while Wine still
# held it. The next run makes the folder again.
rm -rf "$files"
exit $status
