#!/bin/sh
# Writes the test package the Windows tests embed as RCDATA 111:  make-test-package.sh <out> <blocks>
# Block k is the line "block <k, 8 digits>\n" followed by every byte value from 0 to 255, so that
# the package holds line feeds, carriage returns, zeros and Ctrl-Z that a conversion would touch,
# and a piece written at the wrong place shows. tests/windows/windows_test_support.h computes the
# same bytes.
set -eu
out="$1"
blocks="$2"
all=""
i=0
while [ "$i" -lt 256 ]; do
    all="$all\\$(printf '%03o' "$i")"
    i=$((i + 1))
done
k=0
{
    while [ "$k" -lt "$blocks" ]; do
        printf 'block %08d\n' "$k"
        printf "$all"
        k=$((k + 1))
    done
} > "$out.tmp"
mv "$out.tmp" "$out"
