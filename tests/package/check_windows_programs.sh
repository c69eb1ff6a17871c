#!/usr/bin/env bash
# Checks Windows programs as users get them: each is a console program, has its addresses
# randomised (relocations kept, DYNAMIC_BASE and HIGH_ENTROPY_VA) and its data not executable
# (NX_COMPAT), needs no DLL that Windows itself does not have (the runtimes are linked in), and
# moves no 32- or 64-byte vector to or from the stack with an aligned move, which can fault there
# (cmake/windows.cmake). The test executables, which run every kernel variant the processor has
# before any program does, are held to the last check.
# Usage: check_windows_programs.sh OBJDUMP PROGRAM... [--tests TEST...]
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

# The disassembly goes straight through the filters, as it is large; objdump reads the file's
# headers first, so that a file it cannot read fails rather than shows no moves.
check_vector_moves() {
    local aligned
    "$objdump" -f "$1" >/dev/null || {
        fail "$1" "not an executable objdump reads"
        return
    }
    aligned=$("$objdump" -d --no-show-raw-insn "$1" |
        grep -E 'vmov(aps|apd|dqa|dqa32|dqa64)[[:space:]].*[yz]mm' | grep -E '\(%r[sb]p\)' || true)
    [[ -z $aligned ]] || fail "$1" "aligned vector moves on the stack: $(head -n 3 <<<"$aligned")"
}

check_program() {
    local headers sections dll
    headers=$("$objdump" -p "$1")
    sections=$("$objdump" -h "$1")
    grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || fail "$1" "not a console program"
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$headers" || fail "$1" "linked without $flag"
    done
    grep -q ' \.reloc ' <<<"$sections" || fail "$1" "no relocations to move it by"
    while read -r dll; do
        [[ $dll =~ $system_dlls ]] || fail "$1" "needs $dll, which Windows lacks"
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    check_vector_moves "$1"
}

check=check_program
for file in "$@"; do
    if [[ $file == --tests ]]; then
        check=check_vector_moves
        continue
    fi
    "$check" "$file"
done
exit "$status"
