#!/usr/bin/env bash
# A pupil who can only point: "Puntamento" (0.5 s of rest chooses, 12 px of tolerance), written
# to OPERAZIONI.ini before the program starts. From then on the pointer only moves (xdotool
# mousemove, never a click or a key): objective 3, level 1, a whole drill of twenty problems
# (problem 12 answered wrong and helped by "Sì"), the corner "Pausa" target tried once, the name
# "NICOLÒ D'ALÌ" written key by key on the letter board, the report printed, the certificate
# printed, the session ended. The printed report holds the name and the twenty lines the screen
# lists; the certificate the name as it writes it, the grade (19 right of 20: "OTTIMO") and the
# counts.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm
e2e_start_cups
e2e_new_workdir
cat >"$E2E_WORKDIR/OPERAZIONI.ini" <<'INI'
[ingresso]
metodo=puntamento
[puntamento]
sosta_ms=500
tolleranza_px=12
[tremore]
pausa_dopo_scelta_ms=200
INI
e2e_start_program
e2e_wait_window OPERAZIONI
today=$(date +'%d/%m/%Y')

# centre NAME: sets X and Y to the centre of NAME in a fresh table; fails when NAME is absent or
# covered there.
centre() {
    local row
    e2e_dump
    row=$(e2e_row "$1") || e2e_fail "no visible '$1' to point at"
    [ "$(cut -f "${E2E_COLUMN[hit]}" <<<"$row")" = 1 ] || e2e_fail "'$1' is covered at its centre"
    X=$(awk -F'\t' '{ print $4 + int($6 / 2) }' <<<"$row")
    Y=$(awk -F'\t' '{ print $5 + int($7 / 2) }' <<<"$row")
}

# away: the pointer off the program's windows (the top edge of the screen, the window manager's
# title bar), until the program has seen it leave (nothing "#under" the pointer in its table):
# only then is a return to the same spot a move.
away() {
    xdotool mousemove $((E2E_SCREEN_W / 2)) 0
    e2e_poll 10 pointer_out || e2e_fail "the program did not see the pointer leave its windows"
}
pointer_out() {
    e2e_dump
    [ -z "$(sed -n 's/^#under\t//p' "$E2E_TMP/geometry.now")" ]
}

# point NAME CHECK...: rests the pointer on NAME; CHECK (a command) must then hold within 5 s.
# A choice the program missed (it never saw the pointer arrive) is pointed at again, up to three
# times.
point() {
    local target=$1 attempt
    shift
    for attempt in 1 2 3; do
        away
        centre "$target"
        xdotool mousemove "$X" "$Y"
        printf '%s %s (%d,%d)\n' "$(e2e_now)" "$target" "$X" "$Y" >>"$E2E_ART/points.txt"
        e2e_poll 5 "$@" && return 0
        e2e_log "point $target: no effect after 5 s, pointing again"
    done
    e2e_fail "point $target: three rests had no effect"
}

# field_is NAME FIELD VALUE: whether FIELD of NAME is VALUE in a fresh table.
field_is() { [ "$(e2e_field "$1" "$2" 2>/dev/null)" = "$3" ]; }
# shown NAME: whether NAME is visible in a fresh table.
shown() { e2e_dump && e2e_row "$1" >/dev/null; }
gone() { ! shown "$1"; }

# type_answer ANSWER: each digit on the keypad, then "Verifica".
type_answer() {
    local i typed=
    for ((i = 0; i < ${#1}; i++)); do
        typed+=${1:i:1}
        point "Option1(${1:i:1})" field_is lblRisultato1 text "$typed"
    done
    point 'Option1(11)' verdict_shown
}

# verdict_shown: "Esatto", or the offer of help after a wrong answer.
verdict_shown() { field_is LblEsito text Esatto || field_is LblAiuto text "Ti aiuto ?"; }

# job_sent: the next print job has reached the print server.
job_sent() { lpstat -W all -o PDF 2>/dev/null | grep -q "^PDF-$((E2E_LAST_JOB + 1)) "; }

# The main screen, with the corner target, once the opening curtain is gone.
e2e_wait_field mnuSchede enabled 1
e2e_wait_field cmdPausaPuntamento text Pausa
# The first rest shows its countdown on the button before it chooses.
centre 'Option1(2)'
xdotool mousemove "$X" "$Y"
e2e_poll 5 shown ContoAllaRovescia || e2e_fail "no countdown drawn on 'Option1(2)'"
e2e_wait_field Label1 text "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
e2e_poll 5 gone ContoAllaRovescia || e2e_fail "the countdown stayed after the choice"

# "Pausa": resting on a level then chooses nothing, until "Riprendi".
point cmdPausaPuntamento field_is cmdPausaPuntamento text Riprendi
level_before=$(e2e_field Label3 text)
away
centre 'Option2(0)'
xdotool mousemove "$X" "$Y"
# Twice the rest time with the pointer on the level: no countdown, no level.
deadline=$(($(e2e_now) + 1000))
while [ "$(e2e_now)" -lt "$deadline" ]; do
    e2e_quick_look
    [[ $'\n'$E2E_SHOWN != *$'\n'ContoAllaRovescia$'\n'* ]] || e2e_fail "a countdown ran during the pause"
done
e2e_assert_eq "$(e2e_field Label3 text)" "$level_before" "the level's caption after a rest during the pause"
point cmdPausaPuntamento field_is cmdPausaPuntamento text Pausa

point 'Option2(0)' field_is Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_screenshot dwell_main
point 'Option3(0)' eval 'e2e_active_window | grep -qx /FrmOperativo'

for ((k = 1; k <= 20; k++)); do
    e2e_wait_problem
    answer=$(e2e_problem_answer)
    [[ $answer =~ ^[0-9]+$ ]] || e2e_fail "problem $k: objective 3 poses number problems, got '$answer'"
    if [ "$k" = 12 ]; then
        type_answer $((answer + 1))
        e2e_wait_field LblAiuto text "Ti aiuto ?"
        point 'Option3(1)' field_is lblCorrezione text "$answer"
    else
        type_answer "$answer"
        e2e_wait_field LblEsito text Esatto
    fi
    [ "$k" = 1 ] && e2e_screenshot dwell_problem
    [ "$k" = 20 ] || point 'Option1(12)' eval 'e2e_dump && e2e_problem_waiting'
done
e2e_wait_field Label6 text "Esercitazione terminata"
point 'Option4(0)' eval 'e2e_active_window | grep -qx /FrmStampaEsercizio'
e2e_report_lines 20

# "SCRIVI IL NOME", then the name on the letter board, each key pointed at directly.
point 'Option1(1)' shown LetterBoard
mapfile -t board < <(printf '%s\n' A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "'" ' ' À È É Ì Ò Ù)
name="NICOLÒ D'ALÌ"
typed=
for ((i = 0; i < ${#name}; i++)); do
    c=${name:i:1}
    for ((key = 0; key < ${#board[@]}; key++)); do [ "${board[key]}" = "$c" ] && break; done
    [ "$key" -lt "${#board[@]}" ] || e2e_fail "'$c' is not on the letter board"
    typed+=$c
    point "Lettera($key)" field_is txtNome text "$typed"
    [ "$i" = 3 ] && e2e_screenshot dwell_letter_board
done
point 'Lettera(35)' gone LetterBoard   # "Fine"

# "STAMPA": the report as printed.
point 'Option1(2)' job_sent
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
e2e_assert_contains "$flat" "Nome $name Data di stampa $today" "printed report"
e2e_assert_report_printed "$flat"

# "ATTESTATO", its print and "FINE SESSIONE".
point 'Option1(3)' eval 'e2e_active_window | grep -qx /FrmAttestato'
e2e_screenshot dwell_certificate
point 'Option5(0)' job_sent
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
for want in "ATTESTATO DI MERITO" "rilasciato a" "Nicolò d'alì" \
    "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE" "NUMERO MASSIMO da 1 a 30" "OTTIMO" \
    "con 19 risposte esatte su 20 richieste" "Data $today"; do
    e2e_assert_contains "$flat" "$want" "printed certificate"
done

away
centre 'Option5(2)'
xdotool mousemove "$X" "$Y"
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after FINE SESSIONE"
