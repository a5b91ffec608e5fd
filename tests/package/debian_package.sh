#!/usr/bin/env bash
# The Debian package, checked quickly: debian/rules makes it from the program already built
# here (OPERAZIONI_PREBUILT) instead of building it again, then
#  - lintian finds no error and no warning (the release build, with the distribution's
#    compiler flags, is checked by scripts/package.sh and scripts/debian-check.sh);
#  - it depends only on what the program cannot start without: speech, the print server and
#    Qt's Italian texts are recommended;
#  - it holds the program, its manual page, the menu entry named by the AppStream id, a valid
#    AppStream file, the icon in SVG and PNG sizes, the teachers' guide and every picture the
#    guide shows;
#  - no maintainer script reaches into the users' folders, so removing or purging the package
#    leaves the class's files where they are.
# Usage: debian_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=org.example.operazioni

# A copy of the project's files: dpkg-buildpackage leaves the packages beside the source.
mkdir "$work/operazioni"
tar -C "$src" --exclude='./build*' --exclude=./artifacts --exclude=./.git -cf - . |
    tar -xf - -C "$work/operazioni"
(cd "$work/operazioni" && OPERAZIONI_PREBUILT=$build dpkg-buildpackage -b -us -uc -d) \
    >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "dpkg-buildpackage"; }
deb=$(ls "$work"/operazioni_*.deb)
ls "$work"/operazioni-dbgsym_*.*deb >/dev/null 2>&1 || fail "no debug-symbol package beside $deb"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
grep -E '^[EW]:' "$work/lintian.log" && fail "lintian reports errors or warnings"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
# libqt6charts6 and libqt6texttospeech6: the libraries of the parts opened when first needed.
for d in libqt6widgets6 libqt6sql6-sqlite libqt6charts6 libqt6texttospeech6 qt6-qpa-plugins \
    fonts-liberation fonts-dejavu-core; do
    grep -qw -- "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
for r in speech-dispatcher speech-dispatcher-espeak-ng qt6-speech-speechd-plugin cups; do
    grep -qw -- "$r" <<<"$depends" && fail "Depends names $r, which the program can start without"
    grep -qw -- "$r" <<<"$recommends" || fail "Recommends lacks $r: $recommends"
done

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/OPERAZIONI usr/share/man/man1/OPERAZIONI.1.gz \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/operazioni.svg \
    usr/share/icons/hicolor/48x48/apps/operazioni.png \
    usr/share/icons/hicolor/256x256/apps/operazioni.png \
    usr/share/doc/operazioni/copyright usr/share/doc/operazioni/changelog.gz \
    usr/share/doc/operazioni/guida-insegnanti.md; do
    [ -f "$work/root/$f" ] || fail "the package lacks /$f"
done
# The parts opened when first needed, in the folder the program looks in (lib/.../operazioni).
for part in operazioni-registro.so operazioni-voce.so; do
    found=$(find "$work/root/usr/lib" -path "*/operazioni/$part")
    [ -n "$found" ] || fail "the package lacks the part $part"
done
grep -o 'screenshots/[A-Za-z0-9_./-]*\.png' "$src/docs/guida-insegnanti.md" | sort -u | while read -r p; do
    [ -f "$work/root/usr/share/doc/operazioni/$p" ] || fail "the guide shows $p, which the package lacks"
done
appstreamcli validate --no-net --strict "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' \
    "$work/root/usr/share/metainfo/$id.metainfo.xml")
[ "$launchable" = "$id.desktop" ] || fail "the AppStream file launches '$launchable'"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "menu entry"
grep -qx 'Exec=OPERAZIONI --cartella-utente' "$work/root/usr/share/applications/$id.desktop" ||
    fail "the menu entry does not start the program in the user's data folder"

# Purging runs postrm: nothing the package runs may touch the users' folders.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    [ -f "$work/control/$script" ] || continue
    if grep -nE 'home|\.local|operazioni/|XDG_|~' "$work/control/$script"; then
        fail "$script reaches into the users' folders"
    fi
done
echo "lintian: $(wc -l <"$work/lintian.log") lines"; cat "$work/lintian.log"
echo "debian package: all checks passed ($(basename "$deb"))"
