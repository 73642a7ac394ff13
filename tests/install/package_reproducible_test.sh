#!/usr/bin/env bash
# The package is reproducible: every time stamp in it, of the archive's members and of every
# file in them, is SOURCE_DATE_EPOCH (the last commit's time, or the changelog's outside a git
# checkout); every entry belongs to root and has a plain mode; the files come in sorted order
# (the control files in the one order cpack writes them); and a second packing, later and
# elsewhere, gives the same bytes.
# Usage: package_reproducible_test.sh SOURCE_DIR BUILD_DIR PACKAGE_DIR
set -euo pipefail
source=$1 build=$2 pkg=$3
deb=$(find "$pkg" -maxdepth 1 -name 'velmora_*.deb')
[ -n "$deb" ] || { echo "skipped: no package was built"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TZ=UTC LC_ALL=C

epoch=${SOURCE_DATE_EPOCH:-}
[ -n "$epoch" ] || epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) ||
  epoch=$(dpkg-parsechangelog -l "$source/dist/changelog" -S Timestamp)

# ar shows the time to the minute, tar to the second.
stamp=$(date -d "@$epoch" '+%b %e %H:%M %Y')
ar tv "$deb" >"$work/members.txt"
while read -r mode owner _ rest; do
  [ "$mode $owner" = "rw-r--r-- 0/0" ] || fail "archive member '$rest' is $mode $owner"
  case "$rest" in "$stamp "*) ;; *) fail "archive member '$rest' is not stamped $stamp" ;; esac
done <"$work/members.txt"

mkdir "$work/members"
(cd "$work/members" && ar x "$deb")
time=$(date -d "@$epoch" '+%F %T')
for member in "$work"/members/control.tar.* "$work"/members/data.tar.*; do
  part=$(basename "$member")
  if [ "$(od -An -tx1 -N2 "$member" | tr -d ' \n')" = 1f8b ]; then
    gzip_time=$(od -An -tu4 -j4 -N4 "$member" | tr -d ' ')
    [ "$gzip_time" = 0 ] || [ "$gzip_time" = "$epoch" ] || fail "$part: gzip header time $gzip_time"
  fi
  if [ "${part#data.tar}" != "$part" ]; then
    tar -tf "$member" >"$work/names.txt"
    sort "$work/names.txt" | cmp -s - "$work/names.txt" || fail "$part: entries are not in sorted order"
  fi
  tar --full-time -tvf "$member" >"$work/named.txt"
  tar --full-time --numeric-owner -tvf "$member" >"$work/numbered.txt"
  while read -r mode owner _ day clock name; do
    case "$mode" in drwxr-xr-x | -rw-r--r-- | -rwxr-xr-x) ;; *) fail "$part: $name has mode $mode" ;; esac
    [ "$owner" = root/root ] || fail "$part: $name belongs to $owner"
    [ "$day $clock" = "$time" ] || fail "$part: $name is stamped $day $clock, not $time"
  done <"$work/named.txt"
  if awk '{ print $2 }' "$work/numbered.txt" | grep -vx '0/0' | grep -q .; then
    fail "$part: entries of another owner id than 0"
  fi
done

umask 022
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
again=$(find "$work/again" -maxdepth 1 -name 'velmora_*.deb')
cmp "$deb" "$again" || fail "a second packing of the same build differs"
echo "reproducible: $(basename "$deb") stamped $time UTC throughout, owned by root, sorted, packed twice alike"
