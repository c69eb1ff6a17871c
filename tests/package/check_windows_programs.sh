#!/usr/bin/env bash
# Checks Windows programs as users get them: each is a console program, has its addresses
# randomised (relocations kept, DYNAMIC_BASE and HIGH_ENTROPY_VA) and its data not executable
# (NX_COMPAT), needs no DLL that Windows itself does not have (the runtimes are linked in), and
# moves no 32- or 64-byte vector to or from the stack with an aligned move, which can fault there
# (cmake/windows.cmake).
# Usage: check_windows_programs.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
status=0
fail() {
    echo "$1: $2" >&2
    status=1
}

# DLLs of Windows itself, by the names the import table gives them.
system_dlls='^(KERNEL32|msvcrt|ADVAPI32|USER32|WS2_32|SHELL32|ntdll)\.dll$'

for program in "$@"; do
    headers=$("$objdump" -p "$program")
    sections=$("$objdump" -h "$program")
    code=$("$objdump" -d --no-show-raw-insn "$program")
    grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || fail "$program" "not a console program"
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$headers" || fail "$program" "linked without $flag"
    done
    grep -q ' \.reloc ' <<<"$sections" || fail "$program" "no relocations to move it by"
    while read -r dll; do
        [[ $dll =~ $system_dlls ]] || fail "$program" "needs $dll, which Windows lacks"
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    aligned=$(grep -E 'vmov(aps|apd|dqa|dqa32|dqa64)[[:space:]].*[yz]mm' <<<"$code" |
        grep -E '\(%r[sb]p\)' || true)
    [[ -z $aligned ]] || fail "$program" "aligned vector moves on the stack: $(head -n 3 <<<"$aligned")"
done
exit "$status"
