#!/usr/bin/env bash
# Installs what is missing, builds the program and runs every test, headless.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"
# shellcheck disable=SC2086
install_missing $TEST_PACKAGES

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/operazioni-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"

build "$ROOT/build-test" -DOPERAZIONI_TESTS=ON
cd "$ROOT/build-test"
ctest --output-on-failure -j "$(nproc)"
