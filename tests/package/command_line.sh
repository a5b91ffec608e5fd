#!/usr/bin/env bash
# The program's command line at a console with no desktop: --help and --version answer in
# Italian and end at once; the version is the package's; a class name that could reach outside
# the class's folder, or an unknown option, is refused with a message and status 2, and nothing
# is written anywhere.
# Usage: command_line.sh PROGRAM CHANGELOG
set -euo pipefail
program=$1 changelog=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME" "$work/cwd"
cd "$work/cwd"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

out=$(timeout 10 "$program" --help) || fail "--help ended with status $?"
for text in "Uso: OPERAZIONI [opzioni]" "--classe NOME" "--cartella-utente" "-h, --help" \
    "-v, --version" "~/.local/share/operazioni/" "guida-insegnanti.md"; do
    grep -qF -- "$text" <<<"$out" || fail "--help does not say '$text':"$'\n'"$out"
done

version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$changelog")
out=$(timeout 10 "$program" --version) || fail "--version ended with status $?"
[ "$out" = "OPERAZIONI $version" ] ||
    fail "--version says '$out'; debian/changelog's version is $version"

# refused ARGUMENTS... : status 2, the reason on the standard error, nothing on the output.
refused() {
    local status=0 err
    err=$(timeout 10 "$program" "${@:2}" 2>&1 >"$work/out") || status=$?
    [ "$status" = 2 ] || fail "'${*:2}': status $status, expected 2 ($err)"
    grep -qF -- "$1" <<<"$err" || fail "'${*:2}': the message '$err' does not say '$1'"
    [ ! -s "$work/out" ] || fail "'${*:2}': something on the output: $(cat "$work/out")"
}
refused "non si può usare" --classe ../3A
refused "non si può usare" --classe /tmp/3A
refused "non si può usare" --classe=.3A
refused "non si può usare" --classe "3A;rm"
refused "Manca il nome della classe" --classe
refused "Opzione sconosciuta: --classi" --classi 3A
refused "non è un'opzione" 3A.dat

# Refused or answered, the program wrote nothing, not even its data folder.
[ -z "$(find "$work/cwd" "$HOME" -mindepth 1)" ] ||
    fail "files were written: $(find "$work/cwd" "$HOME" -mindepth 1)"
[ ! -e "$work/3A.dat" ] || fail "a file was written outside the folder"
echo "command line: all checks passed"
