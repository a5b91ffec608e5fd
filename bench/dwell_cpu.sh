#!/usr/bin/env bash
# CPU used by the real program while choosing by pointing ("Puntamento") waits on the main
# screen: first with the pointer resting on a label (on no button), then resting on a button it
# has just chosen (no repeat, nothing to count down). Neither should run a timer or repaint.
# Runs the test build of the program (its geometry table says where the controls are) on its
# own Xvfb with openbox, from a fresh folder holding only the settings file, and reads the
# program's user + system time from /proc.
#
#   bash bench/dwell_cpu.sh PROGRAM [seconds]
#
# PROGRAM: build-test/tests/e2e/probed/OPERAZIONI. Prints the load average at the start, and for
# each phase its length and CPU in % of one core.
set -euo pipefail
program=$(readlink -f "${1:?usage: dwell_cpu.sh PROGRAM [seconds]}")
seconds=${2:-20}
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/OPERAZIONI.ini" <<EOF2
[ingresso]
metodo=puntamento
[puntamento]
sosta_ms=1200
EOF2

for ((n = 300 + RANDOM % 500, tries = 0; tries < 40; n = 300 + RANDOM % 500, tries++)); do
    [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$n
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
ln -s "$program" "$work/OPERAZIONI"
(cd "$work" && OPERAZIONI_E2E_GEOMETRY="$work/geometry.tsv" QT_QPA_PLATFORM=xcb exec ./OPERAZIONI) \
    >"$work/program.log" 2>&1 &
pid=$!
pids+=("$pid")
sleep 3   # the window up and its opening curtain gone

# centre NAME: "x y" of the centre of the first visible control NAME (name or class) in a fresh
# table.
centre() {
    rm -f "$work/geometry.tsv"
    kill -USR1 "$pid"
    for _ in $(seq 100); do [ -s "$work/geometry.tsv" ] && break; sleep 0.05; done
    awk -F'\t' -v n="$1" '!/^#/ && ($1 == n || $2 == n) && $11 == 1 { print $4 + int($6 / 2), $5 + int($7 / 2); exit }' \
        "$work/geometry.tsv"
}

# phase NAME SECONDS: the program's CPU over that many seconds.
phase() {
    local t0 t1 w0 w1
    t0=$(ticks "$pid")
    w0=$(date +%s%N)
    sleep "$2"
    t1=$(ticks "$pid")
    w1=$(date +%s%N)
    awk -v name="$1" -v t="$((t1 - t0))" -v hz="$hz" -v w="$((w1 - w0))" \
        'BEGIN { printf "%s: %.1f s, cpu %.2f%% of one core\n", name, w / 1e9, 100 * t / hz / (w / 1e9) }'
}
read -r x y < <(centre QLabel)
xdotool mousemove "$x" "$y"
sleep 1
phase "pointer at rest on a label" "$seconds"
read -r x y < <(centre 'Option1(2)')
xdotool mousemove "$x" "$y"
sleep 3   # the countdown, the choice, the screen's answer
centre Label1 >/dev/null
grep -q "^Label1.*Obiettivo n.3" "$work/geometry.tsv" || { echo "the rest on the objective chose nothing" >&2; exit 1; }
phase "pointer at rest on the button it chose" "$seconds"
kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
