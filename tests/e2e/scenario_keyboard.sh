#!/usr/bin/env bash
# A pupil with the keyboard alone, keys as the instruction text names them (the ordinal number
# of a button, its initial letter beyond 9, ENTER): objective 3, level 1, a whole drill of twenty
# problems with a wrong answer helped by "Sì", one retried after "No" and one taken over by the
# program after three refusals, then the report: name, print, certificate, print, end of the
# session. The report as printed holds the name, the date, the twenty lines the screen lists and
# the total time; the certificate as printed holds the name as the certificate writes it, the
# objective, the level, the grade (17 right of 20: "DISTINTO") and the counts.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
# An Italian keyboard, as the pupil's: the name below has an "ò".
e2e_keyboard_layout it
e2e_start_wm
e2e_start_cups
e2e_start_program
e2e_wait_window OPERAZIONI
today=$(date +'%d/%m/%Y')   # the harness runs in a non-Italian locale: the Italian short form

# The main screen opens with the focus on the first objective; the curtain may still be opening.
e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
e2e_screenshot main
e2e_key 3
e2e_wait_field Label1 text "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
e2e_key 1
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_screenshot main_chosen
e2e_key a

# The drill. Problems 4 and 18: a wrong answer, then "Sì" (help). Problem 9: a wrong answer,
# "No", then the right one. Problem 15: wrong three times, "No" three times, then the program's
# "OK" (ENTER only).
declare -A plan=([4]=help [9]=retry [15]=intervention [18]=help)
declare -a answers wrongs
for ((k = 1; k <= 20; k++)); do
    e2e_wait_problem
    answer=$(e2e_problem_answer)
    answers[k]=$answer
    [[ $answer =~ ^[0-9]+$ ]] || e2e_fail "problem $k: objective 3 poses number problems, got '$answer'"
    wrong=$((answer + 1))
    wrongs[k]=$wrong
    [ "$k" = 1 ] && e2e_screenshot problem
    case ${plan[$k]:-right} in
        right)
            # shellcheck disable=SC2046
            e2e_key $(e2e_answer_keys "$answer") v
            e2e_wait_field LblEsito text Esatto
            ;;
        help)
            # shellcheck disable=SC2046
            e2e_key $(e2e_answer_keys "$wrong") v
            e2e_wait_field LblAiuto text "Ti aiuto ?"
            e2e_assert_eq "$(e2e_value LblEsito text)" Errato "verdict of a wrong answer"
            [ "$k" = 4 ] && e2e_screenshot wrong_answer
            e2e_key s
            e2e_wait_field lblCorrezione text "$answer"
            ;;
        retry)
            # shellcheck disable=SC2046
            e2e_key $(e2e_answer_keys "$wrong") v
            e2e_wait_field LblAiuto text "Ti aiuto ?"
            e2e_key n
            e2e_wait_problem
            # shellcheck disable=SC2046
            e2e_key $(e2e_answer_keys "$answer") v
            e2e_wait_field LblEsito text Esatto
            ;;
        intervention)
            for try in 1 2 3; do
                # shellcheck disable=SC2046
                e2e_key $(e2e_answer_keys "$wrong") v
                e2e_wait_field LblAiuto text "Ti aiuto ?"
                e2e_key n
                [ "$try" = 3 ] || e2e_wait_problem
            done
            e2e_wait_field lblIntervento text "Ora intevengo io"
            e2e_screenshot intervention
            # SPACE and letters do nothing on "OK"; ENTER confirms.
            e2e_wait_field optOK focus 1
            e2e_key space o
            sleep 0.4
            e2e_assert_eq "$(e2e_field optOK focus)" 1 "focus on OK after SPACE and 'o'"
            e2e_assert_eq "$(e2e_value lblCorrezione text)" "" "correction after SPACE and 'o' on OK"
            e2e_key Return
            e2e_wait_field lblCorrezione text "$answer"
            ;;
    esac
    [ "$k" = 20 ] || e2e_key a
done
e2e_wait_field Label6 text "Esercitazione terminata"
e2e_screenshot drill_end

# The report lists the twenty problems as they went.
e2e_key v
e2e_wait_active /FrmStampaEsercizio
e2e_wait_field 'Option1(0)' focus 1
list=()
for ((k = 1; k <= 21; k++)); do list+=("LblOp($k)"); done
mapfile -t -O 1 lines < <(e2e_texts "${list[@]}")
total=0
for ((k = 1; k <= 20; k++)); do
    line=${lines[k]}
    case ${plan[$k]:-right} in
        right) want="$(printf '%3s' "${answers[k]}")  " ;;
        help) want="$(printf '%3s' "${wrongs[k]}")* $(printf '%3s' "${answers[k]}")°  " ;;
        retry) want="$(printf '%3s' "${wrongs[k]}")* $(printf '%3s' "${answers[k]}")  " ;;
        intervention) want="$(printf '%3s' "${wrongs[k]}")* $(printf '%3s' "${wrongs[k]}")* $(printf '%3s' "${wrongs[k]}")* $(printf '%3s' "${answers[k]}")°  " ;;
    esac
    e2e_assert_contains "$line" "$want" "report line $k"
    [[ $line =~ \(s\.\ *([0-9]+)\)$ ]] || e2e_fail "report line $k has no time: '$line'"
    total=$((total + BASH_REMATCH[1]))
done
e2e_assert_eq "${lines[21]}" "" "report line 21"
e2e_screenshot report

# "S" is the initial of "SCRIVI IL NOME" and of "STAMPA": it brings the focus to the first,
# ENTER presses it.
name="Nicolò ROSSI"
e2e_key s
e2e_wait_field 'Option1(1)' focus 1
e2e_key Return
e2e_wait_field txtNome focus 1
e2e_type "$name"
e2e_wait_field txtNome text "$name"
e2e_screenshot report_name
e2e_key Return
e2e_wait_field 'Option1(2)' focus 1
e2e_key Return
e2e_wait_pdf
report=$(e2e_pdf_text)
flat=$(e2e_squeeze "$report")
e2e_assert_contains "$flat" "Nome $name Data di stampa $today" "printed report"
e2e_assert_contains "$flat" "Esercizio n.1" "printed report"
e2e_assert_contains "$flat" "Esercizio n.2" "printed report"
for ((k = 1; k <= 20; k++)); do
    e2e_assert_contains "$flat" "$(e2e_squeeze "${lines[k]}")" "printed report, line $k"
done
e2e_assert_contains "$flat" "Eser. n.1: Tempo tot. $total secondi" "printed report"
e2e_assert_contains "$flat" "Eser. n.2: Tempo tot. secondi" "printed report"
[ "$(pdfinfo "$E2E_PDF" | sed -n 's/^Pages: *//p')" = 1 ] || e2e_fail "the report is not one page"

# The certificate: 17 right answers of 20 give Int(8.5) = 8, "DISTINTO".
e2e_key a
e2e_wait_active /FrmAttestato
e2e_wait_field 'Option5(0)' focus 1
e2e_assert_eq "$(e2e_value 'Option5(0)' text)" "STAMPA L'ATTESTATO" "print button"
e2e_screenshot certificate
e2e_key s
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
for want in "ATTESTATO DI MERITO" "rilasciato a" "Nicolò rossi" "per aver eseguito" \
    "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE" "NUMERO MASSIMO da 1 a 30" \
    "con la valutazione di" "DISTINTO" "con 17 risposte esatte su 20 richieste" "Data $today"; do
    e2e_assert_contains "$flat" "$want" "printed certificate"
done

e2e_key f
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after FINE SESSIONE"
