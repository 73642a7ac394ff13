#!/usr/bin/env bash
# The programs of a build tree find their libraries beside themselves, and never in the folder
# they are started from: an empty run path entry is that folder to the loader.
# Usage: run_path_test.sh BIN_DIR
set -euo pipefail
bin=$1
command -v readelf >/dev/null || { echo "skipped: no readelf"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
for program in velm velmtool libHarnix.so libCorvex.so; do
  runpath=$(readelf -d "$bin/$program" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  [ -n "$runpath" ] || continue
  case ":$runpath:" in
    *::*) fail "$program's run path '$runpath' has an empty entry (the current folder)" ;;
  esac
  IFS=: read -r -a entries <<<"$runpath"
  for entry in "${entries[@]}"; do
    case "$entry" in
      /* | '$ORIGIN' | '$ORIGIN/'*) ;;
      *) fail "$program's run path entry '$entry' is relative to the current folder" ;;
    esac
  done
done
echo "run paths are sound"
