#!/bin/sh
# The portable folder of the Windows build: the utility and exactly what it loads.
#
#   packaging/windows/deploy.sh <ZazizoZED.exe> <qt-prefix> <out-dir> [<program.exe> ...]
#
# <out-dir> is made afresh. It gets the executable (and any further programs that ship beside it,
# such as the support probe), the Qt plugins a Qt Widgets program needs on
# Windows (platforms/qwindows.dll, without which it cannot open a window; styles/ for the native
# look) and every DLL that any of these imports, directly or through another DLL: the imports are
# read from the PE files themselves (objdump -p) and walked until nothing new appears. Each DLL is
# looked for in the Qt prefix's bin/, then among the cross compiler's own runtime
# (libstdc++, libgcc, winpthread: the -posix compiler's, which Qt was built with). A DLL that
# Windows itself provides (an API set, or one Wine provides as part of its Windows) stays out. An
# import found nowhere is an error: the folder would not start on a Windows machine.
# Everything copied is stripped of its symbols (--strip-unneeded).
#
# Environment: ZZ_MINGW_PREFIX (default x86_64-w64-mingw32), ZZ_WINDOWS_SYSTEM_DLLS (a folder of
# the DLLs Windows provides; default: Wine's 64-bit built-in DLLs).
set -eu

if [ "$#" -lt 3 ]; then
    echo "usage: $0 <ZazizoZED.exe> <qt-prefix> <out-dir> [<program.exe> ...]" >&2
    exit 2
fi
exe="$1" qt="$2" out="$3"
shift 3
triple="${ZZ_MINGW_PREFIX:-x86_64-w64-mingw32}"
objdump="$triple-objdump"
strip="$triple-strip"
cxx="$triple-g++-posix"

die() {
    echo "deploy: $*" >&2
    exit 1
}

for program in "$exe" "$@"; do
    [ -f "$program" ] || die "no executable at $program"
done
[ -d "$qt/bin" ] || die "no Qt for Windows at $qt (no bin/ folder)"
for tool in "$objdump" "$strip" "$cxx"; do
    command -v "$tool" >/dev/null || die "$tool is not installed (mingw-w64)"
done

system_dlls="${ZZ_WINDOWS_SYSTEM_DLLS:-}"
if [ -z "$system_dlls" ]; then
    for dir in /usr/lib/*/wine/x86_64-windows /usr/lib/wine/x86_64-windows; do
        if [ -f "$dir/kernel32.dll" ]; then
            system_dlls="$dir"
            break
        fi
    done
fi
[ -n "$system_dlls" ] && [ -d "$system_dlls" ] ||
    die "no folder of Windows system DLLs found (install wine64, or set ZZ_WINDOWS_SYSTEM_DLLS)"

lower() { printf '%s' "$1" | tr '[:upper:]' '[:lower:]'; }

# The DLL names one PE file imports, one a line.
imports_of() {
    headers="$("$objdump" -p "$1")" || die "cannot read the imports of $1"
    printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr -d '\r'
}

# Prints where the DLL named $1 is to be taken from; prints "system" for one Windows provides and
# nothing when it is found nowhere. Windows matches DLL names without regard to case.
locate() {
    name="$1"
    found="$(find "$qt/bin" -maxdepth 1 -type f -iname "$name" | head -n 1)"
    if [ -n "$found" ]; then
        echo "$found"
        return
    fi
    # The compiler prints the bare name back when it has no such file.
    found="$("$cxx" -print-file-name="$name")"
    case "$found" in
    /*)
        [ -f "$found" ] && { readlink -f "$found"; return; }
        ;;
    esac
    case "$(lower "$name")" in
    api-ms-win-* | ext-ms-win-*)
        # API sets: names Windows resolves to its own DLLs, never files to ship.
        echo system
        return
        ;;
    esac
    if [ -n "$(find "$system_dlls" -maxdepth 1 -type f -iname "$name" | head -n 1)" ]; then
        echo system
    fi
}

# Copies the DLLs the PE files in $queue (one path a line) import, and theirs in turn, breadth
# first. $seen holds every DLL name met (lower case, one a line); $missing what was found nowhere.
seen=""
missing=""
walk() {
    while [ -n "$queue" ]; do
        file="$(printf '%s\n' "$queue" | head -n 1)"
        queue="$(printf '%s\n' "$queue" | tail -n +2)"
        [ -n "$file" ] || continue
        names="$(imports_of "$file")" || exit 1
        for name in $names; do
            key="$(lower "$name")"
            if printf '%s\n' "$seen" | grep -qxF "$key"; then
                continue
            fi
            seen="$seen
$key"
            from="$(locate "$name")"
            case "$from" in
            system) ;;
            "") missing="$missing
  $name (imported by $(basename "$file"))" ;;
            *)
                cp "$from" "$out/$(basename "$from")"
                queue="$queue
$out/$(basename "$from")"
                ;;
            esac
        done
    done
}

rm -rf "$out"
mkdir -p "$out"
queue=""
for program in "$exe" "$@"; do
    cp "$program" "$out/"
    queue="$queue
$out/$(basename "$program")"
done
walk

# The plugins: Qt loads them by name at run time, so no import names them. A program that loads
# Qt's GUI module (directly or through Qt Widgets) needs the platform plugin to open any window;
# one that loads Qt Widgets draws in Windows' own style with the windowsvista style. Their own
# imports are walked like the rest.
plugins=""
if printf '%s\n' "$seen" | grep -qxF qt6gui.dll; then
    plugins="platforms/qwindows.dll"
fi
if printf '%s\n' "$seen" | grep -qxF qt6widgets.dll; then
    plugins="$plugins styles/qwindowsvistastyle.dll"
fi
for plugin in $plugins; do
    [ -f "$qt/plugins/$plugin" ] || die "Qt plugin $plugin is missing from $qt/plugins"
    mkdir -p "$out/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$out/$plugin"
    queue="$queue
$out/$plugin"
done
walk

if [ -n "$missing" ]; then
    die "imports found neither in $qt/bin, nor in $cxx's runtime, nor among Windows' own DLLs:$missing"
fi

find "$out" -type f \( -iname '*.dll' -o -iname '*.exe' \) | while read -r f; do
    "$strip" --strip-unneeded "$f"
done

echo "Portable folder $out:"
(cd "$out" && find . -type f | sed 's|^\./|  |' | sort)
