#!/usr/bin/env bash
# Long fuzz runs, one target after the other, each in one process (not -jobs, which moves the
# log to fuzz-N.log):
#   tests/fuzz/run_fuzzers.sh <fuzz build dir> <runs per target> [target ...]
# Needs a build configured with -DZZ_FUZZ=ON (clang). New inputs and any crash reproducer go to
# <build dir>/fuzz-runs/<target>/ (the committed seeds are only read); each target's log ends with
# libFuzzer's final statistics (executions, time, peak memory).
set -euo pipefail
build="${1:?fuzz build dir}"
runs="${2:?runs per target}"
shift 2
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(flash_file_check command_frame device_id package_verifier)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for t in "${targets[@]}"; do
    out="$build/fuzz-runs/$t"
    mkdir -p "$out/corpus" "$out/artifacts"
    start=$(date +%s)
    status=0
    "$build/tests/fuzz/fuzz_$t" -seed=1 -runs="$runs" -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
        "$out/corpus" "$here/corpus/$t" >"$out/log" 2>&1 || status=$?
    end=$(date +%s)
    echo "$t: exit $status, $((end - start)) s, $(grep -E '^stat::number_of_executed_units' "$out/log" | tail -1), artifacts: $(ls "$out/artifacts" | wc -l)"
done
