#!/bin/sh
# deploy.sh on a small executable of known imports:
#   packaging/windows/deploy-test.sh <probe.exe> <probe library.dll> <scratch dir>
# probe.exe imports the probe library (and Windows' own DLLs); the library is C++ and imports the
# compiler's runtime, which imports more of it. With the library in the Qt prefix's bin/, the
# folder must hold exactly the executable, the library and the runtime it reaches, and no Windows
# DLL; with the library nowhere, deploy.sh must fail and name it.
set -eu
[ "$#" -eq 3 ] || { echo "usage: $0 <probe.exe> <probe library.dll> <scratch dir>" >&2; exit 2; }
probe="$1" library="$2" scratch="$3"
here="$(cd "$(dirname "$0")" && pwd)"
cxx="${ZZ_MINGW_PREFIX:-x86_64-w64-mingw32}-g++-posix"
rm -rf "$scratch"
mkdir -p "$scratch/qt/bin" "$scratch/empty-qt/bin"
cp "$library" "$scratch/qt/bin/"
lib="$(basename "$library")"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Found: exactly what the imports reach, each byte for byte the same code as its source (stripped).
sh "$here/deploy.sh" "$probe" "$scratch/qt" "$scratch/out" >"$scratch/found.log" 2>&1 ||
    fail "deploy.sh failed: $(cat "$scratch/found.log")"
expected="$(printf '%s\n' "$(basename "$probe")" "$lib" libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll | sort)"
got="$(cd "$scratch/out" && find . -type f | sed 's|^\./||' | sort)"
[ "$got" = "$expected" ] || fail "the folder holds
$got
instead of
$expected"
runtime="$("$cxx" -print-file-name=libstdc++-6.dll)"
[ "$(stat -c %s "$scratch/out/libstdc++-6.dll")" -lt "$(stat -c %s "$runtime")" ] ||
    fail "libstdc++-6.dll was not stripped"
echo "found: $(echo "$got" | tr '\n' ' ')"

# Missing: a clear failure that names the import and who imports it..
if sh "$here/deploy.sh" "$probe" "$scratch/empty-qt" "$scratch/out2" >"$scratch/missing.log" 2>&1; then
    fail "deploy.sh succeeded without $lib"
fi
grep -q "$lib (imported by $(basename "$probe"))" "$scratch/missing.log" ||
    fail "the failure does not name $lib: $(cat "$scratch/missing.log")"
echo "missing: $(tail -n 1 "$scratch/missing.log")"
echo "PASS"
