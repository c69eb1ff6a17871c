#!/usr/bin/env bash
# Packs the Windows ZIP from a Windows build folder, from the very programs its tests ran, and
# checks it as a user gets it: one folder holding exactly the four programs with their manual
# pages as text, the README with everything of doc/, the changelog and the licence; the programs
# pass the Windows programs' check; and the packed spursweep.exe and spurchart.exe, alone in their
# folder with nothing of the build beside them, run under wine: one writes a results file, the
# other reads it; and spurplan.exe gives the 2.4 GHz plan's zone.
# Usage: scripts/check_windows_package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)

cpack_value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake"; }
name=$(cpack_value CPACK_PACKAGE_FILE_NAME)
# The programs a user must find, named here rather than read from the build, so that a program
# the build left out is missed.
programs=(spursearch spurchart spursweep spurplan)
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
while IFS= read -r file; do expected+=("$name/$file"); done < <(find doc -type f)
listing=$(cmake -E tar tf "$package" | grep -v '/$' | sort)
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
for program in "${programs[@]}"; do
    grep -q '^NAME$' "$unpacked/$program.txt" 2>/dev/null || fail "$program.txt is no manual page"
done

# The build's wine prefix, so that no new one is made beside the unpacked programs. One hit.
packed() {
    (cd "$scratch" && WINEPREFIX="$build/wine" "$root/scripts/wine.sh" "$unpacked/$1.exe" \
        "${@:2}" </dev/null)
}
packed spursweep 899 901 900 900 100 100 2 1 1 -o swept.txt ||
    fail "the packed spursweep.exe does not run"
[[ $(wc -l <"$scratch/swept.txt" 2>/dev/null) == 3 ]] ||
    fail "the packed spursweep.exe wrote no results file of one hit"
heading=$(packed spurchart swept.txt | tr -d '\r') || fail "the packed spurchart.exe does not run"
[[ $heading == N$'\t'M$'\t'hits* ]] || fail "the packed spurchart.exe printed: $heading"
plan=(conversion=up injection=low rf.from=2400 rf.to=2483.5 if.from=50 if.to=500
      mixer.lo_harmonics=5 mixer.if_harmonics=5 mixer.max_order=5)
zone=$(packed spurplan "${plan[@]/#/--set=}" | tr -d '\r' | sed -n 2p) ||
    fail "the packed spurplan.exe does not run"
[[ $zone == 83.5$'\t'463.3$'\t'* ]] || fail "the packed spurplan.exe printed: $zone"
exit "$status"
