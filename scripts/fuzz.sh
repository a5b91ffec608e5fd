#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz and runs them:
#
#   scripts/fuzz.sh short            every target for FUZZ_SECONDS (20) seconds, side by side, from
#                                    the seeds in fuzz/corpus; what it finds is thrown away. Part of
#                                    scripts/test.sh.
#   scripts/fuzz.sh long [seconds]   every target for the given seconds (default 1800), side by
#                                    side, growing the corpus kept in build-fuzz/corpus; writes what
#                                    it reached (executions, coverage, corpus, and the source lines
#                                    of src/ the corpus runs through, by llvm-cov) to
#                                    build-fuzz/fuzz-report.txt (or $FUZZ_REPORT) and prints it.
#
# A crash, a sanitizer report or a broken invariant stops that target, keeps the input that did
# it under build-fuzz/artifacts/ and makes the script fail. Replay one with
#   build-fuzz/fuzz_engine build-fuzz/artifacts/<target>/crash-...
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"

mode=${1:-short}
case "$mode" in
    short) seconds=${FUZZ_SECONDS:-20} ;;
    long) seconds=${2:-1800} ;;
    *) echo "usage: $0 short | long [seconds]" >&2; exit 2 ;;
esac
case "$seconds" in
    '' | *[!0-9]*) echo "seconds must be a whole number: $seconds" >&2; exit 2 ;;
esac

install_missing cmake ninja-build qt6-base-dev clang libclang-rt-14-dev
[ "$mode" = long ] && install_missing llvm-14
use_utf8_locale

BUILD="$ROOT/build-fuzz"
TARGETS=(fuzz_objectives_file fuzz_engine)
# Corpus folder of each target under fuzz/corpus.
corpus_name() { echo "${1#fuzz_}"; }

cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

# A small quarantine keeps the memory of a long run down; leaks are reported as faults.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64:detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

work=$(mktemp -d "$BUILD/run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# run TARGET CORPUS: fuzzes TARGET for $seconds into CORPUS (seeds read from fuzz/corpus too).
run() {
    local target=$1 corpus=$2 seeds
    seeds="$ROOT/fuzz/corpus/$(corpus_name "$target")"
    mkdir -p "$corpus" "$BUILD/artifacts/$target"
    "$BUILD/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$target/" \
        "$corpus" "$seeds" >"$work/$target.log" 2>&1
}

started=$(date '+%Y-%m-%d %H:%M:%S')
pids=()
for t in "${TARGETS[@]}"; do
    if [ "$mode" = long ]; then
        corpus="$BUILD/corpus/$(corpus_name "$t")"
    else
        corpus="$work/corpus-$t"
    fi
    run "$t" "$corpus" &
    pids+=($!)
done

failed=()
for i in "${!TARGETS[@]}"; do
    wait "${pids[$i]}" || failed+=("${TARGETS[$i]}")
done

# stat NAME LOG: a figure of libFuzzer's final statistics.
stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -1; }
# The last status line's coverage: "cov: 1887 ft: 10761 corp: 961/25Kb".
coverage() { grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9]*[a-zA-Z]*' "$1" | tail -1; }

report() {
    echo "Fuzzing ($mode), started $started, ${seconds} s per target, both at once"
    echo "Machine: $(uname -srm), $(nproc) cores, $(clang++ --version | head -1)"
    echo
    printf '%-22s %12s %8s %-42s %10s %9s  %s\n' target executions exec/s \
        "coverage (edges, features, corpus)" "new units" "peak RSS" result
    for t in "${TARGETS[@]}"; do
        local log="$work/$t.log" result=passed
        [[ " ${failed[*]} " == *" $t "* ]] && result="FAILED (see build-fuzz/artifacts/$t)"
        printf '%-22s %12s %8s %-42s %10s %6s MB  %s\n' "$t" "$(stat number_of_executed_units "$log")" \
            "$(stat average_exec_per_sec "$log")" "$(coverage "$log")" \
            "$(stat new_units_added "$log")" "$(stat peak_rss_mb "$log")" "$result"
    done
    if [ "$mode" = long ]; then
        echo
        for t in "${TARGETS[@]}"; do
            local dir
            dir="$BUILD/corpus/$(corpus_name "$t")"
            echo "Corpus kept in $dir: $(find "$dir" -type f | wc -l) files, $(du -sh "$dir" | cut -f1)"
        done
    fi
}

# Source lines of the fuzzed code that the kept corpus runs through: the targets built again
# for llvm-cov, each run once over its corpus.
source_coverage() {
    local cov="$BUILD/coverage" objects=()
    cmake -S "$ROOT/fuzz" -B "$cov" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DOPERAZIONI_FUZZ_COVERAGE=ON >/dev/null
    cmake --build "$cov" -j "$(nproc)" >/dev/null
    for t in "${TARGETS[@]}"; do
        local name; name=$(corpus_name "$t")
        LLVM_PROFILE_FILE="$work/$t.profraw" "$cov/$t" -runs=0 "$BUILD/corpus/$name" \
            "$ROOT/fuzz/corpus/$name" >/dev/null 2>&1
        objects+=(-object "$cov/$t")
    done
    llvm-profdata-14 merge -sparse "$work"/*.profraw -o "$work/corpus.profdata"
    echo
    echo "Source coverage of the kept corpus (llvm-cov):"
    llvm-cov-14 report "${objects[@]:1}" -instr-profile="$work/corpus.profdata" \
        "$ROOT"/src/core/*.cpp "$ROOT"/src/engine/*.cpp "$ROOT/src/input/panel_rules.cpp" |
        sed "s|$ROOT/||"
}

for t in "${failed[@]}"; do
    echo "=== $t failed; its output:"
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$work/$t.log" | tail -80
done

if [ "$mode" = long ]; then
    out=${FUZZ_REPORT:-$BUILD/fuzz-report.txt}
    { report; source_coverage; } | tee "$out"
    echo "Written to $out"
else
    report
fi

[ ${#failed[@]} -eq 0 ]
