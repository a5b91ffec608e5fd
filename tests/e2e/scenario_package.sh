#!/usr/bin/env bash
# What a person installs: `cmake --install` lays out the program, a valid menu entry, the icon in
# SVG and PNG sizes, the AppStream file and the manual page in the usual places, and the menu
# entry's command starts the program on a desktop. Started that way it keeps the class's files
# in the user's data folder, made on first use, and nothing in the home folder itself or the
# folder it was started from; `--classe 3A` keeps its own files beside them. (The .deb is
# checked in tests/package/, and installed on a fresh system by scripts/debian-check.sh.)
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
# The build folder: CTest names it; otherwise the one above the program that holds a CMakeCache.
build=${E2E_BUILD_DIR:-$(dirname "$E2E_PROGRAM")}
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
prefix=$E2E_TMP/prefix
id=org.example.operazioni
files="bin/OPERAZIONI share/applications/$id.desktop share/metainfo/$id.metainfo.xml
share/icons/hicolor/scalable/apps/operazioni.svg share/icons/hicolor/48x48/apps/operazioni.png
share/man/man1/OPERAZIONI.1 share/doc/operazioni/guida-insegnanti.md"

cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/logs/install.log" 2>&1 ||
    e2e_fail "cmake --install: $(cat "$E2E_TMP/logs/install.log")"
for f in $files; do
    [ -f "$prefix/$f" ] || e2e_fail "not installed: $f"
done
# The parts opened when first needed, where the installed program looks for them.
for part in operazioni-registro.so operazioni-voce.so; do
    [ -n "$(find "$prefix/lib" -path "*/operazioni/$part")" ] || e2e_fail "not installed: $part"
done
entry=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$entry" 2>&1) || e2e_fail "menu entry: $out"
e2e_assert_eq "$(sed -n 's/^Categories=//p' "$entry")" "Education;Math;" "menu categories"
e2e_assert_eq "$(sed -n 's/^Icon=//p' "$entry")" operazioni "icon name"
rsvg-convert -w 64 -h 64 "$prefix/share/icons/hicolor/scalable/apps/operazioni.svg" -o "$E2E_ART/icon.png" ||
    e2e_fail "the icon does not render"
for png in "$prefix"/share/icons/hicolor/*x*/apps/operazioni.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    e2e_assert_eq "$(identify -format '%wx%h' "$png")" "$size" "the PNG icon in $size"
done

# Start it the way a menu does: the Exec command, its program looked up on PATH, from the home
# folder (where desktops start their programs).
exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -r exec_program exec_args <<<"$exec_line"
real=$(PATH=$prefix/bin:$PATH command -v "$exec_program") || e2e_fail "Exec=$exec_line is not on PATH"
e2e_assert_eq "$real" "$prefix/bin/OPERAZIONI" "program the menu starts"
# What is installed is the shipped program, without the test build's geometry table.
! grep -q OPERAZIONI_E2E_GEOMETRY "$real" || e2e_fail "the installed program holds the geometry probe"
data=$XDG_DATA_HOME/operazioni
[ ! -e "$data" ] || e2e_fail "the user's data folder is there before the first start"
e2e_start_display
e2e_start_wm

# menu_start: the menu entry's command, through a small script that holds its arguments (the
# harness starts a program file), from the home folder.
menu_start() {
    E2E_WORKDIR=$HOME
    E2E_PROGRAM=$E2E_TMP/bin/menu-entry
    mkdir -p "$E2E_TMP/bin"
    printf '#!/bin/sh\nexec %q %s "$@"\n' "$real" "$exec_args" >"$E2E_PROGRAM"
    chmod 755 "$E2E_PROGRAM"
    e2e_start_shipped_program
}
# close_window WHAT: alt+F4, again until the program ends (the opening curtain may swallow one).
close_window() {
    local i
    for i in $(seq 15); do
        timeout 5 xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 && e2e_key alt+F4
        e2e_poll 2 eval "! kill -0 $E2E_PROGRAM_PID 2>/dev/null" && break
    done
    e2e_wait_exit 5
    e2e_assert_eq "$E2E_EXIT_CODE" 0 "$1: exit code after alt+F4"
}
home_before=$(ls -A "$HOME" | sort | xargs)

E2E_PART=menu
menu_start
e2e_wait_window OPERAZIONI
e2e_assert_maximized "$E2E_WID"
e2e_screenshot installed
close_window "menu entry"
# The main screen keeps the objectives file when it closes: in the data folder, made now.
[ -f "$data/OPERAZIONI.dat" ] || e2e_fail "no OPERAZIONI.dat in $data: $(ls -A "$data" 2>&1)"
e2e_assert_eq "$(ls -A "$HOME" | grep -v -x -e .local -e .cache -e .config | sort | xargs)" \
    "$(grep -o '[^ ]*' <<<"$home_before" | grep -v -x -e .local -e .cache -e .config | sort | xargs)" \
    "the home folder after a start from the menu"

E2E_PART=class
printf '#!/bin/sh\nexec %q %s --classe 3A "$@"\n' "$real" "$exec_args" >"$E2E_TMP/bin/menu-entry"
e2e_start_shipped_program
e2e_wait_window 3A
close_window "--classe 3A"
e2e_assert_eq "$(ls -A "$data" | sort | xargs)" "3A.dat OPERAZIONI.dat" "the user's data folder"
e2e_assert_eq "$(ls -A "$HOME" | grep -v -x -e .local -e .cache -e .config | sort | xargs)" \
    "$(grep -o '[^ ]*' <<<"$home_before" | grep -v -x -e .local -e .cache -e .config | sort | xargs)" \
    "the home folder after --classe 3A"
