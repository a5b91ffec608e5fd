#!/usr/bin/env bash
# no_display.sh PROGRAM: started where there is no graphical display (none named, or one named
# that is not there), the program says in Italian that it needs a graphical desktop and ends
# with status 1: no abort, and none of Qt's English text about platform plugins.
prog=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
check() {
    local what=$1; shift
    timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$dir" "$@" \
        "$prog" >"$dir/out" 2>"$dir/err"
    local status=$?
    echo "== $what: exit status $status; stderr:"
    cat "$dir/err"
    [ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; failed=1; }
    grep -q "desktop grafico" "$dir/err" || { echo "FAIL: no Italian message"; failed=1; }
    if grep -qiE "plugin|platform|display" "$dir/err"; then
        echo "FAIL: Qt's own English text on stderr"; failed=1
    fi
    [ ! -s "$dir/out" ] || { echo "FAIL: output on stdout"; failed=1; }
}
check "no display named"
check "a display that is not there" DISPLAY=:251
exit $failed
