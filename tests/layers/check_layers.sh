#!/usr/bin/env bash
# Checks every include of a header of src/ against the build's link lines: a file may include
# the headers of its own library and of the libraries its target links, no others. TABLE is the
# layer table CMake writes from those lines (cmake/layer_table.cmake), ROOT the project's root.
# Also refused: a folder of src/ that is not one library, a library's source outside its folder,
# and a file at the top of src/ that no program builds. A header of the tests or the benchmarks
# that a checked file includes is checked with the includer's link lines. Names each fault and
# fails when there is one.
# Usage: check_layers.sh TABLE ROOT
set -euo pipefail
table=$1
root=$2

declare -A folderLibrary=()  # folder under src/ -> its library
declare -A folderAllowed=()  # folder under src/ -> the folders its files may include
declare -A built=()          # a file at the top of src/ -> 1 when a program builds it
sourceLines=()
faults=0

fault() {
    echo "$*" >&2
    faults=$((faults + 1))
}

while IFS=$'\t' read -r kind name field third; do
    case $kind in
        library)
            if [[ -n ${folderLibrary[$field]+set} ]]; then
                fault "src/$field/: one folder, two libraries (${folderLibrary[$field]}, $name)"
            fi
            folderLibrary[$field]=$name
            folderAllowed[$field]=$third
            ;;
        outside) fault "$field: a source of $name outside its folder" ;;
        sources)
            sourceLines+=("$name"$'\t'"$field"$'\t'"$third")
            [[ $field == src/* && $field != src/*/* ]] && built[$field]=1
            ;;
    esac
done <"$table"

# The includes of every source and header, read in one pass; both forms, since the include root
# src/ serves <console/console.h> as well as "console/console.h".
declare -A includesOf=()
while IFS= read -r line; do
    file=${line%%:*}
    included=${line#*:}
    included=${included#*[\"<]}
    includesOf[$file]+="${included%%[\">]*}"$'\n'
done < <(grep -rH --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$root/src" "$root/tests" "$root/bench" \
    "$root/fuzz" 2>/dev/null || true)

declare -A visited=()

# Sets `header` to the file a quoted include of a test or benchmark header names, or to nothing:
# beside the includer, under tests/ or under the root.
findLocalHeader() {
    local includer=$1 included=$2 candidate
    header=
    for candidate in "${includer%/*}/$included" "$root/tests/$included" "$root/$included"; do
        if [[ -f $candidate && $candidate != "$root"/src/* ]]; then
            header=$candidate
            return
        fi
    done
}

# Checks the includes of `file` for `who`, which may include from the folders `allowed`.
checkFile() {
    local file=$1 who=$2 allowed=$3 included folder first header shown=${1#"$root"/}
    while IFS= read -r included; do
        [[ -n $included ]] || continue
        folder=${included%/*}
        first=${included%%/*}
        if [[ -n ${folderLibrary[$folder]+set} ]]; then
            if [[ " $allowed " != *" $folder "* ]]; then
                fault "$shown: includes \"$included\", of ${folderLibrary[$folder]}, which $who" \
                    "does not link"
            fi
        elif [[ $included == */* && -d $root/src/$first ]]; then
            fault "$shown: includes \"$included\", of src/$folder/, which is no library"
        else
            findLocalHeader "$file" "$included"
            if [[ -n $header && -z ${visited["$header|$who"]+set} ]]; then
                visited["$header|$who"]=1
                checkFile "$header" "$who" "$allowed"
            fi
        fi
    done <<<"${includesOf[$file]-}"
}

while IFS= read -r -d '' directory; do
    folder=${directory#"$root"/src/}
    if [[ -z ${folderLibrary[$folder]+set} ]]; then
        sources=$(find "$directory" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))
        if [[ -n $sources ]]; then
            fault "src/$folder/: a folder of sources that is no library"
        fi
        continue
    fi
    while IFS= read -r -d '' file; do
        checkFile "$file" "${folderLibrary[$folder]}" "${folderAllowed[$folder]}"
    done < <(find "$directory" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done < <(find "$root/src" -mindepth 1 -type d -print0)

while IFS= read -r -d '' file; do
    [[ -n ${built[${file#"$root"/}]+set} ]] || fault "${file#"$root"/}: no program builds it"
done < <(find "$root/src" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

for line in "${sourceLines[@]}"; do
    IFS=$'\t' read -r name file allowed <<<"$line"
    [[ -f $root/$file ]] && checkFile "$root/$file" "$name" "$allowed"
done

((faults == 0))
