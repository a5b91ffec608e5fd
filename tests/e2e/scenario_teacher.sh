#!/usr/bin/env bash
# A teacher with the mouse: "Stampa schede" in the main screen's menu, an objective ("1. Calcolo
# del risultato"), a level ("da 30  a  60"), the pupils' sheet on screen and on paper, then the
# teachers' sheet on screen and on paper, back to the main screen and out. The printed sheets hold
# the objective in the header and the footer and the sixty lines the screen showed; every
# teachers' line is its pupils' line with the right answer.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm
e2e_start_cups
e2e_start_program
e2e_wait_window OPERAZIONI

# The menu entry is usable once the curtain has opened.
e2e_wait_field mnuSchede enabled 1
e2e_click mnuSchede
e2e_wait_active /FrmStampaSchede
e2e_assert_eq "$(e2e_value FrmStampaSchede text)" DIVISIONI "worksheet window title"
e2e_screenshot worksheet

objective="DIVISIONI.1   -   CALCOLO DEL RISULTATO"
e2e_click 'Option1(0)'
e2e_wait_field Label1 text "$objective"
e2e_click 'Option2(1)'
e2e_wait_field Label1 text "$objective   -   NUMERO MASSIMO da  30 a 60"
e2e_wait_widget CmdStampaAlunni

e2e_click CmdSchedaAlunni
e2e_wait_widget CmdStampaDocenti
sheet=()
for ((n = 1; n <= 60; n++)); do sheet+=("LblOp($n)"); done
mapfile -t -O 1 pupils < <(e2e_texts "${sheet[@]}")
for ((n = 1; n <= 60; n++)); do
    # Level 2: a dividend up to 60 (from 30 up, unless the draw fell back on level 1), exactly
    # divisible by its divisor.
    [[ ${pupils[n]} =~ ^\ *([0-9]+)\ :\ +([0-9]+)\ =\ +\.$ ]] ||
        e2e_fail "pupils' line $n is not a division to complete: '${pupils[n]}'"
    p=${BASH_REMATCH[1]} b=${BASH_REMATCH[2]}
    ((p >= 1 && p <= 60 && p % b == 0)) || e2e_fail "pupils' line $n: '${pupils[n]}'"
done
e2e_screenshot pupils_sheet

squeeze() { tr -s ' \t' ' ' <<<"$1"; }
# check_sheet WHAT LINE...: the printed sheet holds the header, the objective twice (header and
# footer) and each line.
check_sheet() {
    local what=$1 text flat line; shift
    text=$(e2e_pdf_text)
    flat=$(squeeze "$text")
    e2e_assert_contains "$flat" "Cognome e nome:" "$what"
    [ "$(grep -o "$(squeeze "$objective")" <<<"$flat" | wc -l)" = 2 ] ||
        e2e_fail "$what: the objective is not in the header and the footer:"$'\n'"$text"
    for line in "$@"; do
        e2e_assert_contains "$flat" "$(squeeze "$line")" "$what"
    done
    [ "$(pdfinfo "$E2E_PDF" | sed -n 's/^Pages: *//p')" = 1 ] || e2e_fail "$what is not one page"
}

e2e_click CmdStampaAlunni
e2e_wait_pdf
check_sheet "printed pupils' sheet" "${pupils[@]:1}"
[ "$(grep -Eo '[0-9]+ : +[0-9]+ = +\.' <(e2e_pdf_text) | wc -l)" = 60 ] ||
    e2e_fail "the printed pupils' sheet does not hold sixty lines"

e2e_click CmdSchedaDocenti
# shellcheck disable=SC2016
e2e_poll 10 eval '[ "$(e2e_field "LblOp(1)" text)" != "${pupils[1]}" ]' ||
    e2e_fail "the teachers' sheet did not come"
mapfile -t -O 1 teachers < <(e2e_texts "${sheet[@]}")
for ((n = 1; n <= 60; n++)); do
    [ "${teachers[n]:0:${#pupils[n]}}" = "${pupils[n]}" ] ||
        e2e_fail "teachers' line $n '${teachers[n]}' does not begin with pupils' line '${pupils[n]}'"
    [[ ${teachers[n]} =~ ^\ *([0-9]+)\ :\ +([0-9]+)\ =\ +\.\ +\(([0-9]+)\)$ ]] ||
        e2e_fail "teachers' line $n has no answer: '${teachers[n]}'"
    ((BASH_REMATCH[2] * BASH_REMATCH[3] == BASH_REMATCH[1])) ||
        e2e_fail "teachers' line $n has a wrong answer: '${teachers[n]}'"
done
e2e_screenshot teachers_sheet

e2e_click CmdStampaDocenti
e2e_wait_pdf
check_sheet "printed teachers' sheet" "${teachers[@]:1}"

e2e_click Command1
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after Esci"
