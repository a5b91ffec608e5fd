#!/usr/bin/env bash
# The objectives file as a person meets it, the mouse doing everything:
#  1. no file at start: set 1 on show; "Cambia gli obiettivi" and "Esci" leave a file holding
#     mode 5 and set 2, byte for byte, and nothing else in the folder;
#  2. a file holding mode 1: the drill poses additions, although the program starts on division;
#  3. a folder where nothing can be written (read-only even for root: a read-only bind mount in a
#     private mount namespace; for another user the folder's permissions): the program keeps the
#     class's files in the user's data folder instead, without a word: the file there steers
#     the start, the drill and its record are kept there, the program ends normally, and the
#     locked folder's own file is neither read nor touched. Skipped, and said so, where neither
#     can be had;
#  4. the file's name taken by a folder: nothing is read or written, the drill works, the
#     program ends normally and the folder keeps what it held;
#  5. a full disk (root only: a 16 KiB tmpfs filled to the last byte, mounted in a private mount
#     namespace that a holder process keeps for two starts): "Cambia gli obiettivi" cannot save,
#     the file keeps mode 1 and set 2 whole, and the next start reads them again.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm

# assert_bytes FILE BYTES WHAT: FILE holds exactly BYTES (printf notation).
assert_bytes() {
    [ -f "$1" ] || e2e_fail "$3: no file $1"
    # shellcheck disable=SC2059
    cmp -s "$1" <(printf "$2") ||
        e2e_fail "$3: $(basename "$1") holds '$(od -An -c "$1" | tr -s ' ')', expected '$(printf "$2" | od -An -c | tr -s ' ')'"
}

# assert_folder DIR NAMES WHAT: DIR holds exactly the entries NAMES (one string, sorted).
assert_folder() {
    e2e_assert_eq "$(ls -A "$1" | sort | xargs)" "$2" "$3: the folder's entries"
}

# start: the program in E2E_WORKDIR, on the main screen once the curtain has opened.
start() {
    e2e_start_program
    e2e_wait_window OPERAZIONI
    e2e_wait_field mnuSchede enabled 1
}

# mouse_answer ANSWER: the digits on the keypad, then "Verifica"; waits for "Esatto".
mouse_answer() {
    local i typed=
    for ((i = 0; i < ${#1}; i++)); do
        e2e_click "Option1(${1:i:1})"
        typed+=${1:i:1}
        e2e_wait_field lblRisultato1 text "$typed"
    done
    e2e_click 'Option1(11)'
    e2e_wait_field LblEsito text Esatto
}

# drill SIGN COUNT [BOOK]: objective and level already chosen, "Avanti", then COUNT problems
# answered right, each of them an operation SIGN; "Esco" after the last, back to the main
# screen. BOOK=unwritable: the class record book cannot be kept in this folder, so leaving the
# drill brings its one message, answered with "OK".
drill() {
    local k signs
    e2e_click 'Option3(0)'
    for ((k = 1; k <= $2; k++)); do
        e2e_wait_problem
        signs=$(e2e_value LblSegno text)$(e2e_value LblUguale text)
        [ "$signs" = "$1=" ] || [ "$signs" = "=$1" ] ||
            e2e_fail "problem $k: the signs are '$signs', expected the operation '$1'"
        [ "$k" = 1 ] && e2e_screenshot "problem_$E2E_PART"
        mouse_answer "$(e2e_problem_answer)"
        # "Esco" is there once a problem is finished.
        if [ "$k" = "$2" ]; then e2e_click 'Option1(13)'; else e2e_click 'Option1(12)'; fi
    done
    if [ "${3:-}" = unwritable ]; then
        e2e_wait_active /msgAvviso
        e2e_assert_contains "$(e2e_value lblMessaggio text)" "registro della classe" \
            "$E2E_PART: the record book's message"
        e2e_assert_contains "$(e2e_value lblMessaggio text)" "L'esercizio continua normalmente." \
            "$E2E_PART: the record book's message"
        e2e_click cmdOK
    fi
    e2e_wait_active /frmInizio
}

# choose OBJECTIVE LEVEL: the buttons' indices, by mouse.
choose() {
    e2e_click "Option1($1)"
    e2e_wait_field "Option2($2)" enabled 1
    e2e_click "Option2($2)"
    e2e_wait_field 'Option3(0)' enabled 1
}

quit() {
    e2e_click 'Option3(1)'
    e2e_wait_exit 10
    e2e_assert_eq "$E2E_EXIT_CODE" 0 "$1: exit code after Esci"
}

# 1. No objectives file.
E2E_PART=no_file
e2e_new_workdir
start
e2e_assert_eq "$(e2e_value Frame1 text)" "OBIETTIVI 1" "without a file"
e2e_assert_eq "$(e2e_value lblNomeOperazione text)" OPERAZIONI.1 "without a file"
assert_folder "$E2E_WORKDIR" "" "at start without a file"
e2e_click lblCambiaOb
e2e_wait_field Frame1 text "OBIETTIVI 2"
e2e_assert_eq "$(e2e_value lblNomeOperazione text)" OPERAZIONI.2 "after Cambia gli obiettivi"
e2e_screenshot objectives_2
assert_bytes "$E2E_WORKDIR/OPERAZIONI.dat" ' 5  2 \r\n' "after Cambia gli obiettivi"
quit "no file at start"
assert_bytes "$E2E_WORKDIR/OPERAZIONI.dat" ' 5  2 \r\n' "after Esci"
assert_folder "$E2E_WORKDIR" "OPERAZIONI.dat" "after Esci"

# 2. A file holding mode 1 (addition) and set 1.
E2E_PART=mode_1
e2e_new_workdir
printf ' 1  1 \r\n' >"$E2E_WORKDIR/OPERAZIONI.dat"
start
e2e_assert_eq "$(e2e_value Frame1 text)" "OBIETTIVI 1" "with mode 1 and set 1"
choose 0 0
drill + 3
quit "mode 1"
assert_bytes "$E2E_WORKDIR/OPERAZIONI.dat" ' 1  1 \r\n' "mode 1, after the drill"

# 3. A folder nothing can be written in, holding mode 4 (division) and set 1; the user's data
#    folder holds mode 1 and set 2 from an earlier start.
E2E_PART=read_only
e2e_new_workdir
printf ' 4  1 \r\n' >"$E2E_WORKDIR/OPERAZIONI.dat"
data=$XDG_DATA_HOME/operazioni
mkdir -p "$data"
printf ' 1  2 \r\n' >"$data/OPERAZIONI.dat"
locked=
if [ "$(id -u)" -ne 0 ]; then
    chmod 555 "$E2E_WORKDIR"
    locked="the folder's permissions"
elif unshare --mount --propagation private true 2>/dev/null; then
    # Root writes through any permission; a read-only mount stops it. The mount lives in the
    # program's own namespace and goes with it. The program keeps its process (exec), so the
    # harness still finds its window and signals it.
    wrapper=$E2E_TMP/bin/read-only-folder
    cat >"$wrapper" <<'EOF'
#!/bin/bash
exec unshare --mount --propagation private bash -c \
    'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" && exec "$2"' \
    read-only-folder "$PWD" "$E2E_REAL_PROGRAM"
EOF
    chmod 755 "$wrapper"
    locked="a read-only mount"
fi
if [ -z "$locked" ]; then
    e2e_log "SKIPPED part 3 (unwritable folder): running as root without mount namespaces"
else
    real=$E2E_PROGRAM
    [ "$(id -u)" -ne 0 ] || { export E2E_REAL_PROGRAM=$real; E2E_PROGRAM=$wrapper; }
    start
    E2E_PROGRAM=$real
    e2e_assert_eq "$(e2e_value Frame1 text)" "OBIETTIVI 2" "read-only folder ($locked)"
    e2e_click lblCambiaOb
    e2e_wait_field Frame1 text "OBIETTIVI 1"
    choose 0 0
    # Additions, as the user's file says; the drill is kept, so no message.
    drill + 2
    quit "read-only folder"
    [ "$(id -u)" -ne 0 ] && chmod 755 "$E2E_WORKDIR"
    assert_bytes "$E2E_WORKDIR/OPERAZIONI.dat" ' 4  1 \r\n' "read-only folder ($locked)"
    assert_folder "$E2E_WORKDIR" "OPERAZIONI.dat" "read-only folder ($locked)"
    assert_bytes "$data/OPERAZIONI.dat" ' 1  1 \r\n' "user's data folder ($locked)"
    assert_folder "$data" "OPERAZIONI-registro.sqlite OPERAZIONI.dat" "user's data folder ($locked)"
fi

# 4. The file's name taken by a folder.
E2E_PART=name_taken
e2e_new_workdir
mkdir "$E2E_WORKDIR/OPERAZIONI.dat"
printf 'da non toccare\n' >"$E2E_WORKDIR/OPERAZIONI.dat/nota.txt"
start
e2e_assert_eq "$(e2e_value Frame1 text)" "OBIETTIVI 1" "name taken by a folder"
e2e_click lblCambiaOb
e2e_wait_field Frame1 text "OBIETTIVI 2"
# "4. Calcolo di un termine": division problems of all six layouts.
choose 3 0
drill : 2
quit "name taken by a folder"
[ -d "$E2E_WORKDIR/OPERAZIONI.dat" ] || e2e_fail "the folder named OPERAZIONI.dat is gone"
# Beside it, the class record book that kept the drill.
assert_folder "$E2E_WORKDIR" "OPERAZIONI-registro.sqlite OPERAZIONI.dat" "name taken by a folder"
assert_folder "$E2E_WORKDIR/OPERAZIONI.dat" "nota.txt" "the folder named OPERAZIONI.dat"
assert_bytes "$E2E_WORKDIR/OPERAZIONI.dat/nota.txt" 'da non toccare\n' "the folder named OPERAZIONI.dat"

# 5. A full disk holding mode 1 and set 2.
E2E_PART=full_disk
e2e_new_workdir
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    e2e_log "SKIPPED part 5 (full disk): needs root with mount namespaces for a small tmpfs"
else
    # The holder mounts and fills the tmpfs in its own namespace and stays; each start enters
    # that namespace (nsenter execs the program, so the harness keeps its process). Entering a
    # mount namespace puts a process at that namespace's own root: inside a chroot (a fresh
    # system made with debootstrap) that is the host's root, where the folder does not exist,
    # so nsenter takes the holder's root too (--root).
    unshare --mount --propagation private bash -c \
        'mount -t tmpfs -o size=16k tmpfs "$1" && printf " 1  2 \r\n" >"$1/OPERAZIONI.dat" &&
         { cat /dev/zero >"$1/.riempimento" 2>/dev/null; ! printf x >>"$1/.riempimento"; } 2>/dev/null &&
         exec sleep 300' \
        full-disk "$E2E_WORKDIR" </dev/null >/dev/null 2>&1 &
    holder=$!
    E2E_PIDS+=("$holder")
    seen=/proc/$holder/root$E2E_WORKDIR
    e2e_poll 10 eval "[ -f '$seen/.riempimento' ] && [ \"\$(cat /proc/$holder/comm)\" = sleep ]" ||
        e2e_fail "the full disk could not be prepared (or it was not full)"
    wrapper=$E2E_TMP/bin/full-disk
    printf '#!/bin/bash\nexec nsenter -t %s -m --root -- bash -c '\''cd "$1" && exec "$2"'\'' full-disk "$PWD" %q\n' \
        "$holder" "$E2E_PROGRAM" >"$wrapper"
    chmod 755 "$wrapper"
    real=$E2E_PROGRAM
    E2E_PROGRAM=$wrapper
    start
    e2e_assert_eq "$(e2e_value Frame1 text)" "OBIETTIVI 2" "full disk, at start"
    e2e_click lblCambiaOb
    e2e_wait_field Frame1 text "OBIETTIVI 1"
    assert_bytes "$seen/OPERAZIONI.dat" ' 1  2 \r\n' "full disk, after Cambia gli obiettivi"
    quit "full disk"
    assert_bytes "$seen/OPERAZIONI.dat" ' 1  2 \r\n' "full disk, after Esci"
    # Mode 1 and set 2 again on the next start: the drill poses additions.
    start
    E2E_PROGRAM=$real
    e2e_assert_eq "$(e2e_value Frame1 text)" "OBIETTIVI 2" "full disk, the next start"
    e2e_click lblCambiaOb
    e2e_wait_field Frame1 text "OBIETTIVI 1"
    choose 0 0
    drill + 1 unwritable
    quit "full disk, the next start"
    # The record book could make its file's name but write nothing into it: an empty file,
    # which SQLite takes as an empty book once there is room again.
    assert_folder "$seen" ".riempimento OPERAZIONI-registro.sqlite OPERAZIONI.dat" "full disk"
    [ ! -s "$seen/OPERAZIONI-registro.sqlite" ] || e2e_fail "full disk: the record book's file is not empty"
    kill "$holder"
    wait "$holder" 2>/dev/null || true
fi
