#!/usr/bin/env bash
# Qt for Windows (x86_64, mingw-w64, shared libraries), built from Debian's own qt6-base source
# with the host's Qt tools, and kept in a cache outside the checkout.
#
#   tools/windows/qt-for-windows.sh          build it unless the cache holds it; print its prefix
#   tools/windows/qt-for-windows.sh --prefix only print where it is (or would be)
#
# One fixed configuration: Core, Gui, Widgets, Test, the Windows platform plugin and the
# windowsvista style; no OpenGL, no tablet, no Direct2D, no network. The cache key is the Qt
# version and a hash of qt-configure-flags.txt and the toolchain file, so a change of either
# builds anew.
# ZZ_QT_WINDOWS_CACHE moves the cache (default: ~/.cache/zazizozed/qt-windows).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
toolchain="$here/mingw-w64-x86_64-shared.cmake"
cache="${ZZ_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zazizozed/qt-windows}"
jobs="$(nproc 2>/dev/null || echo 2)"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The host tools (moc, rcc, uic) must be the very version that is built.
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null | sed 's/^[0-9]*://; s/[+~-].*//')"
if [ -z "$qt_version" ]; then
    echo "qt6-base-dev-tools is not installed: run ./zazizo setup first." >&2
    exit 1
fi
key="$(cat "$here/qt-configure-flags.txt" "$toolchain" | sha256sum | cut -c1-12)"
prefix="$cache/$qt_version-mingw-$key"

if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mapfile -t configure_flags < <(grep -v -E '^\s*(#|$)' "$here/qt-configure-flags.txt" | tr -s ' ' '\n' | grep -v '^$')

# apt-get source needs a deb-src entry. Derive one from the machine's own sources: the same
# archives, type deb-src. Written once, beside the machine's own entries.
ensure_deb_src() {
    if apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        return 0
    fi
    local list=/etc/apt/sources.list.d/zazizozed-deb-src.sources
    local tmp
    tmp="$(mktemp)"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list" ] || continue
        # deb822 stanzas whose types include "deb": the same stanza, as deb-src only.
        awk 'BEGIN { RS=""; ORS="\n\n" }
             /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        # One-line entries: "deb [options] URI suite components" becomes a deb822 stanza.
        awk '$1 == "deb" { i = 2; opts = "";
                 if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
                 uri = $i; suite = $(i + 1); comps = "";
                 for (k = i + 2; k <= NF; k++) comps = comps " " $k;
                 printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", uri, suite, comps;
                 if (opts ~ /signed-by=/) { s = opts; sub(/.*signed-by=/, "", s); sub(/[] ].*/, "", s);
                     printf "Signed-By: %s\n", s }
                 printf "\n" }' /etc/apt/sources.list >>"$tmp"
    fi
    if [ ! -s "$tmp" ]; then
        rm -f "$tmp"
        echo "No apt source found to derive a deb-src entry from." >&2
        exit 1
    fi
    as_root install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    as_root apt-get update -qq
}

work="$cache/work-$qt_version-$key"
rm -rf "$work"
mkdir -p "$work"
echo "Building Qt $qt_version for Windows into $prefix (about 15 minutes on 2 cores) ..." >&2
ensure_deb_src
(cd "$work" && apt-get source -qq "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)" >/dev/null 2>&1 ||
    apt-get source -qq qt6-base >/dev/null)
src="$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -n 1)"
if [ -z "$src" ]; then
    echo "apt-get source qt6-base left no source folder in $work" >&2
    exit 1
fi

# Qt records the toolchain file it was configured with and loads it again for every application:
# keep a copy inside the prefix, so the cache does not depend on where the checkout is.
rm -rf "$prefix"
mkdir -p "$prefix"
cp "$toolchain" "$prefix/mingw-w64-x86_64-shared.cmake"
cmake -S "$src" -B "$work/build" "${configure_flags[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64-shared.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || {
    grep -E 'error|FAILED' "$work/build.log" | head -n 40 >&2
    exit 1
}
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
