#!/usr/bin/env bash
# Installs what is missing, builds the program and runs every test, headless:
#  1. build-test: unit, widget and end-to-end tests (the e2e ones in their own Xvfb and CUPS),
#     built by clang;
#  2. build-asan: the unit and widget tests again, built by clang with AddressSanitizer and
#     UndefinedBehaviorSanitizer; any report stops its test program and fails the run;
#  3. build-fuzz: short libFuzzer runs of the objectives-file reader and the exercise engine
#     (scripts/fuzz.sh short; `scripts/fuzz.sh long` for a long one).
# All run even when one fails; the exit status says whether everything passed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"
# shellcheck disable=SC2086
install_missing $TEST_PACKAGES
use_utf8_locale

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/operazioni-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)
started=$SECONDS
failed=()

step() { printf '\n=== %s (%ds)\n' "$*" $((SECONDS - started)); }

# clang: on these sources it compiles in half the time g++ takes (6 s against 12 s of CPU for
# a screen test at -O2 -g), and the build type stays the project's (RelWithDebInfo).
step "build-test: build (clang)"
build "$ROOT/build-test" -DOPERAZIONI_TESTS=ON -DCMAKE_CXX_COMPILER=clang++
step "build-test: unit, widget and end-to-end tests"
if ctest --test-dir "$ROOT/build-test" --output-on-failure -j "$jobs"; then
    # The README's pictures from this run (scripts/readme-pictures.sh).
    step "README pictures from the end-to-end run"
    bash "$ROOT/scripts/readme-pictures.sh" || failed+=(readme-pictures)
else
    failed+=(build-test)
fi

# -O0 and line tables only: the sanitizers catch the same faults and the build takes half the
# time; the stack traces keep their file and line.
step "build-asan: build with AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
build "$ROOT/build-asan" -DOPERAZIONI_TESTS=ON -DOPERAZIONI_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -gline-tables-only"
step "build-asan: unit and widget tests"
# halt_on_error and -fno-sanitize-recover make every report end its program with a failure;
# leaks are reported (and fail) at exit.
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$jobs" -LE e2e || failed+=(build-asan)

step "build-fuzz: short fuzz runs (clang, libFuzzer, ASan and UBSan)"
bash "$ROOT/scripts/fuzz.sh" short || failed+=(build-fuzz)

step "done"
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED in: ${failed[*]}"
    exit 1
fi
echo "All tests passed; e2e screenshots and printouts in $ROOT/artifacts/e2e"
