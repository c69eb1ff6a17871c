#!/usr/bin/env bash
# Checks a manual page as man(1) and groff see it: no warning from groff, the version in its
# title line, and every section heading it must have in the page man -l shows.
# Usage: check_manual.sh PAGE PROGRAM VERSION SECTION...
set -euo pipefail
page=$1 program=$2 version=$3
shift 3
status=0
fail() {
    echo "$page: $*" >&2
    status=1
}

for device in ps utf8; do
    warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1) || fail "groff -T$device failed"
    [[ -z $warnings ]] || fail "groff -T$device warns: $warnings"
done

title=$(grep -m1 '^\.TH ' "$page" || true)
upper=${program^^}
[[ $title == ".TH $upper 1 "* ]] || fail "title line is not '.TH $upper 1 ...': $title"
[[ $title == *"\"$program $version\""* ]] || fail "title line lacks \"$program $version\": $title"

# man-db's system-call filter is refused inside some containers; the page needs no sandbox.
show() { LC_ALL=C.UTF-8 MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man -l "$page"; }
complaints=$(show 2>&1 >/dev/null) && [[ -z $complaints ]] || fail "man -l complains: $complaints"
rendered=$(show 2>/dev/null)
for section in "$@"; do
    grep -qx "$section" <<<"$rendered" || fail "man -l shows no section $section"
done
exit "$status"
