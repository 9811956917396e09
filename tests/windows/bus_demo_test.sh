#!/bin/sh
# The whole update run of the Windows build against two virtual printers, under Wine:
#   bus_demo_test.sh <wine-run.sh> <wine prefix> <zz-bus-demo.exe> <package> <scratch dir>
# zz-bus-demo starts the real window on the fake bus and plays the operator (both printers checked,
# START, the result dialog's OK); its report says what the window showed and what each printer
# received. Checked here against what the run must show and against the package file itself.
# With ZZ_SCREENSHOT_DIR set, the window before START and the result dialog are captured there
# (win-window.png, win-result.png).
set -eu
runner="$1" prefix="$2" exe="$3" package="$4" scratch="$5"
mkdir -p "$scratch"
report="$scratch/bus-demo-report.txt"
rm -f "$report"
shots="${ZZ_SCREENSHOT_DIR:-}"
hold=0
[ -n "$shots" ] && hold=1500

fail() {
    echo "FAIL: $*" >&2
    [ -f "$report" ] && cut -c1-300 "$report" | sed 's/^/  report: /' >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Wine maps the root of the file system to drive Z:.
"$runner" "$prefix" "$exe" --report "Z:$(printf '%s' "$report" | tr / '\\')" --hold-ms "$hold" &
pid=$!

# Waits for a report line matching the pattern (grep -E), up to <seconds>.
wait_for() {
    i=0
    until grep -qE "$1" "$report" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || grep -qE "$1" "$report" 2>/dev/null || fail "ended before: $1"
        [ "$i" -lt "$(($2 * 10))" ] || fail "not within $2 s: $1"
        sleep 0.1
        i=$((i + 1))
    done
}
shoot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    sleep 0.8  # the window has painted
    DISPLAY=":$(cat "$prefix/.display")" import -window root "$shots/$1" || fail "no screenshot $1"
}

wait_for '^hold: window$' 60
shoot win-window.png
wait_for '^hold: result$' 300
shoot win-result.png
wait_for '^end$' 120
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "the demo ended with $rc"

line() { grep -E "$1" "$report" >/dev/null || fail "no line: $1"; }
line '^title line: .*\[Build: [^]?][^]]*\]$'
[ "$(grep -c '^listed: ' "$report")" -eq 2 ] || fail "not two printers listed"
# Every row goes through the three steps, in order, to the end.
for row in 0 1; do
    steps="$(sed -n "s/^status $row: //p" "$report" | tr '\n' '|')"
    case "$steps" in
        *"Setting to flash mode ...|"*"Flash mode|"*"Sending firmware file ...|"*"Storing and updating firmware ...|"*"Firmware update: completed|")
            ;;
        *) fail "row $row went through: $steps" ;;
    esac
done
line '^dialog UI_UpdatedPrintersLabel: \[2/2\]'

# The frames as the printer protocol defines them: the PJL job envelope around the command.
frame() {
    printf '\033%%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\033E\033%%P%sexit;\033E\033%%-12345X' "$1" |
        od -An -v -tx1 | tr -d ' \n'
}
expected_frames="ds2.set 79744, 1; | $(frame 'ds2.set 79744, 1;')
udw.srec_download; | $(frame 'udw.srec_download;')"
size="$(wc -c <"$package" | tr -d ' ')"
sha="$(sha256sum "$package" | cut -d' ' -f1)"
for p in 1 2; do
    frames="$(sed -n "s/^printer $p frame: //p" "$report")"
    [ "$frames" = "$expected_frames" ] || fail "printer $p received other frames: $frames"
    line "^printer $p package: $size bytes, sha256 $sha, matches$"
    line "^printer $p switched off$"
    ! grep -q "^printer $p stray bytes" "$report" || fail "printer $p received stray bytes"
done
echo "PASS: two printers updated, [2/2], frames exact, package $size bytes sha256 $sha"
