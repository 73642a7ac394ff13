#!/usr/bin/env bash
# What the Debian package holds: every file the install rules name, below /usr; the
# dependencies dpkg-shlibdeps found plus DOSBox as a recommendation; the licence in the
# copyright file Debian reads and in the AppStream metadata.
# Usage: package_contents_test.sh PACKAGE_DIR EXPECTED_FILES LICENCE
set -euo pipefail
pkg=$1 expected=$2 licence=$3
deb=$(find "$pkg" -maxdepth 1 -name 'velmora_*.deb')
[ -n "$deb" ] || { echo "skipped: no package was built"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' >"$work/contents.txt"
missing=0
while IFS= read -r f; do
  grep -qxF "usr/$f" "$work/contents.txt" || { echo "missing from the package: /usr/$f" >&2; missing=1; }
done <"$expected"
[ "$missing" -eq 0 ] || fail "the package leaves out files"
if grep -v '^usr/' "$work/contents.txt" | grep -v '^$' | grep -q .; then
  fail "the package installs outside /usr: $(grep -v '^usr/' "$work/contents.txt" | head -n 3)"
fi

[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "the package is not named velmora"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libzip4 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = dosbox ] || fail "DOSBox is not recommended"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"

# The copyright file in the machine-readable format: one licence for every file, and the
# pointer to Debian's copy of its text.
copyright=$pkg/root/usr/share/doc/velmora/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
[ "$(grep -c '^License:' "$copyright")" -eq 2 ] || fail "the copyright file names other licences"
[ "$(grep -A 2 '^Files: \*$' "$copyright" | sed -n 's/^License: //p')" = "$licence" ] ||
  fail "the files are not under $licence"
grep -qx "License: $licence" "$copyright" || fail "no paragraph tells $licence"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point to the GPL's text"
grep -q "<project_license>$licence</project_license>" "$pkg"/root/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream metadata names no $licence"
echo "package $(basename "$deb"): $(wc -l <"$expected") files checked, $licence, Depends: $depends"
