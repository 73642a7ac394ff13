#!/usr/bin/env bash
# Every ELF file of an installed tree looks for libraries only where the tree holds some it
# needs: each run path entry is relative to the file ($ORIGIN), is a folder inside the tree and
# holds one of the file's NEEDED libraries. So nothing is left for a build tree, and there is no
# absolute path and no empty entry (which the loader reads as the current folder).
# Usage: installed_run_paths.sh ROOT
set -euo pipefail
[ -d "$1" ] || { echo "skipped: no tree at $1"; exit 77; }
root=$(realpath "$1")
command -v readelf >/dev/null || { echo "skipped: no readelf"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

elves=0 with_path=0
while IFS= read -r -d '' file; do
  [ "$(od -An -tx1 -N4 "$file" | tr -d ' \n')" = 7f454c46 ] || continue
  elves=$((elves + 1))
  name=${file#"$root"/}
  dynamic=$(readelf -d "$file")
  runpath=$(sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p' <<<"$dynamic")
  [ -n "$runpath" ] || continue
  with_path=$((with_path + 1))
  case ":$runpath:" in *::*) fail "$name: run path '$runpath' has an empty entry" ;; esac
  needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  IFS=: read -r -a entries <<<"$runpath"
  for entry in "${entries[@]}"; do
    case "$entry" in
      '$ORIGIN' | '$ORIGIN/'*) ;;
      *) fail "$name: run path entry '$entry' is not relative to the file" ;;
    esac
    dir=$(realpath -m "$(dirname "$file")${entry#\$ORIGIN}")
    case "$dir/" in "$root"/*) ;; *) fail "$name: run path entry '$entry' leaves the tree" ;; esac
    holds=0
    for lib in $needed; do
      [ -e "$dir/$lib" ] && holds=1
    done
    [ "$holds" -eq 1 ] || fail "$name: run path entry '$entry' holds none of the libraries it needs"
  done
done < <(find "$root" -type f -print0 | LC_ALL=C sort -z)
[ "$elves" -gt 0 ] || fail "no ELF file in $root"
[ "$with_path" -gt 0 ] || fail "no ELF file has a run path, yet the programs link libHarnix"
echo "run paths of $elves ELF files: each entry holds a library its file needs"
