#!/bin/sh
# The Windows installer, made from the portable folder with NSIS (makensis, Target amd64-unicode):
#
#   packaging/windows/make-installer.sh <portable-folder> <version> <setup.exe> [publisher]
#
# It installs every file of the folder, and its uninstaller removes exactly those again: both lists
# come from the folder as it is now (installer.nsi has the rest).
set -eu

if [ "$#" -lt 3 ] || [ "$#" -gt 4 ]; then
    echo "usage: $0 <portable-folder> <version> <setup.exe> [publisher]" >&2
    exit 2
fi
folder="$(cd "$1" && pwd)" version="$2" setup="$3" publisher="${4:-ZazizoZED}"
here="$(cd "$(dirname "$0")" && pwd)"

die() {
    echo "make-installer: $*" >&2
    exit 1
}

command -v makensis >/dev/null || die "makensis is not installed (nsis)"
[ -f "$folder/ZazizoZED.exe" ] || die "no ZazizoZED.exe in $folder"
case "$version" in
[0-9]*.[0-9]*) ;;
*) die "version '$version' is not of the form MAJOR.MINOR[.PATCH]" ;;
esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
files="$work/files.nsh"

# NSIS reads '$' as the start of a variable and '"' ends a string: no such names in the folder.
if (cd "$folder" && find . | grep -q '[$"]'); then
    die "a file name in $folder has a \$ or a \" in it"
fi

{
    echo '!macro InstallFiles'
    (cd "$folder" && find . -type d | sort) | while read -r dir; do
        rel="${dir#.}"
        printf '    SetOutPath "$INSTDIR%s"\n' "$(printf '%s' "$rel" | tr / '\\')"
        (cd "$folder/$dir" && find . -maxdepth 1 -type f | sort) | while read -r f; do
            printf '    File "%s/%s"\n' "$folder${rel}" "${f#./}"
        done
    done
    # The shortcut's working folder.
    echo '    SetOutPath "$INSTDIR"'
    echo '!macroend'
    echo '!macro UninstallFiles'
    (cd "$folder" && find . -type f | sort) | while read -r f; do
        printf '    Delete "$INSTDIR\\%s"\n' "$(printf '%s' "${f#./}" | tr / '\\')"
    done
    # Deepest folders first; RMDir leaves a folder that still has files of someone else.
    (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
        printf '    RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "${d#./}" | tr / '\\')"
    done
    echo '!macroend'
} >"$files"

size_kb="$(du -sk --apparent-size "$folder" | cut -f1)"
mkdir -p "$(dirname "$setup")"
setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"
rm -f "$setup"
makensis -V2 -NOCD \
    "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DOUTFILE=$setup" "-DFILES=$files" \
    "-DESTIMATED_KB=$size_kb" "$here/installer.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log" >&2
    die "makensis failed"
}
[ -s "$setup" ] || die "makensis wrote no $setup"
grep -i 'warning' "$work/makensis.log" >&2 || true
echo "Installer $setup ($(du -h "$setup" | cut -f1))"
