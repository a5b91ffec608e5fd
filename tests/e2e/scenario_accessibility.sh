#!/usr/bin/env bash
# A pupil who works through a screen reader or a switch-access tool: every button of every screen
# (main, worksheets, exercise, end of the drill, report, certificate) is in the accessibility tree
# (AT-SPI) where the screen shows it, named with its caption, enabled as shown and pressable while
# enabled. Objective 1, level 1 and "Avanti" pressed through the tree open the drill; a keypad
# digit pressed there arrives in the answer cell once, "Cancella" takes it back; the whole drill,
# the report, the certificate and the end of the session go through the tree too.
# Skipped (77) only when the AT-SPI tools are not installed.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/lib_atspi.sh"
e2e_init "$@"
missing=$(e2e_atspi_missing)
if [ -n "$missing" ]; then
    e2e_log "not installed: $(tr '\n' ' ' <<<"$missing")"
    exit 77
fi
# The buses' own children first, then lib.sh's clean-up with the exit status kept.
trap 'rc=$?; set +e; e2e_stop_atspi; (exit $rc); e2e_cleanup' EXIT
# expect_buttons WHAT CAPTION...: the active window's buttons pass the check of atspi_press.py,
# and these captions are among them.
expect_buttons() {
    local what=$1 names caption; shift
    names=$(e2e_atspi buttons) || e2e_fail "$what: buttons in the accessibility tree"
    for caption in "$@"; do
        grep -qxF "$caption" <<<"$names" || e2e_fail "$what: no button '$caption' in:"$'\n'"$names"
    done
    e2e_log "$what: $(tr '\n' '|' <<<"$names")"
}

e2e_start_display
e2e_start_wm
e2e_start_atspi
e2e_start_program
e2e_wait_window OPERAZIONI
# The curtain may still be opening.
e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1

# Main screen: the objectives, the levels and the commands, all named as they read.
expect_buttons "main screen" "1. Calcolo del risultato" "1. Numeri da  1   a 30" Avanti
e2e_screenshot main

# The worksheets screen, opened from its menu, and left through its "ESCI" pressed in the tree.
e2e_click mnuSchede
e2e_wait_active /FrmStampaSchede
expect_buttons worksheets "VISUALIZZA SCHEDA ALUNNI" "VISUALIZZA SCHEDA DOCENTI" "CANCELLA SCHEDA" ESCI \
    Addizioni Sottrazioni Moltiplicazioni Divisioni + - "SALVA PDF"
e2e_screenshot worksheets
e2e_atspi press ESCI || e2e_fail "ESCI through AT-SPI"
e2e_wait_active /frmInizio
e2e_wait_field mnuSchede enabled 1

e2e_atspi press "1. Calcolo del risultato" || e2e_fail "pressing objective 1 through AT-SPI"
e2e_wait_field Label1 text "Obiettivo n.1:     CALCOLO DEL RISULTATO"
# The levels are now enabled and pressable.
expect_buttons "main screen, objective chosen" "1. Numeri da  1   a 30"
e2e_atspi press "1. Numeri da  1   a 30" || e2e_fail "pressing level 1 through AT-SPI"
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
expect_buttons "main screen, level chosen" Avanti
e2e_atspi press Avanti || e2e_fail "pressing Avanti through AT-SPI"
e2e_wait_active /FrmOperativo
e2e_wait_problem

# Exercise screen: the keypad, named as it reads, and nothing in the tree the screen lacks.
expect_buttons "exercise screen" 0 1 2 3 4 5 6 7 8 9 Cancella Verifica Avanti Esco
e2e_screenshot problem

# Each press through the tree types its digit once: a second action (say, on the release of
# the animated click) would show "77" or "773".
e2e_atspi press 7 || e2e_fail "pressing 7 through AT-SPI"
e2e_wait_field lblRisultato1 text 7
e2e_atspi press 3 || e2e_fail "pressing 3 through AT-SPI"
e2e_wait_field lblRisultato1 text 73
sleep 0.5
e2e_assert_eq "$(e2e_field lblRisultato1 text)" 73 "answer cell a moment after the presses"
e2e_screenshot typed

# "Cancella" through the tree takes the digits back one at a time.
e2e_atspi press Cancella || e2e_fail "pressing Cancella through AT-SPI"
e2e_wait_field lblRisultato1 text 7
e2e_atspi press Cancella || e2e_fail "pressing Cancella through AT-SPI"
e2e_wait_field lblRisultato1 text "?"

# The whole drill through the tree, answers worked out from the screen.
for ((k = 1; k <= 20; k++)); do
    e2e_wait_problem
    answer=$(e2e_problem_answer)
    [[ $answer =~ ^[0-9]+$ ]] || e2e_fail "problem $k: objective 1 poses number problems, got '$answer'"
    # One digit at a time: Qt's press action is an animated click, and a second press of the
    # same button within its 100 ms is dropped.
    for ((i = 1; i <= ${#answer}; i++)); do
        e2e_atspi press "${answer:i-1:1}" || e2e_fail "problem $k: digit through AT-SPI"
        e2e_wait_field lblRisultato1 text "${answer:0:i}"
    done
    e2e_atspi press Verifica || e2e_fail "problem $k: Verifica through AT-SPI"
    e2e_wait_field LblEsito text Esatto
    [ "$k" = 20 ] || e2e_atspi press Avanti || e2e_fail "problem $k: Avanti through AT-SPI"
done
e2e_wait_field Label6 text "Esercitazione terminata"
expect_buttons "end of the drill" VISUALIZZA Ricomincia
e2e_screenshot drill_end

e2e_atspi press VISUALIZZA || e2e_fail "VISUALIZZA through AT-SPI"
e2e_wait_active /FrmStampaEsercizio
expect_buttons report "E S C I" "SCRIVI IL NOME" STAMPA ATTESTATO
e2e_screenshot report

e2e_atspi press ATTESTATO || e2e_fail "ATTESTATO through AT-SPI"
e2e_wait_active /FrmAttestato
expect_buttons certificate "STAMPA L'ATTESTATO" "TORNA ALLA FINESTRA PRECEDENTE" "FINE SESSIONE"
e2e_screenshot certificate
e2e_atspi press "TORNA ALLA FINESTRA PRECEDENTE" || e2e_fail "back from the certificate through AT-SPI"
e2e_wait_active /FrmStampaEsercizio
e2e_atspi press ATTESTATO || e2e_fail "ATTESTATO through AT-SPI, again"
e2e_wait_active /FrmAttestato

# "FINE SESSIONE" in the tree ends the program as the button does.
e2e_atspi press "FINE SESSIONE" || e2e_fail "FINE SESSIONE through AT-SPI"
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code"

# With two switches a thick frame is drawn round the button that has the focus. It is a picture
# only: a hit test at the centre of the framed button (as a tool asks what lies under the
# pointer) finds that button, named with its caption, not a nameless frame over it; so after
# SPACE too, on the next button.
e2e_new_workdir
printf '[ingresso]\nmetodo=due-sensori\n' >"$E2E_WORKDIR/OPERAZIONI.ini"
e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
for name in 'Option1(0)' 'Option1(1)'; do
    [ "$name" = 'Option1(0)' ] || e2e_key space
    path=/frmInizio/client/Frame1/$name
    e2e_wait_field "$path" focus 1
    e2e_poll 10 eval 'e2e_dump && e2e_row CorniceTurno >/dev/null' || e2e_fail "no frame round $name"
    x=$(e2e_field "$path" cx)
    y=$(e2e_field "$path" cy)
    caption=$(e2e_field "$path" text)
    hit=$(e2e_atspi at "$x" "$y") || e2e_fail "hit test at the centre of $name"
    e2e_assert_eq "$hit" "push button"$'\t'"$caption" "what the tree holds at the centre of the framed $name"
done
e2e_screenshot two_switches_frame
