#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it: the MSI installed for this user
# with no questions asked (msiexec /i /qn); its files, its Start menu shortcut and its entry
# in the installed programs; the program started from the shortcut and closed; the next
# version installed over it (one entry left, the newer); and its removal (msiexec /x /qn),
# after which nothing of it is left in the prefix's files or registry.
# scripts/test-windows.sh runs it on its display, with its prefix and wineserver; it needs
# the Windows build with the foldersweep_msi_next target made.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "test-windows-installer: FAILED: $*" >&2; exit 1; }
say() { echo "test-windows-installer: $*"; }
windows() { timeout 120 wine "$@" </dev/null 2>/dev/null | tr -d '\r'; }
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
# A value of a registry key, or nothing when the key or value is not there.
value() { windows reg query "$1" /v "$2" | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
has_key() { timeout 120 wine reg query "$1" </dev/null >/dev/null 2>&1; }
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
# Every file and folder of the prefix's drive, and every registry line naming the program,
# once the wineserver has written the registry out.
snapshot() {
  timeout 60 wineserver -k >/dev/null 2>&1 || true
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows/temp -prune -o -print | LC_ALL=C sort)
  grep -ah 'FolderSweep\|foldersweep\.\(exe\|ico\)' "$WINEPREFIX"/*.reg | grep -v '^#time' || true
  wineserver -p >/dev/null 2>&1 </dev/null
  timeout 120 wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
msi=build/windows/foldersweep-$version-win32.msi
next=$(ls build/windows/installer/foldersweep-*-upgrade-test.msi)
[ -f "$msi" ] || fail "no $msi (build the windows preset)"
code=$(property "$msi" ProductCode)
next_code=$(property "$next" ProductCode)
msi_version=$(property "$msi" ProductVersion)
next_version=$(property "$next" ProductVersion)
# Windows Installer takes three fields of the version; the first two are the project's.
[ "${msi_version%.0}" = "$version" ] || [ "$msi_version" = "$version" ] ||
  fail "the MSI's version $msi_version is not the project's $version"

# What an earlier run left if it stopped half-way goes first.
for package in "$next" "$msi"; do windows msiexec /x "$(winepath -w "$package")" /qn || true; done
before=$(snapshot)
local_app_data=$(windows cmd /c echo %LOCALAPPDATA%)
programs=$(windows cmd /c echo %APPDATA%)'\Microsoft\Windows\Start Menu\Programs'
folder="$local_app_data\\Programs\\FolderSweep"
# Where the program is, or is not: its folder, its shortcut, its entries in the installed programs.
where() {
  local entry
  for entry in "$code" "$next_code"; do
    has_key "$(uninstall_key "$entry")" && echo "entry $(uninstall_key "$entry")"
  done
  [ -d "$(winepath -u "$folder")" ] && echo "folder $folder"
  [ -f "$(winepath -u "$programs\\FolderSweep.lnk")" ] && echo "shortcut $programs\\FolderSweep.lnk"
  true
}
[ -z "$(where)" ] || fail "before the install the prefix holds: $(where)"
say "before: no folder, shortcut or entry of FolderSweep"

say "msiexec /i $(basename "$msi") /qn"
windows msiexec /i "$(winepath -w "$msi")" /qn || fail "the install ended with status $?"
# The programs the MSI carries, each the one built.
carried=$(msiinfo export "$msi" File | tr -d '\r' | tail -n +4 | cut -f3 | LC_ALL=C sort | tr '\n' ' ')
installed=$(cd "$(winepath -u "$folder")" && ls | LC_ALL=C sort | tr '\n' ' ')
say "installed in $folder: $installed"
[ "$installed" = "$carried" ] || fail "the installed folder holds: $installed; the MSI carries: $carried"
case " $installed" in *" foldersweep.exe "*) ;; *) fail "no foldersweep.exe installed" ;; esac
for program in $installed; do
  cmp -s "$(winepath -u "$folder\\$program")" "build/windows/$program" || fail "the installed $program is not the one built"
done
[ -f "$(winepath -u "$programs\\FolderSweep.lnk")" ] || fail "no shortcut in $programs"
say "shortcut: $programs\\FolderSweep.lnk"
key=$(uninstall_key "$code")
for name in DisplayName DisplayVersion Publisher UninstallString; do say "$key $name: $(value "$key" "$name")"; done
[ "$(value "$key" DisplayName)" = FolderSweep ] || fail "no entry named FolderSweep in the installed programs"
[ "$(value "$key" DisplayVersion)" = "$msi_version" ] || fail "the entry's version is not $msi_version"
[ "$(value "$key" Publisher)" = "The FolderSweep developers" ] || fail "the entry names no publisher"
# The list of installed programs shows the product's icon, which Windows Installer keeps.
products='HKCU\Software\Microsoft\Installer\Products'
icon=$(windows reg query "$products" /s | awk '$1 == "ProductIcon" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' |
       grep -i "$code" || true)
say "product icon: $icon"
[ -n "$icon" ] && [ -s "$(winepath -u "$icon")" ] || fail "the entry has no icon"

FOLDERSWEEP_INSTALLED_EXE="$folder\\foldersweep.exe" \
  timeout 120 wine build/windows/win32_tests.exe --gtest_filter='Installed.*' --gtest_brief=1 </dev/null ||
  fail "the installed program did not start from its shortcut and close"

say "msiexec /i $(basename "$next") /qn, over it"
windows msiexec /i "$(winepath -w "$next")" /qn || fail "the upgrade ended with status $?"
has_key "$key" && fail "the older version's entry is still there beside the newer one"
key=$(uninstall_key "$next_code")
say "$key DisplayVersion: $(value "$key" DisplayVersion)"
[ "$(value "$key" DisplayVersion)" = "$next_version" ] || fail "no entry for $next_version"
entries=$(windows reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | grep -c 'DisplayName *REG_SZ *FolderSweep$' || true)
[ "$entries" = 1 ] || fail "$entries entries for FolderSweep in the installed programs"
[ -f "$(winepath -u "$folder\\foldersweep.exe")" ] || fail "the upgrade left no exe"
# The older version does not go over the newer one.
say "msiexec /i $(basename "$msi") /qn, over the newer"
windows msiexec /i "$(winepath -w "$msi")" /qn && fail "the older version installed over the newer one"
has_key "$(uninstall_key "$code")" && fail "the older version has an entry beside the newer one"
[ "$(value "$key" DisplayVersion)" = "$next_version" ] || fail "the newer version's entry is gone"

say "msiexec /x $(basename "$next") /qn"
windows msiexec /x "$(winepath -w "$next")" /qn || fail "the removal ended with status $?"
[ -z "$(where)" ] || fail "after the removal the prefix holds: $(where)"
say "after: no folder, shortcut or entry of FolderSweep"
after=$(snapshot)
left=$(diff <(echo "$before") <(echo "$after") || true)
[ -z "$left" ] || fail "the removal left, or took, this behind: $left"
say "removed: the prefix's files and registry are as before the install"
