#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree, checks what it installs and what it
# depends on, unpacks it into a scratch root (nothing is installed on this machine) and starts the
# unpacked utility offscreen: it must still be running after five seconds.
#   packaging/check_deb.sh <build dir> <scratch dir>
set -euo pipefail
build="$(cd "${1:?build dir}" && pwd)"
scratch="${2:?scratch dir}"
rm -rf "$scratch"
mkdir -p "$scratch"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"
    exit 1
}
deb="$(ls "$scratch"/out/*.deb)"
echo "package: $deb ($(du -h "$deb" | cut -f1))"

fail=0
check() {  # <description> <command...>
    local what="$1"
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}

files="$(dpkg-deb -c "$deb" | awk '{print $6 ($7 == "->" ? " -> " $8 : "")}')"
echo "$files"
expected=(./usr/bin/ZazizoZED ./usr/bin/zazizozed ./usr/bin/zazizozed-probe
    ./usr/lib/udev/rules.d/70-zazizozed-usblp.rules ./usr/share/applications/zazizozed.desktop
    ./usr/share/icons/hicolor/scalable/apps/zazizozed.svg)
for path in "${expected[@]}"; do
    check "installs $path" grep -qxF "$path" <<<"$files"
done
# Nothing else: a build or test tool that gained an install rule must not ship with the utility.
extra="$(grep -v '/$' <<<"$files" | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)"
check "installs nothing else${extra:+ (also: $extra)}" test -z "$extra"

# Installed-Size (KiB) within a few percent of what the files hold.
size_kib="$(dpkg-deb -f "$deb" Installed-Size)"
files_kib="$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '{s += $3} END {print int(s / 1024)}')"
check "Installed-Size $size_kib KiB for $files_kib KiB of files" \
    test "$size_kib" -ge "$files_kib" -a "$size_kib" -le $((files_kib + files_kib / 20 + 64))
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libudev1; do
    check "depends on $lib" grep -q "\b$lib\b" <<<"$depends"
done
check "postinst reloads udev" sh -c "dpkg-deb -I '$deb' postinst | grep -q 'udevadm control --reload-rules'"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
check "the rule tags printer nodes for the seat" \
    grep -q 'SUBSYSTEM=="usbmisc", KERNEL=="lp\[0-9\]\*", TAG+="uaccess"' \
    "$root/usr/lib/udev/rules.d/70-zazizozed-usblp.rules"
if command -v desktop-file-validate >/dev/null; then
    check "the desktop file is valid" desktop-file-validate \
        "$root/usr/share/applications/zazizozed.desktop"
fi
check "the icon is SVG" grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/zazizozed.svg"

# Never against a real printer: the utility lists every USB printer-class node it finds.
if compgen -G "/dev/usb/lp*" >/dev/null; then
    echo "skipped: starting the utility (a USB printer is attached to this machine)"
else
    status=0
    (cd "$scratch" && QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/zazizozed") \
        >"$scratch/run.log" 2>&1 || status=$?
    cat "$scratch/run.log"
    check "the unpacked utility (through its lower-case command) starts and keeps running (exit $status, 124 = still running)" \
        test "$status" -eq 124
    check "the utility wrote no file" test -z "$(ls -A "$scratch" | grep -vxE 'out|root|cpack.log|run.log')"
    status=0
    "$root/usr/bin/zazizozed-probe" >"$scratch/probe.log" 2>&1 || status=$?
    cat "$scratch/probe.log"
    check "the unpacked probe looks and exits 0 (exit $status)" test "$status" -eq 0
    check "the probe reports the devices it found" grep -q ' USB printer-class device(s)' \
        "$scratch/probe.log"
fi
exit "$fail"
