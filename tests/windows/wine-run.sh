#!/bin/sh
# Runs one Windows program under Wine for CTest:  wine-run.sh <wine prefix> <program.exe> [args]
#
# - Wine's server and its session are started once for the whole test run, and stay a while after
#   the last program ends, with their output going nowhere: a server (or a Wine service) that held
#   CTest's output pipe would make CTest wait for it.
# - The prefix is private (under the build directory) and made once, before the first program.
# - The Wine debugger is disabled, so that a crash ends the program with its exception code instead
#   of waiting in winedbg, and never looks like success.
# - A virtual X server of the session's own is the display: the window, the dialogs and the widget
#   tests run on Qt's real Windows platform, which needs one, and nothing reaches a real screen.
#   It starts with the Wine server and ends with it; its number is in <prefix>/.display, for tests
#   that take screenshots or send keys. A program that opened a system box (MessageBoxW) would
#   wait there for someone to close it: the tests never do; CTest's timeout ends one that does.
set -eu
[ "$#" -ge 2 ] || { echo "usage: $0 <wine prefix> <program.exe> [args...]" >&2; exit 2; }
prefix="$1"
shift

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# winedbg: no debugger; mscoree, mshtml: no offer to install Mono or Gecko while the prefix is made.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY

# Starts Xvfb on a free display, records its number, and leaves a watcher that stops it once the
# Wine server has ended.
start_display() {
    # Both files go first: the shell opens the new one for Xvfb only once the background job
    # runs, and one left by an earlier session would pass for this one's number.
    rm -f "$prefix/.display" "$prefix/.display.new"
    command -v Xvfb >/dev/null || return 0
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$prefix/.display.new" \
        </dev/null >/dev/null 2>&1 9>&- &
    xvfb=$!
    i=0
    while [ ! -s "$prefix/.display.new" ] && [ "$i" -lt 100 ]; do
        sleep 0.05
        i=$((i + 1))
    done
    if [ -s "$prefix/.display.new" ]; then
        mv "$prefix/.display.new" "$prefix/.display"
    fi
    (
        wineserver -w
        kill "$xvfb"
        rm -f "$prefix/.display"
    ) </dev/null >/dev/null 2>&1 9>&- &
}

mkdir -p "$prefix"
(
    # CTest may start several programs at once: one of them starts the server and the session.
    flock 9
    # Seconds the server stays up after its last program: long enough to serve the whole run,
    # short enough to be gone soon after it. Fails when the server is up already, and then the
    # session and its display are too.
    # (Neither may keep the lock's descriptor: the lock would live as long as the server.)
    if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
        start_display
        if [ -s "$prefix/.display" ]; then
            DISPLAY=":$(cat "$prefix/.display")"
            export DISPLAY
        fi
        # A new session starts Wine's services (and makes the prefix the first time): let them
        # belong to this wineboot, whose output goes nowhere, rather than to the first test,
        # whose output CTest would then wait on until the server ends.
        wine wineboot </dev/null >/dev/null 2>&1 9>&-
    fi
) 9>"$prefix/.lock"

if [ -s "$prefix/.display" ]; then
    DISPLAY=":$(cat "$prefix/.display")"
    export DISPLAY
fi
exec wine "$@"
