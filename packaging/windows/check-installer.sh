#!/bin/sh
# The Windows installer under Wine, the way an administrator would use it silently:
#
#   packaging/windows/check-installer.sh <ZazizoZED-VERSION-setup.exe> <portable-folder> [scratch]
#
# In a fresh 64-bit Wine prefix (made under the scratch folder and removed at the end) on a virtual
# X server of its own:
#   1. `setup.exe /S` installs the portable folder's files, byte for byte and nothing else but the
#      uninstaller, under Program Files; the Start-menu shortcut and the uninstall entry (name,
#      version from the file name, publisher, uninstall command, install location) are there;
#   2. the installed utility starts from there and shows its window (its log file, ZAZIZOZED_LOG,
#      says so, with the title line of an accepted package, and an X window is up); it closes on
#      Alt+F4 and ends with 0;
#   3. `uninstall.exe /S` leaves no file, shortcut or registry value of the utility behind.
# The setup program's exit code proves nothing (a stub Wine cannot run exits 0 having installed
# nothing): every step is judged by what is on disk and in the registry. Every Wine program runs
# under a timeout, since one that shows a box (a missing platform plugin, say) waits for ever.
# ZZ_SCREENSHOT_DIR=<folder> keeps a screenshot of the installed utility's window, or of the
# screen when a step fails.
set -eu

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
    echo "usage: $0 <ZazizoZED-VERSION-setup.exe> <portable-folder> [scratch-dir]" >&2
    exit 2
fi
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
folder="$(cd "$2" && pwd)"
app=ZazizoZED
version="$(basename "$setup" | sed -n "s/^$app-\(.*\)-setup\.exe\$/\1/p")"
[ -n "$version" ] || { echo "$setup is not named $app-<version>-setup.exe" >&2; exit 2; }
[ -f "$setup" ] || { echo "no installer at $setup" >&2; exit 2; }
[ -f "$folder/$app.exe" ] || { echo "no $app.exe in $folder" >&2; exit 2; }
for tool in wine wineserver Xvfb xdotool timeout; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

if [ "$#" -eq 3 ]; then
    scratch="$3"
    mkdir -p "$scratch"
    scratch="$(cd "$scratch" && pwd)"
else
    scratch="$(mktemp -d)"
    own_scratch=1
fi
prefix="$scratch/wine-prefix"
log="$scratch/wine.log"
app_log="$scratch/utility.log"
rm -rf "$prefix"
: >"$log"
rm -f "$app_log"

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No debugger (a crash ends the program instead of waiting in winedbg); no offer to install Mono or
# Gecko; no menu entries or file types written into the Linux desktop for the shortcut.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;winemenubuilder.exe=d"
# The installed utility must find its DLLs in its own folder, not in a build's.
unset WINEPATH WAYLAND_DISPLAY

xvfb=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    wineserver -k </dev/null >/dev/null 2>&1 || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$prefix"
    [ -z "${own_scratch:-}" ] || rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${ZZ_SCREENSHOT_DIR:-}" ] && [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        mkdir -p "$ZZ_SCREENSHOT_DIR"
        import -window root "$ZZ_SCREENSHOT_DIR/installer-failure.png" 2>/dev/null &&
            echo "  (screen: $ZZ_SCREENSHOT_DIR/installer-failure.png)" >&2
    fi
    if [ -s "$log" ]; then
        echo "  (last lines of Wine's output)" >&2
        tail -n 20 "$log" | sed 's/^/  wine: /' >&2
    fi
    [ -s "$app_log" ] && sed 's/^/  utility: /' "$app_log" >&2
    exit 1
}

# Wine, with a timeout, its output in the log: nothing of it may hold the caller's output (a
# server left with CTest's pipe would keep CTest waiting).
wine_run() {
    limit="$1"
    shift
    timeout "$limit" wine "$@" </dev/null >>"$log" 2>&1
}

# Waits for every program of the prefix to end (the uninstaller returns before it has finished).
wine_settle() {
    timeout 120 wineserver -w </dev/null >/dev/null 2>&1 || fail "Wine's programs did not end within 120 s"
}

reg_value() {  # <key> <value name>: the value's data, or nothing
    timeout 60 wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^[[:space:]]*$2[[:space:]]\{1,\}REG_[A-Z_]*[[:space:]]\{1,\}//p"
}

# Windows paths: drive Z: is the Linux root.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# --- the display and a fresh prefix --------------------------------------------------------------
# The file Xvfb writes its display number into goes first: the shell opens it for Xvfb only once
# the background job runs, so a number left by an earlier run in the same scratch folder would
# otherwise pass for this one's, or be emptied right after being read.
rm -f "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
i=0
until [ -s "$scratch/display" ]; do
    [ "$i" -lt 100 ] || fail "Xvfb did not start"
    sleep 0.05
    i=$((i + 1))
done
DISPLAY=":$(cat "$scratch/display")"
[ "$DISPLAY" != ":" ] || fail "Xvfb wrote no display number"
export DISPLAY

start=$(date +%s)
wine_run 180 wineboot -i || fail "wineboot could not make a prefix in $prefix"
wine_settle
[ -d "$prefix/drive_c/windows" ] || fail "no Wine prefix in $prefix"
echo "Fresh Wine prefix: $(($(date +%s) - start)) s"

programs="$prefix/drive_c/Program Files"
dir="$programs/$app"
link="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$app.lnk"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app"

# --- silent install ------------------------------------------------------------------------------
start=$(date +%s)
wine_run 300 "$(windows_path "$setup")" /S || true  # its exit code proves nothing; the files do
wine_settle
echo "Silent install: $(($(date +%s) - start)) s"
[ -d "$dir" ] || fail "nothing installed under Program Files ($(ls "$programs" | tr '\n' ' '))"

# Exactly the portable folder, byte for byte, and the uninstaller.
expected="$( (cd "$folder" && find . -type f; echo ./uninstall.exe) | sort)"
installed="$(cd "$dir" && find . -type f | sort)"
if [ "$expected" != "$installed" ]; then
    echo "$expected" >"$scratch/expected.txt"
    echo "$installed" >"$scratch/installed.txt"
    fail "installed files differ from the portable folder:
$(diff "$scratch/expected.txt" "$scratch/installed.txt" | sed -n 's/^[<>]/ &/p')"
fi
changed="$( (cd "$folder" && find . -type f) | while read -r f; do
    cmp -s "$folder/$f" "$dir/$f" || echo " $f"
done)"
[ -z "$changed" ] || fail "installed files differ from the portable folder's:
$changed"
echo "Installed $(echo "$installed" | wc -l) files under C:\\Program Files\\$app:"
echo "$installed" | sed 's|^\./|  |'
[ -f "$link" ] || fail "no Start-menu shortcut at ${link#"$prefix/drive_c/"}"
echo "Start-menu shortcut: ${link#"$prefix/drive_c/"}"

check_value() {  # <name> <expected data>
    got="$(reg_value "$key" "$1")"
    [ "$got" = "$2" ] || fail "uninstall entry: $1 is '$got', not '$2'"
    echo "  $1 = $got"
}
echo "Uninstall entry $key:"
install_dir_windows="C:\\Program Files\\$app"
check_value DisplayName "$app"
check_value DisplayVersion "$version"
check_value UninstallString "\"$install_dir_windows\\uninstall.exe\""
check_value InstallLocation "$install_dir_windows"
check_value DisplayIcon "$install_dir_windows\\$app.exe,0"
publisher="$(reg_value "$key" Publisher)"
[ -n "$publisher" ] || fail "uninstall entry: no Publisher"
echo "  Publisher = $publisher"
size="$(reg_value "$key" EstimatedSize)"
[ -n "$size" ] && [ "$((size))" -gt 0 ] || fail "uninstall entry: EstimatedSize is '$size'"
echo "  EstimatedSize = $((size)) KiB"

# --- the installed utility -----------------------------------------------------------------------
# A program with a window has no standard error under Wine: the utility's log file says when its
# window is up. Qt's box for a missing platform plugin is a window too, so the window alone is no
# proof. The X window is then what Alt+F4 goes to.
# Wine passes no QT_* variable of Linux's on to a Windows program: the logging rule that lets the
# utility say so goes into the prefix's user environment instead, and is taken out again before
# the prefix is searched for leftovers.
ZAZIZOZED_LOG="$(windows_path "$app_log")"
export ZAZIZOZED_LOG
wine_run 60 reg add 'HKCU\Environment' /v QT_LOGGING_RULES /d 'zazizozed.window.info=true' /f ||
    fail "could not set the utility's logging rule"
timeout 120 wine "$install_dir_windows\\$app.exe" </dev/null >>"$log" 2>&1 &
pid=$!
window=
i=0
until [ -n "$window" ] && grep -q "Window shown" "$app_log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "the installed utility ended without showing its window"
    [ "$i" -lt 600 ] || fail "the installed utility showed no window within 60 s"
    sleep 0.1
    i=$((i + 1))
    window="$(xdotool search --onlyvisible --name . 2>/dev/null | head -n 1)" || true
done
# Still there a moment later: not a window shown on the way to a crash.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the installed utility ended right after showing its window"
echo "Installed utility shows its window after $((i / 10)).$((i % 10)) s: \"$(xdotool getwindowname "$window")\""
# The build suffix is only there once the package check accepted the executable's embedded
# package: stripping and installing left it whole.
grep -q "Window shown; title line: .*\[Build: [^]?][^]]*\]" "$app_log" ||
    fail "the installed utility's title line has no build suffix of an accepted package"
tr -d '\r' <"$app_log" | sed -n 's/^.*\(Window shown.*\)$/  \1/p'
if [ -n "${ZZ_SCREENSHOT_DIR:-}" ] && command -v import >/dev/null; then
    mkdir -p "$ZZ_SCREENSHOT_DIR"
    import -window root "$ZZ_SCREENSHOT_DIR/installed-utility.png" || true
fi
xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4 || fail "could not send Alt+F4"
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "the installed utility ended with $rc after Alt+F4 (124: did not end)"
wine_settle
echo "Closed with Alt+F4, exit code 0"
wine_run 60 reg delete 'HKCU\Environment' /v QT_LOGGING_RULES /f ||
    fail "could not remove the utility's logging rule"

# --- silent uninstall ----------------------------------------------------------------------------
wine_run 120 "$install_dir_windows\\uninstall.exe" /S || true
wine_settle  # the uninstaller runs on from a copy of itself after the first process returned
[ ! -e "$dir" ] || fail "left behind in C:\\Program Files\\$app: $(cd "$dir" && find . | tr '\n' ' ')"
[ ! -e "$link" ] || fail "the Start-menu shortcut is left behind"
[ -z "$(reg_value "$key" DisplayName)" ] || fail "the uninstall entry is left behind"
# Anything else of the utility's: files under C: and, now that the server has written the
# registry out, registry keys or values naming it.
leftovers="$(find "$prefix/drive_c" -iname "*$app*" 2>/dev/null)"
[ -z "$leftovers" ] || fail "left behind: $leftovers"
for hive in "$prefix"/*.reg; do
    if grep -qi "$app" "$hive"; then
        fail "left behind in the registry ($(basename "$hive")): $(grep -i "$app" "$hive" | head -n 5)"
    fi
done
echo "Silent uninstall: no file, shortcut or registry entry left"
echo "PASS: $(basename "$setup") installs, starts and uninstalls silently under Wine"
