#!/usr/bin/env bash
# The layer check on small trees: a clean one passes, and each kind of crossing include fails
# with the crossing file named.
# Usage: check_layers_test.sh CHECK_LAYERS
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# A tree whose every include points the allowed way.
clean_tree() {
    local root=$1
    mkdir -p "$root"/src/{core,console,platform,dialogue,sweep,chart} "$root"/src/console/seam "$root"/tests
    echo '#include <vector>' >"$root/src/core/single.h"
    echo '#include "core/single.h"' >"$root/src/console/console.h"
    printf '#include "core/single.h"\n#include "console/seam/terminal_io.h"\n' >"$root/src/platform/tty.h"
    printf '#include "console/console.h"\n#include "sweep/sweep.h"\n' >"$root/src/dialogue/listing.h"
    echo '#include "dialogue/main_flow.h"' >"$root/src/dialogue/main_flow.cpp"
    echo '#include "core/single.h"' >"$root/src/chart/ticks.h"
    printf '#include "platform/tty.h"\n#include "dialogue/main_flow.h"\n' >"$root/src/main.cpp"
    echo '#include "dialogue/listing.h"' >"$root/tests/listing_test.cpp"
}

clean_tree "$scratch/clean"
if ! "$check" "$scratch/clean/src" "$scratch/clean/tests" 2>"$scratch/clean.err"; then
    echo "a clean tree fails: $(cat "$scratch/clean.err")" >&2
    status=1
fi

# file under the tree | the include it gets
cases=(
    'src/sweep/sweep.cpp|platform/signals.h'
    'src/console/console.cpp|dialogue/listing.h'
    'src/console/console.h|platform/files.h'
    'src/core/single.h|console/console.h'
    'src/chart/families.cpp|sweep/sweep.h'
    'src/chart/families.cpp|platform/files.h'
    'src/platform/files.cpp|console/console.h'
    'src/dialogue/listing.cpp|dialogue/main_flow.h'
    'tests/listing_test.cpp|dialogue/main_flow.h'
    'src/spurchart.cpp|console/console.h'
)
for entry in "${cases[@]}"; do
    file=${entry%%|*} included=${entry#*|}
    root="$scratch/case"
    rm -rf "$root"
    clean_tree "$root"
    printf '#include <string>\n  #  include "%s"  // crossing\n' "$included" >>"$root/$file"
    if "$check" "$root/src" "$root/tests" 2>"$scratch/case.err"; then
        echo "$file including $included: passes" >&2
        status=1
    elif ! grep -q "${file#src/}" "$scratch/case.err"; then
        echo "$file including $included: not named in: $(cat "$scratch/case.err")" >&2
        status=1
    fi
done

# A folder the layers do not name is refused rather than left unchecked.
root="$scratch/unnamed"
clean_tree "$root"
mkdir -p "$root/src/extra"
echo '#include "platform/tty.h"' >"$root/src/extra/x.cpp"
if "$check" "$root/src" 2>/dev/null; then
    echo "an unnamed folder passes" >&2
    status=1
fi
exit $status
