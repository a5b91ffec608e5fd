#!/usr/bin/env bash
# Speed benchmarks of OPERAZIONI, side by side with a minimal Qt Widgets window as the floor.
#
#   bash bench/run.sh            builds (Release) into build-bench and measures
#
# In a private Xvfb with openbox (a plain desktop), it measures:
#   1. startup: launch to the main screen mapped, launch to its first complete paint, the CPU
#      time used until that paint (steadier than wall time on a busy machine), and peak memory,
#      for the program and for a minimal window built here with the same flags; the two
#      alternate run by run, after one warm-up run each; medians, times also as ratios;
#   2. key press to repaint on the exercise screen (QBENCHMARK, bench_exercise_keypress);
#   3. generating a worksheet and rendering it to PDF (QBENCHMARK, bench_worksheet_pdf);
#   4. the record screen with a book of 10,000 drills: opening it and exporting the class as
#      CSV (QBENCHMARK, bench_record_book);
#   5. the review drill's choice of twenty problems from a pupil's meetings with the facts
#      (QBENCHMARK, bench_review_choice).
# Nothing here passes or fails on timing: it writes figures. It ends with status 1 only when
# nothing could be measured at all.
#
# Settings (environment):
#   BENCH_BUILD     build directory                     (default: build-bench next to bench/)
#   BENCH_RUNS      measured startup runs of each       (default: 9)
#   BENCH_MEDIAN    QBENCHMARK -median runs             (default: 5)
#   BENCH_SCREEN    Xvfb screen size                    (default: 1280x800)
#   BENCH_SETTLE_MS how long each program stays up after its first paint (default: 1000)
#   BENCH_OUT       where the raw figures and summary.md go
#                   (default: BENCH_BUILD/bench-results/<date-time>)
#   BENCH_NO_BUILD  set to 1 to use what BENCH_BUILD already holds
#   BENCH_STARTUP_ONLY set to 1 to measure the startup only (no QBENCHMARK programs)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
RUNS=${BENCH_RUNS:-9}
MEDIAN=${BENCH_MEDIAN:-5}
SCREEN=${BENCH_SCREEN:-1280x800}
SETTLE_MS=${BENCH_SETTLE_MS:-1000}
OUT=${BENCH_OUT:-$BUILD/bench-results/$(date +%Y%m%d-%H%M%S)}
TIMEOUT_MS=30000

log() { printf '[bench] %s\n' "$*" >&2; }
die() { log "$*"; exit 1; }

[[ $RUNS =~ ^[1-9][0-9]*$ ]] || die "BENCH_RUNS must be a positive number"
[[ $MEDIAN =~ ^[1-9][0-9]*$ ]] || die "BENCH_MEDIAN must be a positive number"
[[ $SCREEN =~ ^[0-9]+x[0-9]+$ ]] || die "BENCH_SCREEN must look like 1280x800"
for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || die "$tool is missing (apt-get install xvfb x11-utils)"
done

# ---------------------------------------------------------------------------------------------
# Build: the program, the minimal window and the benchmark programs, in one Release build, so
# the program and its floor get the same compiler flags.

TARGETS=(bench_operazioni_probed bench_minimal_window bench_startup_watch bench_exercise_keypress
         bench_worksheet_pdf bench_record_book bench_review_choice)
if [ "${BENCH_NO_BUILD:-0}" != 1 ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    log "building ${TARGETS[*]} in $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DOPERAZIONI_TESTS=OFF -DOPERAZIONI_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}" >/dev/null
fi
# The program with its paint mark (bench/probed_main.cpp); the shipped one has none.
PROGRAM=$BUILD/bench/probed/OPERAZIONI
MINIMAL=$BUILD/bench/bench_minimal_window
WATCH=$BUILD/bench/bench_startup_watch
for exe in "$PROGRAM" "$MINIMAL" "$WATCH" "$BUILD/bench/bench_exercise_keypress" \
           "$BUILD/bench/bench_worksheet_pdf" "$BUILD/bench/bench_record_book" \
           "$BUILD/bench/bench_review_choice"; do
    [ -x "$exe" ] || die "$exe is missing; build with -DOPERAZIONI_BENCH=ON"
done

mkdir -p "$OUT"
TMP=$(mktemp -d "${TMPDIR:-/tmp}/operazioni-bench.XXXXXX")
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$TMP"
}
trap cleanup EXIT

# The compiler flags that shape the code (optimisation, debug, -f, -m, -W, -std) of the
# program's body and of the minimal window, as the build used them.
flags_of() {
    local file=$1
    grep -F "\"command\"" "$BUILD/compile_commands.json" | grep -F "$file" | head -n 1 |
        sed 's/.*"command": "//; s/",\{0,1\}$//' | tr ' ' '\n' |
        grep -E '^-(O|g|f|m|W|std)' | sort -u | tr '\n' ' '
}
PROGRAM_FLAGS=$(flags_of "/src/program.cpp")
MINIMAL_FLAGS=$(flags_of "/bench/minimal_window.cpp")
if [ -n "$PROGRAM_FLAGS" ] && [ "$PROGRAM_FLAGS" = "$MINIMAL_FLAGS" ]; then
    FLAGS_NOTE="same flags for both: $PROGRAM_FLAGS"
else
    FLAGS_NOTE="FLAGS DIFFER: program [$PROGRAM_FLAGS] minimal [$MINIMAL_FLAGS]"
fi
log "$FLAGS_NOTE"

# ---------------------------------------------------------------------------------------------
# The machine.

CPU_MODEL=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
RAM_MIB=$(awk '/^MemTotal:/ { printf "%d", $2 / 1024 }' /proc/meminfo)
QT_VERSION=$(dpkg-query -W -f '${Version}' libqt6core6 2>/dev/null || echo unknown)
COMPILER=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD/CMakeCache.txt" | head -n 1)
COMPILER_VERSION=$("${COMPILER:-c++}" --version 2>/dev/null | head -n 1)
LOAD_BEFORE=$(uptime)

# ---------------------------------------------------------------------------------------------
# A private X server (never :0, never a display in use) and a window manager.

start_display() {
    local n tries pid
    for ((tries = 0; tries < 50; tries++)); do
        n=$((900 + RANDOM % 100))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && continue
        Xvfb ":$n" -screen 0 "${SCREEN}x24" -nolisten tcp -noreset >"$TMP/xvfb.log" 2>&1 &
        pid=$!
        for ((i = 0; i < 100; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && break
            sleep 0.05
        done
        if kill -0 "$pid" 2>/dev/null &&
            [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
            PIDS+=("$pid")
            export DISPLAY=:$n
            return 0
        fi
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    die "no free display for Xvfb"
}
start_display
WM=none
if command -v openbox >/dev/null; then
    openbox --sm-disable >"$TMP/openbox.log" 2>&1 &
    PIDS+=("$!")
    for ((i = 0; i < 100; i++)); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            WM=openbox
            break
        fi
        sleep 0.05
    done
fi
[ "$WM" = none ] && log "no window manager: windows open at their own size, not maximized"
export XDG_RUNTIME_DIR=$TMP/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
log "Xvfb $DISPLAY $SCREEN, window manager: $WM"

# ---------------------------------------------------------------------------------------------
# 1. Startup.

# measure KIND: one launch, in a fresh empty folder (the program reads and may write its
# objectives file there). Prints the watcher's line.
measure() {
    local kind=$1 title exe work
    if [ "$kind" = program ]; then
        title=OPERAZIONI exe=$PROGRAM
    else
        title=MINIMA exe=$MINIMAL
    fi
    work=$(mktemp -d "$TMP/work.XXXXXX")
    (cd "$work" && "$WATCH" "$title" "$TMP/paint-mark" "$SETTLE_MS" "$TIMEOUT_MS" -- "$exe" \
        2>>"$TMP/watch.log") || true
    rm -rf "$work"
}

log "startup: one warm-up run each, then $RUNS runs each"
measure program >/dev/null
measure minimal >/dev/null
STARTUP=$OUT/startup.txt
: >"$STARTUP"
for ((run = 1; run <= RUNS; run++)); do
    # Alternate which goes first, so a change of load hits both alike.
    if ((run % 2)); then order=(program minimal); else order=(minimal program); fi
    for kind in "${order[@]}"; do
        echo "run=$run kind=$kind $(measure "$kind")" >>"$STARTUP"
    done
done
cp "$TMP/watch.log" "$OUT/watch.log" 2>/dev/null || true

# median KIND FIELD: the median of one figure over the successful runs of one kind.
median() {
    { grep -E "kind=$1 .*$2=" "$STARTUP" || true; } | sed -E "s/.*$2=([0-9.]+).*/\1/" | sort -n |
        awk '{ v[NR] = $1 } END {
                 if (NR == 0) { print "n/a"; exit }
                 if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
count_ok() { grep -cE "kind=$1 .*mapped_ms=" "$STARTUP" || true; }
range() {
    { grep -E "kind=$1 .*$2=" "$STARTUP" || true; } | sed -E "s/.*$2=([0-9.]+).*/\1/" | sort -n |
        awk 'NR == 1 { lo = $1 } { hi = $1 } END { if (NR) printf "%s–%s", lo, hi; else print "n/a" }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0 && a != "n/a") printf "%.2f", a / b; else print "n/a" }'; }

P_OK=$(count_ok program)
M_OK=$(count_ok minimal)
P_MAP=$(median program mapped_ms) M_MAP=$(median minimal mapped_ms)
P_PAINT=$(median program painted_ms) M_PAINT=$(median minimal painted_ms)
P_CPUMAP=$(median program cpu_to_map_ms) M_CPUMAP=$(median minimal cpu_to_map_ms)
P_CPU=$(median program cpu_to_paint_ms) M_CPU=$(median minimal cpu_to_paint_ms)
P_RSS=$(median program peak_rss_kib) M_RSS=$(median minimal peak_rss_kib)
mib() { awk -v k="$1" 'BEGIN { if (k == "n/a") print k; else printf "%.1f", k / 1024 }'; }
P_SIZE=$({ grep -E 'kind=program .*painted_size=' "$STARTUP" || true; } | sed -E 's/.*painted_size=([0-9x]+).*/\1/' | sort -u | tr '\n' ' ' | sed 's/ $//')
M_SIZE=$({ grep -E 'kind=minimal .*painted_size=' "$STARTUP" || true; } | sed -E 's/.*painted_size=([0-9x]+).*/\1/' | sort -u | tr '\n' ' ' | sed 's/ $//')

# ---------------------------------------------------------------------------------------------
# 2 and 3. QBENCHMARK programs, on the same display.

run_qbenchmark() {
    local name=$1
    log "$name (-median $MEDIAN)"
    (cd "$TMP" && "$BUILD/bench/$name" -median "$MEDIAN" >"$OUT/$name.txt" 2>&1) ||
        log "$name did not finish cleanly; see $OUT/$name.txt"
}
if [ "${BENCH_STARTUP_ONLY:-0}" != 1 ]; then
    run_qbenchmark bench_exercise_keypress
    run_qbenchmark bench_worksheet_pdf
    run_qbenchmark bench_record_book
    run_qbenchmark bench_review_choice
fi

# The RESULT lines as "name | figure".
results_of() {
    awk '/^RESULT : / { sub(/^RESULT : [A-Za-z]+::/, ""); sub(/\(\):/, " "); sub(/:$/, "")
                       name = $0; next }
         name != "" && /per iteration/ { sub(/^ +/, ""); print "| " name " | " $0 " |"; name = "" }' \
        "$OUT/$1.txt" 2>/dev/null || true
}

# Instructions until the first complete paint, counted by callgrind (one run of each: the count
# hardly moves from run to run and not at all with the machine's load). The paint mark ends the
# run there (OPERAZIONI_BENCH_QUIT).
instructions() {
    local exe=$1 work out
    work=$(mktemp -d "$TMP/work.XXXXXX")
    out=$TMP/callgrind.$RANDOM
    (cd "$work" && OPERAZIONI_BENCH_PAINT=$work/mark OPERAZIONI_BENCH_QUIT=1 \
        timeout 120 valgrind --tool=callgrind --callgrind-out-file="$out" "$exe" \
        >/dev/null 2>"$out.log") || true
    # The log may hold a forked helper's count too: the program's is the one with its command.
    awk '/Command:/ { pid = $1 } /I +refs:/ && $1 == pid { gsub(",", "", $4); print $4 }' "$out.log"
}
P_INSN=n/a M_INSN=n/a
if command -v valgrind >/dev/null; then
    log "instructions to the first paint (callgrind)"
    P_INSN=$(instructions "$PROGRAM") M_INSN=$(instructions "$MINIMAL")
fi
millions() { awk -v n="$1" 'BEGIN { if (n == "" || n == "n/a") print "n/a"; else printf "%.1f M", n / 1e6 }'; }

LOAD_AFTER=$(uptime)

# ---------------------------------------------------------------------------------------------
# Summary.

{
    echo "# Benchmark run $(date '+%Y-%m-%d %H:%M')"
    echo
    echo "- Machine: $(nproc) CPUs ($CPU_MODEL), ${RAM_MIB} MiB RAM; Qt $QT_VERSION; $COMPILER_VERSION"
    echo "- Load before: $LOAD_BEFORE"
    echo "- Load after:  $LOAD_AFTER"
    echo "- Display: Xvfb $SCREEN, window manager $WM; Release build; $FLAGS_NOTE"
    echo
    echo "## Startup (medians of $RUNS runs each; successful: program $P_OK, minimal $M_OK)"
    echo
    echo "| figure | OPERAZIONI | minimal window | ratio |"
    echo "|---|---|---|---|"
    echo "| launch to main screen mapped (ms) | $P_MAP | $M_MAP | $(ratio "$P_MAP" "$M_MAP") |"
    echo "| CPU time used until mapped (ms) | $P_CPUMAP | $M_CPUMAP | $(ratio "$P_CPUMAP" "$M_CPUMAP") |"
    echo "| launch to first complete paint (ms) | $P_PAINT | $M_PAINT | $(ratio "$P_PAINT" "$M_PAINT") |"
    echo "| CPU time used until that paint (ms) | $P_CPU | $M_CPU | $(ratio "$P_CPU" "$M_CPU") |"
    echo "| peak resident memory (MiB) | $(mib "$P_RSS") | $(mib "$M_RSS") | $(ratio "$P_RSS" "$M_RSS") |"
    echo "| instructions until that paint (callgrind) | $(millions "$P_INSN") | $(millions "$M_INSN") | $(ratio "${P_INSN:-n/a}" "${M_INSN:-n/a}") |"
    echo
    echo "Ranges: mapped $(range program mapped_ms) vs $(range minimal mapped_ms) ms;" \
         "painted $(range program painted_ms) vs $(range minimal painted_ms) ms;" \
         "CPU to mapped $(range program cpu_to_map_ms) vs $(range minimal cpu_to_map_ms) ms;" \
         "CPU to paint $(range program cpu_to_paint_ms) vs $(range minimal cpu_to_paint_ms) ms;" \
         "peak memory $(range program peak_rss_kib) vs $(range minimal peak_rss_kib) KiB."
    echo "Painted at: program ${P_SIZE:-n/a}; minimal ${M_SIZE:-n/a}."
    echo
    echo "## Exercise screen: key press to repaint (QBENCHMARK, -median $MEDIAN)"
    echo
    echo "| case | time |"
    echo "|---|---|"
    results_of bench_exercise_keypress
    echo
    echo "## Worksheet: generating and rendering to PDF (QBENCHMARK, -median $MEDIAN)"
    echo
    echo "| case | time |"
    echo "|---|---|"
    results_of bench_worksheet_pdf
    echo
    echo "## Record screen, book of 10,000 drills (QBENCHMARK, -median $MEDIAN)"
    echo
    echo "| case | time |"
    echo "|---|---|"
    results_of bench_record_book
    echo
    echo "## Review drill: choosing its twenty problems (QBENCHMARK, -median $MEDIAN)"
    echo
    echo "| case | time |"
    echo "|---|---|"
    results_of bench_review_choice
} >"$OUT/summary.md"
cat "$OUT/summary.md"
log "raw figures and summary in $OUT"

if [ "$P_OK" -eq 0 ] && [ "$M_OK" -eq 0 ]; then
    die "no startup run could be measured; see $OUT/watch.log"
fi
