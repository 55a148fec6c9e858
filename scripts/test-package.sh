#!/usr/bin/env bash
# Builds the Debian package and checks it as a distribution would: its control data and
# files, lintian (errors fail, warnings are shown), the desktop entry and the AppStream
# data; then installs it with apt-get, starts the installed program the way the menu does
# (the desktop entry's Exec line) on a virtual display, checks that its window comes up,
# closes it with Esc, cleans a folder with its command line and no display, and removes
# the package. Installing needs root.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux-package >/dev/null
cmake --build --preset linux-package
rm -f build/linux-package/foldersweep_*.deb
cpack --preset linux-package >/dev/null
deb=$(ls build/linux-package/foldersweep_*.deb)
fail() { echo "test-package: $*" >&2; exit 1; }

echo "test-package: $deb, $(stat -c %s "$deb") bytes"
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
echo "$contents"
for file in usr/bin/foldersweep usr/share/applications/foldersweep.desktop \
            usr/share/icons/hicolor/{16x16,32x32,48x48,64x64}/apps/foldersweep.png \
            usr/share/icons/hicolor/scalable/apps/foldersweep.svg \
            usr/share/metainfo/io.github.foldersweep.metainfo.xml \
            usr/share/man/man1/foldersweep.1.gz \
            usr/share/doc/foldersweep/copyright usr/share/doc/foldersweep/changelog.gz \
            usr/share/doc/foldersweep/examples/foldersweep-downloads.{service,timer}; do
  grep -qx "\./$file" <<<"$contents" || fail "the package lacks /$file"
done
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "the section is not utils"
# The dependencies are the ones dpkg-shlibdeps found in the binary.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libwayland-client0; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Native on a Wayland desktop, and Qt's own buttons translated, where apt installs what
# a package recommends.
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n; do
  grep -q "\b$package\b" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done

echo "test-package: lintian"
# lintian refuses nothing to root but says so; its findings are what matters.
lintian --fail-on error --display-level '>=warning' "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian found errors"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/foldersweep.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/io.github.foldersweep.metainfo.xml"

[ "$(id -u)" -eq 0 ] || fail "installing the package needs root"
installedBefore=false
dpkg-query -W -f='${Status}' foldersweep 2>/dev/null | grep -q 'install ok installed' && installedBefore=true
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "./$deb" >"$unpacked.log" 2>&1 ||
  { cat "$unpacked.log" >&2; fail "apt-get could not install $deb"; }
$installedBefore || trap 'rm -rf "$unpacked" "$unpacked.log"; apt-get remove -y -qq foldersweep >/dev/null 2>&1' EXIT
[ -x /usr/bin/foldersweep ] || fail "apt-get installed no /usr/bin/foldersweep"

command=$(sed -n 's/^Exec=//p' /usr/share/applications/foldersweep.desktop)
echo "test-package: starting '$command' as the menu does"
# A home of its own, and no browser for the two addresses that closing opens.
home=$(mktemp -d)
mkdir -m 700 "$home/runtime"
status=0
# The window in Chinese, as C.UTF-8 shows it.
HOME="$home" XDG_RUNTIME_DIR="$home/runtime" BROWSER=true PATH=/usr/local/bin:/usr/bin:/bin COMMAND="$command" \
  LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -u
    unset QT_QPA_PLATFORM LD_LIBRARY_PATH
    $COMMAND &
    program=$!
    window=$(timeout 30 xdotool search --sync --name "^目录清扫\$" | head -1)
    [ -n "$window" ] || { echo "test-package: no window \"目录清扫\" in 30 s" >&2; kill $program; exit 1; }
    echo "test-package: the window \"$(xdotool getwindowname "$window")\" is up, $(xdotool getwindowgeometry "$window" | tr -s "\n " " ")"
    [ -n "${FOLDERSWEEP_SCREENSHOT:-}" ] && import -window root "$FOLDERSWEEP_SCREENSHOT"
    xdotool windowfocus --sync "$window" key Escape
    for _ in $(seq 100); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
    if kill -0 $program 2>/dev/null; then echo "test-package: Esc did not close the window" >&2; kill $program; exit 1; fi
    wait $program' || status=$?
rm -rf "$home"
[ $status -eq 0 ] || fail "the installed program ended with $status"
echo "test-package: the installed program opened its window and closed on Esc"

# The command line of the installed program, with no display at all.
junk=$(mktemp -d)
touch "$junk/a.tmp" "$junk/keep.txt"
clean() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/bin/foldersweep "$@"; }
clean --version | grep -q '^foldersweep ' || fail "foldersweep --version printed no version"
clean --help | grep -q -- '--clean FOLDER' || fail "foldersweep --help does not describe --clean"
status=0
clean --clean "$junk/missing" 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "foldersweep --clean with a missing folder ended with $status, not 2"
clean --clean "$junk" || fail "foldersweep --clean failed"
[ ! -e "$junk/a.tmp" ] && [ -e "$junk/keep.txt" ] || fail "foldersweep --clean did not clean as the window would"
rm -rf "$junk"
echo "test-package: the installed program cleaned a folder from the command line, with no display"

# The timer's example service, as systemd would run it for a user whose Downloads hold a
# junk file left for a fortnight and one written a minute ago: only the first would go.
examples=/usr/share/doc/foldersweep/examples
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$examples/foldersweep-downloads.service" "$examples/foldersweep-downloads.timer" ||
    fail "systemd-analyze finds fault with the example units"
fi
start=$(sed -n 's/^ExecStart=//p' "$examples/foldersweep-downloads.service")
grep -q -- '--older-than' <<<"$start" || fail "the example service has no --older-than: $start"
home=$(mktemp -d)
mkdir "$home/Downloads"
touch -d '14 days ago' "$home/Downloads/old.tmp"
touch -d '1 minute ago' "$home/Downloads/young.tmp"
[ "${start%% *}" = /usr/bin/foldersweep ] || fail "the example service does not start /usr/bin/foldersweep: $start"
arguments=${start#* }
listed=$(clean ${arguments//%h/$home} --dry-run) || fail "the example service's command failed: $start"
[ "$listed" = "$home/Downloads/old.tmp	0 Kb
将清理: 1 个文件, 清理大小: 0 Kb" ] || fail "the example service would take: $listed"
rm -rf "$home"
echo "test-package: the example timer's service would take only the file left for a fortnight"
