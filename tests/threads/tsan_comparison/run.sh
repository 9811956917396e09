#!/usr/bin/env bash
# Why threads/ is the project's only way across threads, measured: builds qt_way and our_way with
# ThreadSanitizer against the system's Qt and runs every job N times (default 20) under three
# suppression files (none, the project's tests/tsan.supp, qt_narrow.supp), plus the genuine race
# under qt_broad.supp. Prints, per job and file, the reports in all runs, the runs with at least
# one report, and the runs whose own checks failed.
#   tests/threads/tsan_comparison/run.sh [build dir, default build/tsan-comparison]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$(realpath -m "${1:-$root/build/tsan-comparison}")"
runs="${N:-20}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" >/dev/null

measure() {  # <program> <job> <suppression file or "">
    local opts="halt_on_error=0 exitcode=66" total=0 reported=0 failed=0 out n
    [ -n "$3" ] && opts="$opts suppressions=$3"
    for _ in $(seq "$runs"); do
        out="$(TSAN_OPTIONS="$opts" "$build/$1" "$2" 2>&1 || true)"
        n="$(grep -c 'WARNING: ThreadSanitizer' <<<"$out" || true)"
        total=$((total + n))
        [ "$n" -gt 0 ] && reported=$((reported + 1))
        grep -q FAILED <<<"$out" && failed=$((failed + 1))
    done
    printf '%-8s %-13s %-16s %8d %8s %7d\n' "$1" "$2" "${4:-none}" "$total" "$reported/$runs" "$failed"
}

printf '%-8s %-13s %-16s %8s %8s %7s\n' program job suppressions reports runs failed
for job in qt_way:concurrent qt_way:qthread qt_way:blocking qt_way:realrace \
           our_way:worker our_way:runandwait our_way:callonthread our_way:realrace; do
    measure "${job%%:*}" "${job#*:}" "" none
    measure "${job%%:*}" "${job#*:}" "$root/tests/tsan.supp" tests/tsan.supp
    measure "${job%%:*}" "${job#*:}" "$here/qt_narrow.supp" qt_narrow.supp
done
measure qt_way realrace "$here/qt_broad.supp" qt_broad.supp
measure our_way realrace "$here/qt_broad.supp" qt_broad.supp
