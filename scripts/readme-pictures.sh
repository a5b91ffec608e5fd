#!/usr/bin/env bash
# The README's pictures come from the end-to-end run, so they show the program as it is.
# Each picture README.md names is docs/screenshots/e2e/<scenario>/<shot>.png, the screenshot
# `e2e_screenshot <shot>` of tests/e2e/scenario_<scenario>.sh, which the run keeps as
# artifacts/e2e/<scenario>/<shot>.png.
#
#   bash scripts/readme-pictures.sh          copies those screenshots of the last run into
#                                            docs/screenshots/e2e/ (scripts/test.sh does this
#                                            after a passing run); fails naming any missing
#   bash scripts/readme-pictures.sh --check  fails if README names a picture no scenario takes,
#                                            or one that is not in docs/screenshots/e2e/ yet
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-copy}

mapfile -t pictures < <(grep -o '!\[[^]]*\]([^)]*)' "$ROOT/README.md" | sed 's/.*](\(.*\))$/\1/')
[ ${#pictures[@]} -gt 0 ] || { echo "README.md names no picture" >&2; exit 1; }

faults=()
for picture in "${pictures[@]}"; do
    if ! [[ $picture =~ ^docs/screenshots/e2e/([a-z_]+)/([A-Za-z0-9_]+)\.png$ ]]; then
        faults+=("$picture: not a picture of the end-to-end run (docs/screenshots/e2e/<scenario>/<shot>.png)")
        continue
    fi
    scenario=${BASH_REMATCH[1]} shot=${BASH_REMATCH[2]}
    script=$ROOT/tests/e2e/scenario_$scenario.sh
    if [ ! -f "$script" ]; then
        faults+=("$picture: there is no scenario $scenario")
    elif ! grep -Eq "e2e_screenshot $shot( |\$)" "$script"; then
        faults+=("$picture: scenario $scenario takes no screenshot named $shot")
    elif [ "$mode" = --check ]; then
        [ -s "$ROOT/$picture" ] || faults+=("$picture: not there yet (run the scenario, then this script)")
    else
        from=$ROOT/artifacts/e2e/$scenario/$shot.png
        if [ -s "$from" ]; then
            mkdir -p "$(dirname "$ROOT/$picture")"
            cp "$from" "$ROOT/$picture"
            echo "$picture"
        else
            faults+=("$picture: the last run left no $from")
        fi
    fi
done
if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    exit 1
fi
