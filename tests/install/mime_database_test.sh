#!/usr/bin/env bash
# update-mime-database takes the MIME package: its glob, its content rule and its icons reach
# the database.
# Usage: mime_database_test.sh PACKAGE.xml
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$1" "$work/mime/packages/"
# Run as the database of a data folder in the search path, so that it has nothing to remark.
XDG_DATA_HOME=$work update-mime-database "$work/mime" 2>"$work/errors.txt"
if [ -s "$work/errors.txt" ]; then
  cat "$work/errors.txt" >&2
  exit 1
fi
grep -qx '50:application/x-velmora-season:\*\.vls' "$work/mime/globs2" ||
  { echo "no *.vls glob in globs2:" >&2; cat "$work/mime/globs2" >&2; exit 1; }
grep -qa '\[Track 1\]' "$work/mime/magic" || { echo "no [Track 1] rule in magic" >&2; exit 1; }
grep -qx 'application/x-velmora-season text/plain' "$work/mime/subclasses" ||
  { echo "not a kind of text/plain" >&2; exit 1; }
grep -qx 'application/x-velmora-season:application-x-velmora-season' "$work/mime/icons" ||
  { echo "no icon of its own:" >&2; cat "$work/mime/icons" >&2; exit 1; }
grep -qx 'application/x-velmora-season:x-office-document' "$work/mime/generic-icons" ||
  { echo "no generic document icon:" >&2; cat "$work/mime/generic-icons" >&2; exit 1; }
echo "MIME database: *.vls glob, [Track 1] rule, text/plain parent, its icon and a generic one"
