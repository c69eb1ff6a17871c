#!/usr/bin/env bash
# The layer check on copies of this project with the build's own layer table: the copy as it is
# passes, and each kind of crossing, added to one file in either include form, fails with that
# file named; so does a table that no longer has a link the sources need, a folder that is no
# library, and a table with two libraries in one folder.
# Usage: check_layers_test.sh CHECK_LAYERS TABLE ROOT
set -euo pipefail
check=$1
table=$2
root=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# A copy of what the check reads; each case changes it and puts it back.
tree=$scratch/tree
mkdir -p "$tree"
cp -R "$root/src" "$root/tests" "$root/bench" "$root/fuzz" "$tree"

# `what` must fail the check on the copy and name `named` in its message.
expectRefused() {
    local what=$1 named=$2 checked=${3:-$table}
    if "$check" "$checked" "$tree" 2>"$scratch/err"; then
        echo "$what: passes" >&2
        status=1
    elif ! grep -qF "$named" "$scratch/err"; then
        echo "$what: $named not named in: $(cat "$scratch/err")" >&2
        status=1
    fi
}

if ! "$check" "$table" "$tree" 2>"$scratch/err"; then
    echo "the project as it is fails: $(cat "$scratch/err")" >&2
    status=1
fi

# file | the include it gets | the target whose table lines the case needs
cases=(
    'src/sweep/sweep_kernel.cpp|console/console.h|spur_sweep'
    'src/number_text/number_text.cpp|sweep/sweep.h|spur_number_text'
    'src/core/single.h|number_text/number_text.h|spur_core'
    'src/console/console.cpp|results/results_file.h|spur_console'
    'src/results/error_report.cpp|console/console.h|spur_results'
    'src/results/results_file.h|console/console.h|spur_results'
    'src/results/results_file.cpp|dialogue/listing.h|spur_results'
    'src/linux/tty.cpp|console/console.h|spur_linux'
    'src/windows/console_terminal.cpp|linux/tty.h|spur_windows'
    'src/linux/entry.cpp|windows/cpus.h|spur_linux'
    'src/platform_seam/entry.h|linux/tty.h|spur_platform_seam'
    'src/families/families.cpp|linux/files.h|spur_families'
    'src/sweep_command/command_table.cpp|drawing/drawing.h|spur_sweep_command'
    'src/sweep_command/search_families.h|page/html_page.h|spur_sweep_command'
    'src/families/table.cpp|drawing/svg_writer.h|spur_families'
    'src/drawing/drawing.cpp|page/hover_points.h|spur_drawing'
    'src/spurchart.cpp|console/console.h|spurchart'
    'src/spursweep.cpp|drawing/svg_writer.h|spursweep'
    'tests/unit/sweep/sweep_test.cpp|linux/signals.h|sweep_test'
    'tests/unit/console/fake_terminal.h|results/results_file.h|prompted_input_test'
    'tests/e2e/spurchart_session.h|linux/tty.h|spurchart_e2e_test'
    'bench/sweep_bench.cpp|dialogue/main_flow.h|sweep_bench'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file included target <<<"$entry"
    if ! cut -f2 "$table" | grep -qx "$target"; then
        echo "$file including $included: not built here ($target), not tried"
        continue
    fi
    cp "$tree/$file" "$scratch/kept"
    printf '#include <string>\n  #  include "%s"  // crossing\n' "$included" >>"$tree/$file"
    expectRefused "$file including $included" "${file#src/}"
    cp "$scratch/kept" "$tree/$file"
done

# The include root serves the angle-bracket form too.
cp "$tree/src/sweep/sweep_kernel.cpp" "$scratch/kept"
echo '#include <console/console.h>' >>"$tree/src/sweep/sweep_kernel.cpp"
expectRefused "sweep/sweep_kernel.cpp including <console/console.h>" "sweep/sweep_kernel.cpp"
cp "$scratch/kept" "$tree/src/sweep/sweep_kernel.cpp"

# The table is what decides: without the dialogue's link to the console, the error screen's
# include of the console crosses.
sed 's/^\(library\tspur_dialogue\tdialogue\t.*\) console \(.*\)$/\1 \2/' "$table" >"$scratch/table"
expectRefused "the dialogue without the console on its link line" "dialogue/error_screen.h" \
    "$scratch/table"

mkdir -p "$tree/src/extra"
echo '#include "core/single.h"' >"$tree/src/extra/helper.h"
expectRefused "a folder that is no library" "src/extra/"
rm -r "$tree/src/extra"

echo '#include "core/single.h"' >"$tree/src/stray.cpp"
expectRefused "a file at the top of src/ that no program builds" "src/stray.cpp"
rm "$tree/src/stray.cpp"

{ cat "$table"; printf 'library\tspur_extra\tsweep\tsweep core\n'; } >"$scratch/table"
expectRefused "two libraries in one folder" "src/sweep/" "$scratch/table"
exit $status
