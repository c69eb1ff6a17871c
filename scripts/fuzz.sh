#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each from its seeds for a bounded number of inputs. Without options this is the short run of
# the test command (at most 20000 inputs or 10 seconds per target, all targets at once). A long
# run by hand, every target to ten million inputs on several processes each:
#
#   scripts/fuzz.sh --runs 10000000 --seconds 0 --jobs 3
#
# Usage: scripts/fuzz.sh [--runs N] [--seconds S] [--jobs J] [--build-dir DIR] [TARGET ...]
#   --runs N       inputs per target, shared among its processes (default 20000)
#   --seconds S    stop each process after S seconds, 0 for no limit (default 10)
#   --jobs J       fuzzing processes per target, sharing one working corpus (default 1)
#   --build-dir D  the clang build folder (default build-tests/fuzz)
#   TARGET         key_decoder line_entry number_text screen_model serial_settings (default all)
#
# New inputs go to D/corpus/TARGET (emptied at the start of each run), crashes and broken
# properties to D/findings/TARGET, the fuzzers' output to D/logs. Keep an input that found a
# fault in fuzz/regressions/TARGET: the unit tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20000
seconds=10
jobs=1
build_dir=build-tests/fuzz
targets=()
while (($#)); do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --build-dir) build_dir=$2; shift 2 ;;
        -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if ((${#targets[@]} == 0)); then
    targets=(key_decoder line_entry number_text screen_model serial_settings)
fi

# The compiler named on the command line, which a folder configured before with another obeys too.
cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSPURSEARCH_FUZZ=ON -DSPURSEARCH_SANITIZE=ON -DSPURSEARCH_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

# A sanitizer report names where it happened.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

runs_per_job=$(((runs + jobs - 1) / jobs))
mkdir -p "$build_dir/logs"
start_mark="$build_dir/logs/started"
touch "$start_mark"
pids=()
for target in "${targets[@]}"; do
    # A fresh working corpus each time keeps the cost of a run what its options say.
    rm -rf "$build_dir/corpus/$target"
    mkdir -p "$build_dir/corpus/$target" "$build_dir/findings/$target"
    for ((job = 1; job <= jobs; ++job)); do
        # The working corpus comes first: libFuzzer adds new inputs there, not to the seeds.
        "$build_dir/${target}_fuzz" -runs="$runs_per_job" -max_total_time="$seconds" \
            -timeout=10 -print_final_stats=1 -artifact_prefix="$build_dir/findings/$target/" \
            "$build_dir/corpus/$target" "fuzz/corpus/$target" \
            >"$build_dir/logs/$target.$job.log" 2>&1 &
        pids+=("$target:$job:$!")
    done
done

failed=0
for entry in "${pids[@]}"; do
    IFS=: read -r target job pid <<<"$entry"
    if ! wait "$pid"; then
        failed=1
        echo "== $target (process $job) found a fault; end of $build_dir/logs/$target.$job.log:"
        tail -n 40 "$build_dir/logs/$target.$job.log"
    fi
done

for target in "${targets[@]}"; do
    inputs=0
    slowest=0
    for ((job = 1; job <= jobs; ++job)); do
        log="$build_dir/logs/$target.$job.log"
        count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
        inputs=$((inputs + ${count:-0}))
        if ((${time:-0} > slowest)); then slowest=$time; fi
    done
    findings=$(find "$build_dir/findings/$target" -type f -newer "$start_mark" | wc -l)
    printf '%-16s %12d inputs  %6d s  %d new findings in %s\n' "$target" "$inputs" "$slowest" \
        "$findings" "$build_dir/findings/$target"
done
exit "$failed"
