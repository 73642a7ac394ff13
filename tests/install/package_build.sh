#!/usr/bin/env bash
# Builds the Debian package of this build with CPack into PACKAGE_DIR and unpacks it there
# (root/ its files, control/ its control files), for the package tests that follow. Skipped (77)
# without dpkg-deb and dpkg-shlibdeps.
# Usage: package_build.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
build=$1 out=$2
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (Debian's dpkg-dev)"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
# The umask dpkg-buildpackage packs with: cpack takes the folders' and the archive members'
# modes from the files it makes.
umask 022
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1) ||
  { cat "$out/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(find "$out" -maxdepth 1 -name 'velmora_*.deb')
[ -n "$deb" ] || fail "no velmora_*.deb was made"
dpkg-deb -x "$deb" "$out/root"
dpkg-deb -e "$deb" "$out/control"
echo "built $(basename "$deb")"
