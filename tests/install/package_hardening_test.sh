#!/usr/bin/env bash
# Every ELF file of the package is built with Debian's hardening: PIE (for the programs), stack
# protector, RELRO and immediate binding, as hardening-check reads them. FORTIFY shows only as
# calls of the checking variants of libc functions; a file whose every call the compiler found
# safe has none, so for such a file the build's compile commands stand witness that every source
# was compiled with _FORTIFY_SOURCE. Skipped (77) without hardening-check (Debian's devscripts).
# Usage: package_hardening_test.sh PACKAGE_DIR BUILD_DIR
set -euo pipefail
pkg=$1 build=$2
command -v hardening-check >/dev/null || { echo "skipped: no hardening-check (Debian's devscripts)"; exit 77; }
[ -d "$pkg/root" ] || { echo "skipped: no package was built"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

elves=() fortified=0 unfortified=()
while IFS= read -r -d '' file; do
  [ "$(od -An -tx1 -N4 "$file" | tr -d ' \n')" = 7f454c46 ] || continue
  elves+=("$file")
  name=${file#"$pkg"/root/}
  # Control flow protection needs a newer compiler default than Debian 12's.
  report=$(hardening-check --nocfprotection --nofortify "$file") || fail "$name is not hardened:"$'\n'"$report"
  case "$(grep 'Fortify Source functions:' <<<"$report")" in
    *': yes'*) fortified=$((fortified + 1)) ;;
    *'only unprotected functions found'*) unfortified+=("$name") ;;
    *'unknown, no protectable libc functions used'*) ;;
    *) fail "$name: $(grep 'Fortify Source functions:' <<<"$report")" ;;
  esac
done < <(find "$pkg/root" -type f -print0 | LC_ALL=C sort -z)
[ "${#elves[@]}" -gt 0 ] || fail "no ELF file in the package"
[ "$fortified" -gt 0 ] || fail "no file of the package calls a fortified libc function"
if [ "${#unfortified[@]}" -gt 0 ]; then
  commands=$build/compile_commands.json
  [ -f "$commands" ] || fail "no $commands to tell how ${unfortified[*]} were compiled"
  if grep '"command":' "$commands" | grep -v -e '-D_FORTIFY_SOURCE=[1-9]' | grep -q .; then
    fail "sources compiled without _FORTIFY_SOURCE: $(grep '"command":' "$commands" | grep -v -e '-D_FORTIFY_SOURCE=' | head -n 1)"
  fi
fi
echo "hardened: ${#elves[@]} ELF files; FORTIFY seen in $fortified, the rest compiled with it"
