#!/usr/bin/env bash
# How long Chromium takes to load and draw each chart file given (SVG or HTML), through the
# browser tests' probe: the median of five loads in one headless browser, in ms. Measures and
# prints; passes or fails nothing. Needs chromium, chromium-driver and python3-selenium.
#   bench/chart_draw_time.sh FILE...
set -euo pipefail
probe="$(dirname "$0")/../tests/browser/chart_probe.py"
for file in "$@"; do
    times=$(/usr/bin/python3 "$probe" "$file" drawtime drawtime drawtime drawtime drawtime |
            awk '$1 == "drawtime" { print $2 }' | sort -n)
    echo "$file: $(sed -n 3p <<<"$times") ms (of $(tr '\n' ' ' <<<"$times"))"
done
