#!/usr/bin/env bash
# What a person installs: `cmake --install` lays out the program, a valid menu entry and the icon
# in the usual places, and the menu entry's command starts the program on a desktop; the .deb
# holds the same files and declares what the program needs at run time besides the libraries it
# links (Qt's X11 platform plugin, the fonts).
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
# The build folder: CTest names it; otherwise the one above the program that holds a CMakeCache.
build=${E2E_BUILD_DIR:-$(dirname "$E2E_PROGRAM")}
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
prefix=$E2E_TMP/prefix
files="bin/OPERAZIONI share/applications/operazioni.desktop share/icons/hicolor/scalable/apps/operazioni.svg"

cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/logs/install.log" 2>&1 ||
    e2e_fail "cmake --install: $(cat "$E2E_TMP/logs/install.log")"
for f in $files; do
    [ -f "$prefix/$f" ] || e2e_fail "not installed: $f"
done
entry=$prefix/share/applications/operazioni.desktop
out=$(desktop-file-validate "$entry" 2>&1) || e2e_fail "menu entry: $out"
e2e_assert_eq "$(sed -n 's/^Categories=//p' "$entry")" "Education;Math;" "menu categories"
e2e_assert_eq "$(sed -n 's/^Icon=//p' "$entry")" operazioni "icon name"
rsvg-convert -w 64 -h 64 "$prefix/share/icons/hicolor/scalable/apps/operazioni.svg" -o "$E2E_ART/icon.png" ||
    e2e_fail "the icon does not render"

# Start it the way a menu does: the Exec command, looked up on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
E2E_PROGRAM=$(PATH=$prefix/bin:$PATH command -v "$exec_line") || e2e_fail "Exec=$exec_line is not on PATH"
e2e_assert_eq "$E2E_PROGRAM" "$prefix/bin/OPERAZIONI" "program the menu starts"
# What is installed is the shipped program, without the test build's geometry table.
! grep -q OPERAZIONI_E2E_GEOMETRY "$E2E_PROGRAM" || e2e_fail "the installed program holds the geometry probe"
e2e_start_display
e2e_start_wm
e2e_start_shipped_program
e2e_wait_window OPERAZIONI
e2e_assert_maximized "$E2E_WID"
e2e_screenshot installed

cpack --config "$build/CPackConfig.cmake" -B "$E2E_TMP/package" >"$E2E_TMP/logs/cpack.log" 2>&1 ||
    e2e_fail "cpack: $(cat "$E2E_TMP/logs/cpack.log")"
deb=$(ls "$E2E_TMP"/package/operazioni_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-liberation fonts-dejavu-core \
    qt6-speech-speechd-plugin speech-dispatcher-espeak-ng libqt6sql6-sqlite libqt6charts6; do
    e2e_assert_contains "$depends" "$d" "Depends of the .deb"
done
contents=$(dpkg-deb -c "$deb")
for f in $files; do
    e2e_assert_contains "$contents" "./usr/$f" "contents of the .deb"
done
e2e_assert_eq "$(dpkg-deb -f "$deb" Section)" education "Section of the .deb"
cp "$deb" "$E2E_ART/"
