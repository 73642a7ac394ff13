#!/usr/bin/env bash
# Installs the build into a staging prefix and makes it read-only: every file the install rules
# name is there, the programs run from it and find their shipped files and libraries without any
# environment variable, and the prefix is byte for byte the same afterwards (root ignores the
# missing write bits, so the check compares a listing with checksums).
# Usage: installed_tree_test.sh BUILD_DIR EXPECTED_FILES BINDIR LIBDIR DATADIR
set -euo pipefail
build=$1 expected=$2 bindir=$3 libdir=$4 datadir=$5

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "FAIL: $*" >&2; exit 1; }

missing=0
while IFS= read -r f; do
  [ -e "$prefix/$f" ] || { echo "missing from the installed tree: $f" >&2; missing=1; }
done <"$expected"
[ "$missing" -eq 0 ] || fail "the install rules leave out files"

for program in velm velmtool; do
  [ -x "$prefix/$bindir/$program" ] || fail "$bindir/$program is not executable"
done
# The run paths hold only the installed library folder, nothing of the build tree.
"$(dirname "$0")/installed_run_paths.sh" "$prefix" >"$work/run_paths.log" 2>&1 ||
  { cat "$work/run_paths.log" >&2; fail "the installed run paths are wrong"; }
if find "$prefix/$datadir/velmora" -type f -perm /111 | grep -q .; then
  fail "shipped data files are executable"
fi

chmod -R a-w "$prefix"
listing() {
  (cd "$prefix" && find . -printf '%y %m %s %p\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
listing >"$work/before.txt"

# A user of his own: home, data and configuration folders, the registry store.
export HOME=$work/home
export XDG_DATA_HOME=$HOME/data XDG_CONFIG_HOME=$HOME/config XDG_CACHE_HOME=$HOME/cache
export XDG_DATA_DIRS=$prefix/share
export VELMORA_REGISTRY=$HOME/registry.reg
unset VELMORA_PROGRAM_DIR VELMORA_DATA_DIR VELMORA_SAMPLE_DIR
mkdir -p "$HOME"
cd "$work"

velmtool=$prefix/$bindir/velmtool
"$velmtool" --version >/dev/null 2>&1 || "$velmtool" --help >/dev/null || fail "velmtool does not run"
"$velmtool" demo "$work/gp2" >/dev/null || fail "velmtool demo"
# The season template is the installed Mall.lda: without it the import fails.
"$velmtool" season import --gp2 "$work/gp2" "$work/season.vls" >/dev/null || fail "velmtool season import"
head -c 20 "$work/season.vls" | grep -q '\[Track 1\]' || fail "the imported season is no season"
# libCorvex is opened by name from the private library folder.
jam=$(find "$work/gp2/gamejams" -name '*.jam' | head -n 1)
"$velmtool" jam convert "$jam" >/dev/null || fail "velmtool jam convert (libCorvex)"

# velm on the sample installation: it reaches the end of its start-up, which stores where its
# files are and the association's open command, then it is stopped.
cat >"$VELMORA_REGISTRY" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings]
"Gp2Path"="$work/gp2"
REG
QT_QPA_PLATFORM=offscreen "$prefix/$bindir/velm" >"$work/velm.out" 2>"$work/velm.err" &
velm=$!
started=0
for _ in $(seq 1 300); do
  if grep -qF "\\\"$prefix/$bindir/velm\\\" %1" "$VELMORA_REGISTRY" 2>/dev/null; then
    started=1
    break
  fi
  kill -0 "$velm" 2>/dev/null || break
  sleep 0.1
done
kill "$velm" 2>/dev/null || true
wait "$velm" 2>/dev/null || true
[ "$started" -eq 1 ] || { cat "$work/velm.err" >&2; fail "velm did not finish its start-up"; }
grep -qF "\"Path\"=\"$prefix/$datadir/velmora\"" "$VELMORA_REGISTRY" ||
  { cat "$VELMORA_REGISTRY" >&2; fail "velm's program directory is not the installed share/velmora"; }
if grep -qiE "not found|cannot open" "$work/velm.err"; then
  cat "$work/velm.err" >&2
  fail "velm missed a file"
fi
# The package's own entry is the association: nothing was written over it for the user.
[ ! -e "$XDG_DATA_HOME/applications/org.quillon.Velmora.desktop" ] || fail "velm wrote a desktop entry of its own"

listing >"$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" >&2 || fail "the installed tree changed"
echo "installed tree: $(wc -l <"$expected") files present, programs ran, nothing changed"
