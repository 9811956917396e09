#!/bin/sh
# The shipped utility under Wine, on the launcher's virtual display:
#   utility_test.sh <wine-run.sh> <wine prefix> <ZazizoZED.exe> <zz-resource-digest.exe> <package>
#                   <scratch dir>
# Its RCDATA 111 must be the package, byte for byte. It must show its window with the title line
# and the build suffix, which it only has once its package check accepted that resource. A program
# with a window has no standard error under Wine: the utility's log file (ZAZIZOZED_LOG) says what
# it showed. Then the window is closed the way an operator would (Alt+F4) and the utility must end
# with 0.
set -eu
runner="$1" prefix="$2" exe="$3" digest="$4" package="$5" scratch="$6"
mkdir -p "$scratch"
log="$scratch/utility.log"
rm -f "$log"

fail() {
    echo "FAIL: $*" >&2
    [ -f "$log" ] && sed 's/^/  log: /' "$log" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Wine maps the root of the file system to drive Z:.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

resource="$("$runner" "$prefix" "$digest" "$(windows_path "$exe")" | tr -d '\r')"
expected="$(wc -c <"$package" | tr -d ' ') $(sha256sum "$package" | cut -d' ' -f1)"
[ "$resource" = "$expected" ] || fail "RCDATA 111 is '$resource', the package '$expected'"
echo "RCDATA 111: $resource (the package)"

ZAZIZOZED_LOG="$(windows_path "$log")"
export ZAZIZOZED_LOG
"$runner" "$prefix" "$exe" &
pid=$!

i=0
until grep -q "Window shown; title line:" "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "the utility ended before its window was shown"
    [ "$i" -lt 600 ] || fail "no window within 60 s"
    sleep 0.1
    i=$((i + 1))
done
grep -q "Window shown; title line: .*FDU   \[Build: [^]?][^]]*\]" "$log" ||
    fail "the title line has no build suffix of an accepted package"
echo "$(grep "title line" "$log")"

# Alt+F4 on the window: Wine turns it into a close request, Qt closes the window, the event loop
# ends, the utility returns 0.
DISPLAY=":$(cat "$prefix/.display")"
export DISPLAY
window="$(xdotool search --name ' FDU$' | head -n 1)"
[ -n "$window" ] || fail "no X window of the utility on $DISPLAY"
xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4
i=0
while kill -0 "$pid" 2>/dev/null; do
    [ "$i" -lt 300 ] || fail "the utility did not end within 30 s of Alt+F4"
    sleep 0.1
    i=$((i + 1))
done
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "the utility ended with $rc"
echo "PASS: window shown with the build suffix; closed with Alt+F4; exit 0"
