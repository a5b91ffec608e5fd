#!/usr/bin/env bash
# The number facts, from the pupil's drills to the teacher's map and back to the pupil.
# Anna does three drills of divisions by keys (objective 1, level 1) and types her name on each
# report: some answers wrong at the first try (one helped by "Sì", one tried again after "No"),
# some given slowly on purpose, the rest at once. The fluency map then shows, for every division
# fact, exactly the state those meetings give: "da ripassare" for a fact answered wrongly in one
# of its last three meetings, "lento" for one answered slowly (whole seconds at or over the
# fluency time, 4 s for divisions), "sicuro" for the others met, "mai visto" for the rest. The
# times are read from the report, as the drill timed them. "Ripasso" then poses those weak facts,
# the oldest first, never one twice in a row, and the one answered wrongly again four problems
# later; its report carries Anna's name. Last, the map is printed on the test printer and read
# back.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_keyboard_layout it
e2e_start_wm
e2e_start_cups
e2e_start_program
e2e_wait_window OPERAZIONI

e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
e2e_key 1
e2e_wait_field Label1 text "Obiettivo n.1:     CALCOLO DEL RISULTATO"
e2e_key 1
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_key a
limit=4   # the fluency time of divisions, in whole seconds

# shown_fact: the fact under the division on show ("56 : 8"), from its five cells "c : b = ?";
# empty when its numbers are outside the times table (the quotient or the divisor over 10).
shown_fact() {
    local cells answer
    mapfile -t cells < <(e2e_problem_cells)
    [ "${cells[1]}" = ":" ] && [ "${cells[4]}" = "?" ] ||
        e2e_fail "objective 1 of divisions poses 'c : b = ?', got '${cells[*]}'"
    answer=$(e2e_problem_answer)
    if ((answer >= 1 && answer <= 10 && cells[2] >= 1 && cells[2] <= 10)); then
        printf '%s : %s\n' "${cells[0]}" "${cells[2]}"
    fi
}

# Every meeting, in order: per fact, its outcomes as "R" (wrong at the first try), "L" (right,
# slow) or "S" (right, quick); the last three decide.
declare -A met
facts_in_order=()

# drill PLAN...: twenty problems; PLAN entries "k:wrong-help", "k:wrong-retry" or "k:slow" say
# what to do at problem k, the others are answered at once; a plan that falls on a problem
# outside the times table (no fact to show for it) moves on to the next free problem. Keeps each
# problem's fact and plan, then reads the drill's times from its report and notes every meeting.
drill() {
    local -A plan=()
    local entry k answer wrong fact next
    for entry in "$@"; do plan[${entry%%:*}]=${entry#*:}; done
    local -a drill_facts=() drill_plans=()
    for ((k = 1; k <= 20; k++)); do
        e2e_wait_problem
        answer=$(e2e_problem_answer)
        fact=$(shown_fact)
        if [ -z "$fact" ] && [ -n "${plan[$k]:-}" ]; then
            for ((next = k + 1; next <= 20; next++)); do
                if [ -z "${plan[$next]:-}" ]; then
                    plan[$next]=${plan[$k]}
                    break
                fi
            done
            unset "plan[$k]"
        fi
        drill_facts[k]=$fact
        drill_plans[k]=${plan[$k]:-quick}
        wrong=$((answer + 1))
        case ${plan[$k]:-quick} in
            quick)
                # shellcheck disable=SC2046
                e2e_key $(e2e_answer_keys "$answer") v
                e2e_wait_field LblEsito text Esatto
                ;;
            slow)
                # The behaviour under test is the time itself: the pupil thinks it over.
                sleep $((limit + 1))
                # shellcheck disable=SC2046
                e2e_key $(e2e_answer_keys "$answer") v
                e2e_wait_field LblEsito text Esatto
                ;;
            wrong-help)
                # shellcheck disable=SC2046
                e2e_key $(e2e_answer_keys "$wrong") v
                e2e_wait_field LblAiuto text "Ti aiuto ?"
                e2e_key s
                e2e_wait_field lblCorrezione text "$answer"
                ;;
            wrong-retry)
                # shellcheck disable=SC2046
                e2e_key $(e2e_answer_keys "$wrong") v
                e2e_wait_field LblAiuto text "Ti aiuto ?"
                e2e_key n
                e2e_wait_problem
                # shellcheck disable=SC2046
                e2e_key $(e2e_answer_keys "$answer") v
                e2e_wait_field LblEsito text Esatto
                ;;
        esac
        [ "$k" = 20 ] || e2e_key a
    done
    e2e_wait_field Label6 text "Esercitazione terminata"

    # The report: each line ends with the problem's time in whole seconds, "(s. N)".
    e2e_key v
    e2e_wait_active /FrmStampaEsercizio
    e2e_wait_field 'Option1(0)' focus 1
    local list=() lines seconds outcome
    for ((k = 1; k <= 20; k++)); do list+=("LblOp($k)"); done
    mapfile -t -O 1 lines < <(e2e_texts "${list[@]}")
    for ((k = 1; k <= 20; k++)); do
        [[ ${lines[k]} =~ \(s\.\ *([0-9]+)\)$ ]] || e2e_fail "report line $k has no time: '${lines[k]}'"
        seconds=${BASH_REMATCH[1]}
        fact=${drill_facts[k]}
        [ -n "$fact" ] || continue
        case ${drill_plans[k]} in
            wrong-*) outcome=R ;;
            *) if ((seconds >= limit)); then outcome=L; else outcome=S; fi ;;
        esac
        [ -n "${met[$fact]:-}" ] || facts_in_order+=("$fact")
        met[$fact]=${met[$fact]:-}$outcome
    done

    # The name, then back to the end panel.
    e2e_click 'Option1(1)'
    e2e_wait_field txtNome focus 1
    e2e_key ctrl+a BackSpace
    e2e_type "Anna"
    e2e_wait_field txtNome text "Anna"
    e2e_key Return
    e2e_wait_field 'Option1(2)' focus 1
    e2e_click 'Option1(0)'
    e2e_wait_active /FrmOperativo
}

# state_of FACT: the state the meetings give, from the last three.
state_of() {
    local last=${met[$1]}
    ((${#last} <= 3)) || last=${last: -3}
    case $last in
        *R*) echo "da ripassare" ;;
        *L*) echo "lento" ;;
        *) echo "sicuro" ;;
    esac
}

drill 2:wrong-help 5:slow 9:quick
e2e_click 'Option4(1)'
drill 3:wrong-retry 7:slow 12:slow
e2e_click 'Option4(1)'
drill 4:slow 15:wrong-help
e2e_key alt+F4
e2e_wait_active /frmInizio

# --- The teacher's map ------------------------------------------------------------------------
e2e_click mnuRegistro
e2e_wait_active /FrmRegistro
e2e_assert_contains "$(e2e_value lstAlunni text)" "Anna (3 esercizi)" "pupils list"
e2e_key m
e2e_poll 10 eval '[ "$(e2e_active_window)" = /FrmMappaFatti ]' || e2e_fail "no fact map"
e2e_wait_field lblChi text "Alunno: Anna"
e2e_screenshot fact_map
# The division map (the fourth): each of its hundred cells by its accessible name.
mapfile -t cells < <(e2e_value tblMappa3 text)
e2e_assert_eq "${#cells[@]}" 100 "cells of the division map"
declare -A shown=()
weak=()
counts_sure=0 counts_slow=0 counts_review=0
for cell in "${cells[@]}"; do
    [[ $cell =~ ^([0-9]+\ :\ [0-9]+):\ (.*)$ ]] || e2e_fail "division cell '$cell'"
    shown[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done
e2e_assert_eq "${#shown[@]}" 100 "distinct division facts on the map"
for fact in "${!shown[@]}"; do
    if [ -n "${met[$fact]:-}" ]; then
        want=$(state_of "$fact")
    else
        want="mai visto"
    fi
    e2e_assert_eq "${shown[$fact]}" "$want" "state of $fact (meetings ${met[$fact]:-none})"
    case $want in
        sicuro) counts_sure=$((counts_sure + 1)) ;;
        lento) counts_slow=$((counts_slow + 1)) ;;
        "da ripassare") counts_review=$((counts_review + 1)) ;;
    esac
done
review=()
for fact in "${facts_in_order[@]}"; do
    case $(state_of "$fact") in
        "da ripassare") weak+=("$fact") review+=("$fact") ;;
        lento) weak+=("$fact") ;;
    esac
done
((counts_review >= 2)) || e2e_fail "the plan left fewer than two facts to review: ${met[*]}"
e2e_log "division facts: $counts_sure sicuro, $counts_slow lento, $counts_review da ripassare"
counts=$(e2e_value lblConteggi3 text)
e2e_assert_contains "$counts" "$counts_sure" "counts under the division map"
e2e_assert_contains "$counts" "$counts_review" "counts under the division map"
e2e_key c
e2e_poll 10 eval '[ "$(e2e_active_window)" = /FrmRegistro ]' || e2e_fail "the fact map did not close"
e2e_key alt+F4
e2e_wait_active /frmInizio

# --- The review drill -------------------------------------------------------------------------
e2e_click mnuRipasso
e2e_wait_active /FrmRipasso
e2e_wait_field lblDomanda text "Chi sei?"
e2e_assert_eq "$(e2e_value 'Alunni(0)' text)" "Anna" "the first pupil button"
e2e_screenshot review_pupils
e2e_click 'Alunni(0)'
e2e_wait_widget 'Operazione(3)'
e2e_click 'Operazione(3)'
e2e_wait_widget 'Obiettivo(0)'
e2e_click 'Obiettivo(0)'
e2e_wait_active /FrmOperativo
posed=()
for ((k = 1; k <= 20; k++)); do
    e2e_wait_problem
    answer=$(e2e_problem_answer)
    posed[k]=$(shown_fact)
    [ -n "${posed[k]}" ] || e2e_fail "review problem $k is not a fact of the times table"
    ((k == 1)) || [ "${posed[k]}" != "${posed[k - 1]}" ] ||
        e2e_fail "review problems $((k - 1)) and $k are the same fact ${posed[k]}"
    if ((k == 1)); then
        # The first answer wrong: the fact comes back four problems later.
        # shellcheck disable=SC2046
        e2e_key $(e2e_answer_keys "$((answer + 1))") v
        e2e_wait_field LblAiuto text "Ti aiuto ?"
        e2e_key s
        e2e_wait_field lblCorrezione text "$answer"
    else
        # shellcheck disable=SC2046
        e2e_key $(e2e_answer_keys "$answer") v
        e2e_wait_field LblEsito text Esatto
    fi
    [ "$k" = 20 ] || e2e_key a
done
e2e_wait_field Label6 text "Esercitazione terminata"
e2e_log "review posed: ${posed[*]}"
# All on one day: those to review come before the slow ones.
printf '%s\n' "${review[@]}" | grep -qxF "${posed[1]}" ||
    e2e_fail "the first review problem ${posed[1]} is not one to review (${review[*]})"
e2e_assert_eq "${posed[5]}" "${posed[1]}" "the fact answered wrongly, four problems later"
# Every weak fact has its turn, unless there are more than the drill has room for.
wanted=("${review[@]}")
((${#weak[@]} > 12)) || wanted=("${weak[@]}")
for fact in "${wanted[@]}"; do
    printf '%s\n' "${posed[@]}" | grep -qxF "$fact" || e2e_fail "the review did not pose $fact"
done
# The report carries Anna's name already, and the book keeps the review drill under it.
e2e_key v
e2e_wait_active /FrmStampaEsercizio
e2e_click 'Option1(1)'
e2e_wait_field txtNome text "Anna"
e2e_key Return
e2e_wait_field 'Option1(2)' focus 1
kept=$(python3 -c 'import sys, sqlite3
print("|".join(str(v) for v in sqlite3.connect(sys.argv[1]).execute(
    "SELECT pupil, level_text, posed FROM drills ORDER BY id DESC LIMIT 1").fetchone()))' \
    "$E2E_WORKDIR/OPERAZIONI-registro.sqlite")
e2e_assert_eq "$kept" "Anna|RIPASSO|20" "the review drill in the record book"
e2e_click 'Option1(0)'
e2e_wait_active /FrmOperativo
e2e_key alt+F4
e2e_poll 10 eval '[ "$(e2e_active_window)" != /FrmOperativo ]' || e2e_fail "the drill stayed"
e2e_log "after the review drill: $(e2e_active_window)"
[ "$(e2e_active_window)" = /frmInizio ] || e2e_key alt+F4
e2e_wait_active /frmInizio

# --- The printed map --------------------------------------------------------------------------
e2e_click mnuRegistro
e2e_wait_active /FrmRegistro
e2e_key m
e2e_poll 10 eval '[ "$(e2e_active_window)" = /FrmMappaFatti ]' || e2e_fail "no fact map"
e2e_wait_field lblChi text "Alunno: Anna"
# The review drill counted too: the counts under each map, as the screen shows them now.
for m in 0 1 2 3; do on_screen[m]=$(e2e_value "lblConteggi$m" text); done
e2e_assert_contains "${on_screen[3]}" "mai visti" "counts under the division map"
e2e_key s
e2e_wait_pdf
flat=$(e2e_squeeze "$(e2e_pdf_text | tr '\n' ' ')")
e2e_assert_contains "$flat" "MAPPA DEI FATTI Alunno: Anna Data di stampa $(date +'%d/%m/%Y')" "printed map"
for heading in "Addizioni (a + b)" "Sottrazioni (a + b - b = a)" "Moltiplicazioni (a x b)" "Divisioni (a x b : b = a)"; do
    e2e_assert_contains "$flat" "$heading" "printed map"
done
for m in 0 1 2 3; do
    e2e_assert_contains "$flat" "${on_screen[m]}" "printed map, the counts of map $m"
done
[ "$(pdfinfo "$E2E_PDF" | sed -n 's/^Pages: *//p')" = 1 ] || e2e_fail "the map is not one page"
