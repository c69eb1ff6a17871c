#!/usr/bin/env bash
# Checks that every include of the project's own headers under SRC points the way the layers
# depend: core on nothing of ours; textio on core; the platform on core and textio's two seams
# (terminal_io.h, results_media.h); search on core and textio; chart on core; only main.cpp on
# the main flow, which nothing else includes either in the further folders given (tests, bench,
# fuzz). Names each crossing include and fails when there is one.
# Usage: check_layers.sh SRC [FOLDER...]
set -euo pipefail
src=$1
shift

# What a folder's files may include, as prefixes of the quoted include path.
declare -A allowed=(
    [core]="core/"
    [number_text]="core/ number_text/"
    [sweep]="core/ sweep/"
    [console]="core/ number_text/ console/"
    [results]="core/ number_text/ console/ results/"
    [platform]="core/ platform/ console/seam/ results/seam/"
    [dialogue]="core/ number_text/ console/ results/ sweep/ dialogue/"
    [chart]="core/ chart/"
)
# The programs' entry points, at the top of SRC.
allowed_main="core/ number_text/ console/ results/ sweep/ platform/ dialogue/"
allowed_spurchart="core/ chart/"

crossings=0
check_file() {
    local file=$1 prefixes=$2 included ok prefix
    while IFS= read -r included; do
        ok=0
        for prefix in $prefixes; do
            [[ $included == "$prefix"* ]] && ok=1
        done
        if [[ $included == dialogue/main_flow.h && ${file#"$src"/} != main.cpp &&
              ${file#"$src"/} != dialogue/main_flow.cpp ]]; then
            ok=0
        fi
        if ((!ok)); then
            echo "${file#"$src"/}: includes \"$included\", across the layers" >&2
            crossings=$((crossings + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

shopt -s nullglob
for folder in "$src"/*/; do
    name=$(basename "$folder")
    if [[ -z ${allowed[$name]+set} ]]; then
        echo "$name/: a source folder the layers do not name" >&2
        crossings=$((crossings + 1))
        continue
    fi
    while IFS= read -r -d '' file; do
        check_file "$file" "${allowed[$name]}"
    done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
[[ -f $src/main.cpp ]] && check_file "$src/main.cpp" "$allowed_main"
[[ -f $src/spurchart.cpp ]] && check_file "$src/spurchart.cpp" "$allowed_spurchart"

for folder in "$@"; do
    while IFS= read -r -d '' file; do
        main_flow='^[[:space:]]*#[[:space:]]*include[[:space:]]*"dialogue/main_flow\.h"'
        if grep -Eq "$main_flow" "$file"; then
            echo "$file: includes the main flow" >&2
            crossings=$((crossings + 1))
        fi
    done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

((crossings == 0))
