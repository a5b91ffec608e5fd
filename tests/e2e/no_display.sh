#!/usr/bin/env bash
# no_display.sh PROGRAM: started where Qt cannot show a window (no display named, one named that
# is not there, a platform that does not exist), the program says first, in Italian, that it
# needs a graphical desktop, then gives Qt's own words, so a technician can tell one cause from
# another; it ends with status 1, no abort, nothing on stdout.
prog=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
# check WHAT QT_WORDS [VAR=VALUE...]: QT_WORDS is an extended regular expression that Qt's own
# text for this cause must match, below the Italian sentence.
check() {
    local what=$1 words=$2; shift 2
    timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$dir" "$@" \
        "$prog" >"$dir/out" 2>"$dir/err"
    local status=$?
    echo "== $what: exit status $status; stderr:"
    cat "$dir/err"
    [ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; failed=1; }
    head -n 1 "$dir/err" | grep -q "desktop grafico" ||
        { echo "FAIL: the Italian sentence is not the first line"; failed=1; }
    tail -n +2 "$dir/err" | grep -qE "$words" ||
        { echo "FAIL: Qt's own words ($words) do not follow the Italian sentence"; failed=1; }
    [ ! -s "$dir/out" ] || { echo "FAIL: output on stdout"; failed=1; }
}
check "no display named" "could not connect to display"
check "a display that is not there" "could not connect to display :251" DISPLAY=:251
check "a platform that does not exist" 'platform plugin "nessuna"' QT_QPA_PLATFORM=nessuna
exit $failed
