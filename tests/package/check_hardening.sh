#!/usr/bin/env bash
# Checks that programs are hardened as the package's are, whatever build made them: each is a
# position-independent executable, has its relocations resolved at start and then made read-only
# (relro, bind-now), and calls the stack protector. lintian checks the package's own programs.
# Usage: check_hardening.sh PROGRAM...
set -euo pipefail
status=0
fail() {
    echo "$1: $2" >&2
    status=1
}

# Each readelf's output is kept whole: grep -q leaving a pipe early would end readelf by SIGPIPE.
for program in "$@"; do
    dynamic=$(readelf --dynamic --wide "$program")
    segments=$(readelf --program-headers --wide "$program")
    symbols=$(readelf --dyn-syms --wide "$program")
    grep -Eq 'FLAGS_1.*[ :]PIE( |$)' <<<"$dynamic" || fail "$program" "not position-independent"
    grep -q 'BIND_NOW' <<<"$dynamic" || fail "$program" "not linked with -z now"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program" "not linked with -z relro"
    grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program" "built without the stack protector"
done
exit "$status"
