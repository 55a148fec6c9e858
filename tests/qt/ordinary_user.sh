#!/usr/bin/env bash
# The Linux program as an ordinary user runs it: a user made here (no root powers, a home
# of its own) runs the command line, then the window (tests/qt/ordinary_user_test.cpp),
# over folders made here as root: a sticky shared folder like /tmp with the user's junk,
# another user's and root's; a folder the user may read but not change; one the user may
# not read; the user's own folder with a file of root's and a read-only file.
# Usage: ordinary_user.sh FOLDERSWEEP QT_TESTS [SHOTS_FOLDER]   (as root; 77: skipped)
set -euo pipefail
program=$(realpath "$1")
tests=$(realpath "$2")
shots=${3:-}
[ "$(id -u)" -eq 0 ] || { echo "ordinary_user.sh: needs root to make the users; skipped"; exit 77; }

user=sweep-user
other=sweep-other
for u in "$user" "$other"; do id "$u" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$u"; done
home=$(getent passwd "$user" | cut -d: -f6)
base=$(mktemp -d /tmp/foldersweep-user.XXXXXX)
chmod 755 "$base"
trap 'rm -rf "$base"' EXIT

# A file of 1024 bytes, owned by that user.
junk() { head -c 1024 /dev/zero >"$1"; chown "$2" "$1"; }

make_folders() {
  rm -rf "${base:?}"/*
  mkdir -m 1777 "$base/shared"
  junk "$base/shared/mine.tmp" "$user"
  junk "$base/shared/other.tmp" "$other"
  junk "$base/shared/root.tmp" root
  junk "$base/shared/keep.txt" "$user"
  mkdir -m 755 "$base/readonly"
  junk "$base/readonly/r.tmp" "$user"
  junk "$base/readonly/keep.txt" root
  mkdir -m 700 "$base/closed"
  junk "$base/closed/x.tmp" root
  mkdir -m 755 "$base/own"
  chown "$user" "$base/own"
  junk "$base/own/mine.tmp" "$user"
  junk "$base/own/root.tmp" root
  junk "$base/own/readonly.tmp" "$user"
  chmod 444 "$base/own/readonly.tmp"
  junk "$base/own/keep.txt" "$user"
}

as_user() { runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

failures=0
# Runs the command line as the user over a folder; checks its exit status, that each
# name given is still there or gone, and prints the run as a transcript.
check_clean() {
  local folder=$1 want_status=$2 stay=$3 gone=$4 status=0
  echo "\$ foldersweep --clean $base/$folder"
  as_user "$program" --clean "$base/$folder" || status=$?
  echo "(exit status $status)"
  [ "$status" -eq "$want_status" ] || { echo "FAIL: $folder: exit status $status, not $want_status"; failures=$((failures + 1)); }
  for name in $stay; do [ -e "$base/$folder/$name" ] || { echo "FAIL: $folder/$name went"; failures=$((failures + 1)); }; done
  for name in $gone; do [ ! -e "$base/$folder/$name" ] || { echo "FAIL: $folder/$name stayed"; failures=$((failures + 1)); }; done
}

echo "== the command line as $user ($(as_user id))"
make_folders
check_clean shared 1 "other.tmp root.tmp keep.txt" "mine.tmp"
check_clean readonly 1 "r.tmp keep.txt" ""
check_clean closed 1 "x.tmp" ""
check_clean own 0 "keep.txt" "mine.tmp root.tmp readonly.tmp"

echo "== the window as $user"
make_folders
[ -z "$shots" ] || { mkdir -p "$shots"; chown "$user" "$shots"; }
(cd / && as_user QT_QPA_PLATFORM=offscreen FOLDERSWEEP_TEST_USER_FOLDERS="$base" FOLDERSWEEP_TEST_SHOTS="$shots" \
  "$tests" --gtest_filter='OrdinaryUser.*') || failures=$((failures + 1))
[ -e "$base/closed/x.tmp" ] || { echo "FAIL: closed/x.tmp went"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
