#!/usr/bin/env bash
# expect_report.sh PATTERN COMMAND...: passes when COMMAND fails and its output matches PATTERN.
pattern=$1
shift
out=$("$@" 2>&1) && { printf '%s\nexited 0 despite the fault\n' "$out"; exit 1; }
printf '%s\n' "$out"
grep -qE "$pattern" <<<"$out" || { echo "no report matching: $pattern"; exit 1; }
