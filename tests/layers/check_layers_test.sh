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
    mkdir -p "$root"/src/{core,textio,platform,search,chart} "$root"/tests
    echo '#include <vector>' >"$root/src/core/single.h"
    echo '#include "core/single.h"' >"$root/src/textio/console.h"
    printf '#include "core/single.h"\n#include "textio/terminal_io.h"\n' >"$root/src/platform/tty.h"
    printf '#include "textio/console.h"\n#include "search/sweep.h"\n' >"$root/src/search/listing.h"
    echo '#include "search/main_flow.h"' >"$root/src/search/main_flow.cpp"
    echo '#include "core/single.h"' >"$root/src/chart/ticks.h"
    printf '#include "platform/tty.h"\n#include "search/main_flow.h"\n' >"$root/src/main.cpp"
    echo '#include "search/listing.h"' >"$root/tests/listing_test.cpp"
}

clean_tree "$scratch/clean"
if ! "$check" "$scratch/clean/src" "$scratch/clean/tests" 2>"$scratch/clean.err"; then
    echo "a clean tree fails: $(cat "$scratch/clean.err")" >&2
    status=1
fi

# file under the tree | the include it gets
cases=(
    'src/search/sweep.cpp|platform/signals.h'
    'src/textio/results_file.cpp|search/listing.h'
    'src/textio/results_file.h|platform/files.h'
    'src/core/single.h|textio/console.h'
    'src/chart/families.cpp|search/sweep.h'
    'src/chart/families.cpp|platform/files.h'
    'src/platform/files.cpp|textio/console.h'
    'src/search/listing.cpp|search/main_flow.h'
    'tests/listing_test.cpp|search/main_flow.h'
    'src/spurchart.cpp|textio/console.h'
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
