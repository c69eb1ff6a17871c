#!/usr/bin/env bash
# Checks a manual page as man(1) and groff see it: no warning from groff, the version in its
# title line, and in the page man -l shows: every section heading it must have, no line over 80
# columns, and a SEE ALSO that names every other page beside it.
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

# Characters, not bytes: the page draws ×, · and quotation marks in UTF-8.
LC_ALL=C.UTF-8
while IFS= read -r line; do
    ((${#line} <= 80)) || fail "a line of ${#line} columns under MANWIDTH=80: $line"
done <<<"$rendered"

# The section's text is indented; the next heading or the footer is not.
see_also=$(sed -n '/^SEE ALSO$/,/^[^ ]/{/^ /p}' <<<"$rendered" | tr -s ' \n' ' ')
for other in "$(dirname "$page")"/*.1; do
    name=$(basename "$other" .1)
    [[ $name == "$program" || $see_also == *"$name(1)"* ]] ||
        fail "SEE ALSO does not name $name(1): $see_also"
done
exit "$status"
