#!/usr/bin/env bash
# A pupil with ONE switch, the SPACE key, and nothing else: "Un sensore" at the shortest interval
# (0.5 s), written to OPERAZIONI.ini before the program starts. The highlight moves by itself; the
# pupil presses when it is on the wanted button, here timed by watching which button the scan has
# given the focus to, as the pupil watches the highlight. Objective 3, level 1, a whole drill of
# twenty problems (problem 12 answered wrong and helped by "Sì"), the report, the name
# "NICOLÒ D'ALÌ" written on the letter board, the report printed, the certificate printed, the
# session ended. The printed report holds the name and the twenty lines the screen lists; the
# certificate the name as it writes it ("Nicolò d'alì"), the grade (19 right of 20: "OTTIMO")
# and the counts.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm
e2e_start_cups
e2e_new_workdir
cat >"$E2E_WORKDIR/OPERAZIONI.ini" <<'INI'
[ingresso]
metodo=un-sensore
sensore=spazio
[scansione]
intervallo_ms=500
INI
e2e_start_program
e2e_wait_window OPERAZIONI
today=$(date +'%d/%m/%Y')   # the harness runs in a non-Italian locale: the Italian short form

# The program ignores the switch for 500 ms after a choice (the default pause); a press waits
# that long and a little more after the one before. The program judges each press by the X
# server's time stamp of the key, so a press it reads late still counts for the stop that was in
# turn when the key went down, and two presses 650 ms apart stay 650 ms apart however late it
# reads them.
gap_ms=650
last_press=0

# in_turn TARGET [in|out]: whether the last quick look shows TARGET holding the focus and in turn
# (outside the letter board, framed: a paused scan leaves the focus where it was, unframed); with
# "in" or "out" also whether a row of the letter board is open (its key frame, "Cornice", is
# shown).
in_turn() {
    [[ $'\n'$E2E_FOCUSED == *$'\n'"$1"$'\n'* ]] || return 1
    [[ $'\n'$E2E_SHOWN == *$'\n'LetterBoard$'\n'* || $'\n'$E2E_SHOWN == *$'\n'CorniceTurno$'\n'* ]] ||
        return 1
    case ${2:-} in
        in) [[ $'\n'$E2E_SHOWN == *$'\n'Cornice$'\n'* ]] ;;
        out) [[ $'\n'$E2E_SHOWN != *$'\n'Cornice$'\n'* ]] ;;
    esac
}

# tick: T is now, in milliseconds (no process started: this runs between a look and a press).
tick() { T=$((${EPOCHREALTIME/./} / 1000)); }

# framed: whether the last quick look shows a stop framed: the frame over the screen's button in
# turn ("CorniceTurno") or the letter board's key frame ("Cornice"). A paused scan frames nothing.
framed() {
    [[ $'\n'$E2E_SHOWN == *$'\n'CorniceTurno$'\n'* || $'\n'$E2E_SHOWN == *$'\n'Cornice$'\n'* ]]
}

# choose TARGET [in|out]: waits until the scan brings the focus to TARGET and presses SPACE once,
# while the stop is still in turn; with "in", returns 1 if the row closes first. A stop seen in turn within 700 ms of the last press is the
# first stop of the scan that press began, which stays a full interval longer: it is pressed
# between 650 ms (after the pause in which the switch is ignored) and 900 ms. Later, a stop is
# trusted only when it has just arrived (the look before, begun at most $fresh_ms earlier, did not
# show it: on a busy machine a look can take long); otherwise the press waits for the next round.
# The caller waits for the last press's effect before the next choice, so a look never shows the
# moment before it. A scan that has paused after its rounds without a press (nothing framed and
# the focus still for 1.5 s, over looks the program answered: a program that is merely slow
# still frames its stop) is woken by a press, and the next look waits until the program has
# taken it (a stop framed again, or the focus moved on). (A window of a single button, where the focus never moves,
# would take that press as its choice: this run meets none.)
choose() {
    local now before=0 deadline seen_off=0 wait focus= still_since
    tick
    deadline=$((T + 60000))
    still_since=$T
    while :; do
        tick
        now=$T
        [ "$now" -lt "$deadline" ] || e2e_fail "choose: the scan did not bring the focus to '$1' ${2:-} within 60 s"
        e2e_quick_look
        # A row of the letter board left before its key came (the scan paused in it).
        if [ "${2:-}" = in ] && [[ $'\n'$E2E_SHOWN != *$'\n'Cornice$'\n'* ]]; then
            return 1
        fi
        if in_turn "$@"; then
            if [ $((now - last_press)) -lt 700 ]; then
                tick
                wait=$((last_press + gap_ms - T))
                [ "$wait" -gt 0 ] && sleep "$(printf '0.%03d' "$wait")"
                tick
                if [ $((T - last_press)) -lt 900 ]; then
                    press "$1" "first stop"
                    return 0
                fi
            else
                tick
                if [ "$seen_off" = 1 ] && [ $((T - before)) -lt "$fresh_ms" ]; then
                    press "$1" "arrived within $((T - before)) ms"
                    return 0
                fi
            fi
            seen_off=0
        else
            seen_off=1
        fi
        before=$now
        if [ "$E2E_FOCUSED" != "$focus" ] || framed; then
            focus=$E2E_FOCUSED
            still_since=$now
        elif [ $((now - still_since)) -gt 1500 ]; then
            e2e_log "choose $1: the scan has paused; a press wakes it"
            press "$1" "to wake the scan"
            e2e_poll 10 woken "$E2E_FOCUSED" || e2e_fail "choose $1: the scan did not wake within 10 s of a press"
            tick
            still_since=$T
            focus=
        fi
    done
}

# woken FOCUS: whether a fresh look shows a stop framed again, or the focus moved from FOCUS (the
# letter board frames its rows without a named frame).
woken() {
    e2e_quick_look
    framed || [ "$E2E_FOCUSED" != "$1" ]
}

# press TARGET WHY: SPACE, written down with its time (ms since the epoch) and how long xdotool
# took to send it among the artefacts.
#
# fresh_ms: how soon after the look before a stop that has just arrived may still be pressed. The
# stop arrived after that look began and stays 500 ms; the key goes down within about the time
# the last press took to send, and the program judges it by that moment: 250 ms, up to 350 ms
# when presses go out quickly. Set here, so that no process is started between a look and a press.
fresh_ms=250
press() {
    local t0 cost
    tick
    t0=$T
    xdotool key space
    tick
    last_press=$T
    cost=$((T - t0))
    fresh_ms=$((500 - cost - 100))
    ((fresh_ms >= 250)) || fresh_ms=250
    ((fresh_ms <= 350)) || fresh_ms=350
    printf '%s %s: %s (sent in %d ms)\n' "$T" "$1" "$2" "$cost" >>"$E2E_ART/presses.txt"
}

# choose_checked TARGET MODE CHECK...: choose TARGET (MODE: in, out or -), then CHECK (a
# command) must hold within 5 s (a busy machine may take that long to show it). A press that
# missed its stop (the look that timed it came too late) has no effect and is made again, up to
# three times.
choose_checked() {
    local target=$1 mode=${2#-} attempt
    shift 2
    for attempt in 1 2 3; do
        choose "$target" $mode
        e2e_poll 5 "$@" && return 0
        e2e_log "choose $target: no effect after 5 s, pressing again"
    done
    e2e_fail "choose $target: three presses had no effect"
}

# field_is NAME FIELD VALUE: whether FIELD of NAME is VALUE in a fresh table.
field_is() { [ "$(e2e_field "$1" "$2" 2>/dev/null)" = "$3" ]; }

# row_open FIRST LAST: whether a row of the letter board is open with the focus on one of the keys
# Lettera(FIRST) .. Lettera(LAST).
row_open() {
    local k
    e2e_quick_look
    [[ $'\n'$E2E_SHOWN == *$'\n'Cornice$'\n'* ]] || return 1
    for ((k = $1; k <= $2; k++)); do
        [[ $'\n'$E2E_FOCUSED == *$'\n'"Lettera($k)"$'\n'* ]] && return 0
    done
    return 1
}

# type_answer ANSWER: each digit on the keypad, then "Verifica".
type_answer() {
    local i typed=
    for ((i = 0; i < ${#1}; i++)); do
        typed+=${1:i:1}
        choose_checked "Option1(${1:i:1})" - field_is lblRisultato1 text "$typed"
    done
    choose 'Option1(11)'
}

# The main screen: the scan starts once the opening curtain is gone.
e2e_wait_field mnuSchede enabled 1
choose 'Option1(2)'
e2e_wait_field Label1 text "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
choose 'Option2(0)'
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_screenshot main_chosen
choose 'Option3(0)'

for ((k = 1; k <= 20; k++)); do
    e2e_wait_problem
    answer=$(e2e_problem_answer)
    [[ $answer =~ ^[0-9]+$ ]] || e2e_fail "problem $k: objective 3 poses number problems, got '$answer'"
    if [ "$k" = 12 ]; then
        type_answer $((answer + 1))
        e2e_wait_field LblAiuto text "Ti aiuto ?"
        e2e_screenshot help_offer
        choose 'Option3(1)'
        e2e_wait_field lblCorrezione text "$answer"
    else
        type_answer "$answer"
        e2e_wait_field LblEsito text Esatto
    fi
    [ "$k" = 1 ] && e2e_screenshot problem_right
    [ "$k" = 20 ] || choose 'Option1(12)'
done
e2e_wait_field Label6 text "Esercitazione terminata"
choose 'Option4(0)'

e2e_wait_active /FrmStampaEsercizio
e2e_report_lines 20
e2e_screenshot report

# "SCRIVI IL NOME", then the name on the letter board: the row, then the key in it.
choose 'Option1(1)'
e2e_wait_widget LetterBoard
mapfile -t board < <(printf '%s\n' A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "'" ' ' À È É Ì Ò Ù)
row_starts=(0 7 14 21 28 34)   # the first key of each row: A, H, O, V, À, "Cancella"
name="NICOLÒ D'ALÌ"
typed=
for ((i = 0; i < ${#name}; i++)); do
    c=${name:i:1}
    for ((key = 0; key < ${#board[@]}; key++)); do [ "${board[key]}" = "$c" ] && break; done
    [ "$key" -lt "${#board[@]}" ] || e2e_fail "'$c' is not on the letter board"
    for ((r = ${#row_starts[@]} - 1; r > 0; r--)); do [ "$key" -ge "${row_starts[r]}" ] && break; done
    last=$((r + 1 < ${#row_starts[@]} ? row_starts[r + 1] - 1 : ${#board[@]} + 1))
    typed+=$c
    for attempt in 1 2 3 4; do
        [ "$attempt" = 4 ] && e2e_fail "'$c' not written on the letter board in three tries"
        choose_checked "Lettera(${row_starts[r]})" out row_open "${row_starts[r]}" "$last"
        choose "Lettera($key)" in && e2e_poll 2 field_is txtNome text "$typed" && break
        e2e_log "'$c': its row was left before the key was chosen; the row again"
    done
    [ "$i" = 3 ] && e2e_screenshot letter_board
done
for attempt in 1 2 3 4; do   # "Fine", in the row of "Cancella"
    [ "$attempt" = 4 ] && e2e_fail "'Fine' not chosen in three tries"
    choose_checked 'Lettera(34)' out row_open 34 35
    choose 'Lettera(35)' in && break
done
# The scan goes back to the report's buttons on "STAMPA", where the name's end put the focus: it
# reaches "STAMPA" or "ATTESTATO" (1.5 s together) before it first offers "E S C I".
e2e_wait_field 'Option1(2)' focus 1
after_name=
for ((look = 0; look < 400; look++)); do
    e2e_quick_look
    if ! [[ $'\n'$E2E_SHOWN == *$'\n'LetterBoard$'\n'* ]]; then
        if in_turn 'Option1(0)'; then break; fi
        in_turn 'Option1(2)' && after_name+=' STAMPA'
        in_turn 'Option1(3)' && after_name+=' ATTESTATO'
    fi
done
in_turn 'Option1(0)' || e2e_fail "after the name the scan never reached E S C I"
[ -n "$after_name" ] || e2e_fail "after the name the scan offered E S C I first"
e2e_log "after the name, before E S C I:$after_name"

# "STAMPA": the report as printed.
choose 'Option1(2)'
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
e2e_assert_contains "$flat" "Nome $name Data di stampa $today" "printed report"
e2e_assert_report_printed "$flat"

# "ATTESTATO", its print and "FINE SESSIONE".
choose 'Option1(3)'
e2e_wait_active /FrmAttestato
e2e_screenshot certificate
choose 'Option5(0)'
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
for want in "ATTESTATO DI MERITO" "rilasciato a" "Nicolò d'alì" \
    "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE" "NUMERO MASSIMO da 1 a 30" "OTTIMO" \
    "con 19 risposte esatte su 20 richieste" "Data $today"; do
    e2e_assert_contains "$flat" "$want" "printed certificate"
done

choose 'Option5(2)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after FINE SESSIONE"
