#!/usr/bin/env bash
# Packs the Windows ZIP from a Windows build folder, from the very programs its tests ran, and
# checks it as a user gets it: one folder holding exactly the programs the build's
# CPackConfig.cmake names with their manual pages as text, the README, the changelog and the
# licence; the programs pass the Windows programs' check; and the packed spurchart.exe, alone in
# its folder with nothing of the build beside it, runs under wine on a results file.
# Usage: scripts/check_windows_package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)

cpack_value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake"; }
name=$(cpack_value CPACK_PACKAGE_FILE_NAME)
IFS=';' read -r -a programs <<<"$(cpack_value CPACK_SPUR_PROGRAMS)"
((${#programs[@]})) || { echo "package check: no programs in CPackConfig.cmake" >&2; exit 1; }
rm -f "$build/$name.zip"
(cd "$build" && cpack -G ZIP >/dev/null)
package=$build/$name.zip
[[ -f $package ]] || { echo "package check: no $package" >&2; exit 1; }
status=0
fail() {
    echo "package check: $*" >&2
    status=1
}

expected=("$name/README.md" "$name/CHANGELOG.md" "$name/LICENSE.txt")
for program in "${programs[@]}"; do expected+=("$name/$program.exe" "$name/$program.txt"); done
listing=$(cmake -E tar tf "$package" | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ $listing == "$wanted" ]] || fail "holds $(tr '\n' ' ' <<<"$listing")instead of $(tr '\n' ' ' <<<"$wanted")"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cmake -E tar xf "$package")
unpacked=$scratch/$name
executables=()
for program in "${programs[@]}"; do executables+=("$unpacked/$program.exe"); done
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
tests/package/check_windows_programs.sh "$objdump" "${executables[@]}" || fail "its programs"
grep -q '^NAME$' "$unpacked/spursearch.txt" || fail "spursearch.txt is no manual page"

# The build's wine prefix, so that no new one is made beside the unpacked programs.
printf '\tM(IF)\tN(LO)\tIF\tLO\tRF\r\n\t\r\n' >"$scratch/empty.txt"
heading=$(cd "$scratch" && WINEPREFIX="$build/wine" "$root/scripts/wine.sh" \
    "$unpacked/spurchart.exe" empty.txt </dev/null | tr -d '\r') ||
    fail "the packed spurchart.exe does not run"
[[ $heading == N$'\t'M$'\t'hits* ]] || fail "the packed spurchart.exe printed: $heading"
exit "$status"
