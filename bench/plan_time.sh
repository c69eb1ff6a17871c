#!/usr/bin/env bash
# How long spurplan takes, as a whole process, to give the zones of a dense plan: the 2.4 GHz band
# with a high-side LO over IFs from 1 to 10000 MHz, harmonics and order 15, a channel 20 MHz wide,
# a spur table of every cell to 15 (weaker with each harmonic), a SAW filter and a limit; and
# to write its chart as SVG, with the slice at IF 100, and as a page. The median of eleven runs
# of each, in ms. Measures and prints; passes or fails nothing.
#   bench/plan_time.sh SPURPLAN
set -euo pipefail
spurplan=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/plan.toml" <<'PLAN'
conversion = "up"
injection = "high"
[rf]
from = 2400
to = 2483.5
bandwidth = 20
guard = 1
[if]
from = 1
to = 10000
bandwidth = 5
[mixer]
lo_harmonics = 15
if_harmonics = 15
max_order = 15
levels = "mixer.txt"
limit = -60
[filters]
rf = "saw.txt"
PLAN
# Each LO harmonic 6 dB and each IF harmonic 5 dB weaker below -20, the wanted's cell 1,1 at 0.
awk 'BEGIN {
    printf "M\\N"; for (n = 0; n <= 15; n++) printf " %d", n; print ""
    for (m = 0; m <= 15; m++) {
        printf "%d", m
        for (n = 0; n <= 15; n++) printf " %s", (n == 0 && m == 0) ? "-" : (n == 1 && m == 1) ? 0 : -(20 + 6 * n + 5 * m)
        print ""
    }
}' >"$scratch/mixer.txt"
cat >"$scratch/saw.txt" <<'FILTER'
# a SAW filter's rejection, dB against MHz
1500   70
2000   60
2350   35
2390    2
2400    1
2483.5  1
2495    3
2550   35
3000   60
3500   70
FILTER
# The median of eleven runs of spurplan with the words given, in ms.
median_of_runs() {
    local times=()
    for _ in $(seq 11); do
        start=$(date +%s%N)
        "$spurplan" "$scratch/plan.toml" "$@" >"$scratch/out.txt"
        times+=($((($(date +%s%N) - start) / 1000)))
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 6p)
    echo "$((median / 1000)).$(printf '%03d' $((median % 1000))) ms"
}
zones_time=$(median_of_runs)
zones=$(($(wc -l <"$scratch/out.txt") - 1))
echo "spurplan, order 15 over IF 1 to 10000 MHz with levels and a filter ($zones zones):" \
     "$zones_time"
chart_time=$(median_of_runs --at 100 --svg "$scratch/plan.svg" --html "$scratch/plan.html")
echo "the same with its chart, --at 100 --svg and --html ($(wc -c <"$scratch/plan.svg") and" \
     "$(wc -c <"$scratch/plan.html") bytes): $chart_time"
