#!/usr/bin/env bash
# A pupil with a single switch (manual scanning): SPACE moves the focus to the next button, ENTER
# presses the one that holds it; no other key and no mouse. Objective 3, level 1, a whole drill of
# twenty problems (one wrong answer tried again after "No", one helped by "Sì"), the report
# printed, the certificate printed, the session ended. A switch cannot type a name, so the report
# carries the dotted line to write it by hand and the certificate an empty name line; both hold
# the lines and the grade (19 right of 20: "OTTIMO").
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm
e2e_start_cups
e2e_start_program
e2e_wait_window OPERAZIONI
today=$(date +'%d/%m/%Y')   # the harness runs in a non-Italian locale: the Italian short form

# The buttons of each screen in the order SPACE visits them.
main_stops=('Option1(0)' 'Option1(1)' 'Option1(2)' 'Option1(3)' 'Option1(4)' 'Option1(5)'
            'Option2(0)' 'Option2(1)' 'Option2(2)' 'Option2(3)' 'Option3(0)' 'Option3(1)' lblCambiaOb)
keypad_stops=('Option1(0)' 'Option1(1)' 'Option1(2)' 'Option1(3)' 'Option1(4)' 'Option1(5)'
              'Option1(6)' 'Option1(7)' 'Option1(8)' 'Option1(9)' 'Option1(10)' 'Option1(11)'
              'Option1(12)' 'Option1(13)')
help_stops=('Option3(0)' 'Option3(1)')
end_stops=('Option4(1)' 'Option4(0)')
report_stops=('Option1(0)' 'Option1(1)' 'Option1(2)' 'Option1(3)' cmdAvanti Command8)
certificate_stops=('Option5(0)' 'Option5(1)' 'Option5(2)')

# press [--last] TARGET STOP...: scan to TARGET (e2e_scan_to), then ENTER.
press() {
    e2e_scan_to "$@"
    e2e_key Return
}

# type_answer ANSWER: each digit on the keypad, then "Verifica".
type_answer() {
    local i typed=
    for ((i = 0; i < ${#1}; i++)); do
        press --last "Option1(${1:i:1})" "${keypad_stops[@]}"
        typed+=${1:i:1}
        e2e_wait_field lblRisultato1 text "$typed"
    done
    press --last 'Option1(11)' "${keypad_stops[@]}"
}

e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
press --last 'Option1(2)' "${main_stops[@]}"
e2e_wait_field Label1 text "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
press --last 'Option2(0)' "${main_stops[@]}"
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_screenshot main_chosen
press --last 'Option3(0)' "${main_stops[@]}"

# Problem 5: wrong, "No", right. Problem 12: wrong, "Sì".
for ((k = 1; k <= 20; k++)); do
    e2e_wait_problem
    answer=$(e2e_problem_answer)
    [[ $answer =~ ^[0-9]+$ ]] || e2e_fail "problem $k: objective 3 poses number problems, got '$answer'"
    case $k in
        5)
            type_answer $((answer + 1))
            e2e_wait_field LblAiuto text "Ti aiuto ?"
            e2e_screenshot help_offer
            press --last 'Option3(0)' "${help_stops[@]}"
            e2e_wait_problem
            type_answer "$answer"
            e2e_wait_field LblEsito text Esatto
            ;;
        12)
            type_answer $((answer + 1))
            e2e_wait_field LblAiuto text "Ti aiuto ?"
            press --last 'Option3(1)' "${help_stops[@]}"
            e2e_wait_field lblCorrezione text "$answer"
            ;;
        *)
            type_answer "$answer"
            e2e_wait_field LblEsito text Esatto
            ;;
    esac
    [ "$k" = 1 ] && e2e_screenshot problem_right
    [ "$k" = 20 ] || press --last 'Option1(12)' "${keypad_stops[@]}"
done
e2e_wait_field Label6 text "Esercitazione terminata"
press --last 'Option4(0)' "${end_stops[@]}"

e2e_wait_active /FrmStampaEsercizio
e2e_report_lines 20
e2e_screenshot report
press 'Option1(2)' "${report_stops[@]}"
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
e2e_assert_contains "$flat" "Nome '................... Data di stampa $today" "printed report"
e2e_assert_report_printed "$flat"

press 'Option1(3)' "${report_stops[@]}"
e2e_wait_active /FrmAttestato
e2e_wait_field 'Option5(0)' focus 1
e2e_screenshot certificate
press 'Option5(0)' "${certificate_stops[@]}"
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text)")
for want in "ATTESTATO DI MERITO" "rilasciato a" "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE" \
    "NUMERO MASSIMO da 1 a 30" "OTTIMO" "con 19 risposte esatte su 20 richieste" "Data $today"; do
    e2e_assert_contains "$flat" "$want" "printed certificate"
done

press 'Option5(2)' "${certificate_stops[@]}"
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after FINE SESSIONE"
