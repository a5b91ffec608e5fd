#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"
# shellcheck disable=SC2086
install_missing $RUN_PACKAGES
build "$ROOT/build" -DOPERAZIONI_TESTS=OFF
exec "$ROOT/build/src/OPERAZIONI" "$@"
