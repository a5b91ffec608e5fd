#!/usr/bin/env bash
# CPU used by the real program while one-switch scanning idles on the main screen: first while
# the scan moves (no press), then in the pause after its rounds. Runs the program on its own
# Xvfb with openbox, from a fresh folder holding only the settings file, and reads the
# program's user + system time from /proc.
#
#   bash bench/scan_cpu.sh PROGRAM [interval_ms] [rounds]
#
# Prints the load average at the start, and for each phase its length and CPU in % of one core.
set -euo pipefail
program=$(readlink -f "${1:?usage: scan_cpu.sh PROGRAM [interval_ms] [rounds]}")
interval=${2:-500}
rounds=${3:-5}
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/OPERAZIONI.ini" <<EOF
[ingresso]
metodo=un-sensore
sensore=spazio
[scansione]
intervallo_ms=$interval
prima_fermata_extra_ms=$interval
giri_prima_della_pausa=$rounds
EOF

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
(cd "$work" && QT_QPA_PLATFORM=xcb exec ./OPERAZIONI) >"$work/program.log" 2>&1 &
pid=$!
pids+=("$pid")
sleep 3   # the window up and its opening curtain gone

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
# The main screen has five stops at the start (three objectives, "Esci", "Cambia gli
# obiettivi"): the rounds take (5 x rounds + 1) intervals, the first stop's extra included, and
# go on a round at a time until the least time before a pause (three intervals a stop, at least
# 10 s) is over. Measured from 3 s after the start to 1 s before the pause.
moving=$(awk -v i="$interval" -v r="$rounds" 'BEGIN {
    t = (5 * r + 1) * i; least = 15 * i; if (least < 10000) least = 10000
    while (t < least) t += 5 * i
    s = t / 1000 - 4; print (s > 2 ? int(s) : 2) }')
phase "scan moving" "$moving"
sleep 4   # into the pause, whatever the rounds took
phase "scan paused" 20
kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
