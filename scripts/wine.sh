#!/bin/sh
# Runs a Windows program under wine: wine.sh PROGRAM.exe [ARGUMENT...]. The wine prefix is the
# folder wine/ beside the program (made on first use, which takes some seconds), unless
# WINEPREFIX names another; wine's own messages are off unless WINEDEBUG asks for them.
#
# On a terminal, the terminal's quit and suspend characters are switched off while wine runs and
# given back afterwards: wine leaves the terminal's signal characters in force, so Ctrl-\ would
# end wine itself (SIGQUIT) before the program saw the key, and Ctrl-Z would stop this script.
# The interrupt character stays: wine turns its SIGINT into the console's Ctrl-C event.
set -u
program=$1
folder=$(cd "$(dirname "$program")" && pwd)
export WINEPREFIX="${WINEPREFIX:-$folder/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"

# The terminal's interrupt reaches wine too; this script outlives it to report wine's own
# status (a trap, unlike an ignored signal, is not passed on to wine).
trap : INT
saved=
if [ -t 0 ]; then
    saved=$(stty -g)
    stty quit undef susp undef
fi
wine "$@"
status=$?
if [ -n "$saved" ]; then
    stty "$saved" 2>/dev/null
fi
exit "$status"
