#!/usr/bin/env bash
# Builds the Debian package from this build with CPack and checks what it holds: every file the
# install rules name, below /usr, and the dependencies dpkg-shlibdeps found plus DOSBox as a
# recommendation. Skipped (77) without dpkg-deb and dpkg-shlibdeps.
# Usage: package_contents_test.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build=$1 expected=$2
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (Debian's dpkg-dev)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(find "$work" -maxdepth 1 -name 'velmora_*.deb')
[ -n "$deb" ] || fail "no velmora_*.deb was made"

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
echo "package $(basename "$deb"): $(wc -l <"$expected") files checked, Depends: $depends"
