#!/usr/bin/env bash
# no_test_probes.sh SHIPPED PROBED: the shipped program holds no trace of the end-to-end geometry
# table or the benchmark paint mark (their switches, OPERAZIONI_E2E_GEOMETRY and
# OPERAZIONI_BENCH_PAINT, are the telltale strings); the probed build, searched the same way,
# must show the geometry table's, or the search itself would be proving nothing.
set -uo pipefail
pattern='E2E_GEOMETRY\|BENCH_PAINT'
[ -f "$1" ] && [ -f "$2" ] || { echo "usage: $0 SHIPPED PROBED" >&2; exit 2; }
found=$(strings "$1" | grep -i "$pattern")
if [ -n "$found" ]; then
    echo "the shipped program $1 holds test probes:" >&2
    echo "$found" >&2
    exit 1
fi
[ -n "$(strings "$2" | grep -i "$pattern")" ] || {
    echo "the search finds no probe even in the probed program $2" >&2
    exit 1
}
echo "no test probe in $1"
