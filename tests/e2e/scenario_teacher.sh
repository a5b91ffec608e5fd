#!/usr/bin/env bash
# A teacher with the mouse: "Stampa schede" in the main screen's menu, an objective ("1. Calcolo
# del risultato"), a level ("da 30  a  60"), the pupils' sheet on screen and on paper, then the
# teachers' sheet on screen and on paper. Then additions: a set of three different sheets printed
# in one job with their teachers' sheets, every line read back, and the same set saved through
# "SALVA PDF" and its save dialog and read back; back to the main screen and out. The printed
# sheets hold the objective in the header and the footer and the sixty lines the screen showed;
# every teachers' line is its pupils' line with the right answer. Then multiplications up to 30:
# the sheet shows all 52 different exercises before any comes again; letters typed on the
# keyboard reach "Sottrazioni" and "Divisioni" as well as the buttons that share their initial.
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

# check_sheet WHAT LINE...: the printed sheet holds the header, the objective twice (header and
# footer) and each line.
check_sheet() {
    local what=$1 text flat line; shift
    text=$(e2e_pdf_text)
    flat=$(e2e_squeeze "$text")
    e2e_assert_contains "$flat" "Cognome e nome:" "$what"
    [ "$(grep -o "$(e2e_squeeze "$objective")" <<<"$flat" | wc -l)" = 2 ] ||
        e2e_fail "$what: the objective is not in the header and the footer:"$'\n'"$text"
    for line in "$@"; do
        e2e_assert_contains "$flat" "$(e2e_squeeze "$line")" "$what"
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

# Additions: the objective keeps its place under the new name, the level is chosen again.
add_objective="ADDIZIONI.1   -   CALCOLO DEL RISULTATO"
e2e_click 'OptionOperazione(0)'
e2e_wait_field FrmStampaSchede text ADDIZIONI
e2e_wait_field Label1 text "$add_objective"
e2e_click 'Option2(0)'
e2e_wait_widget CmdStampaAlunni
e2e_click CmdPiuCopie
e2e_click CmdPiuCopie
e2e_wait_field LblCopie text "Copie diverse: 3"
e2e_click CmdSchedaAlunni
e2e_poll 10 eval '[[ "$(e2e_field "LblOp(1)" text)" == *+* ]]' || e2e_fail "no addition sheet came"
mapfile -t -O 1 add_pupils < <(e2e_texts "${sheet[@]}")
e2e_screenshot addition_sheet
# "Copie diverse: 3" stands whole in its label on the screen: the ink of the right-aligned text,
# found by trimming the label's rectangle of the screenshot to what differs from its background,
# keeps clear of the label's left, top and bottom edges, where a cut would show.
e2e_dump
IFS=$'\t' read -r _ _ _ x y w h _ < <(e2e_row LblCopie)
read -r ink_w ink_h ink_x ink_y < <(convert "$E2E_ART/addition_sheet.png" -crop "${w}x${h}+${x}+${y}" \
    +repage -fuzz 10% -trim -format '%w %h %X %Y\n' info: | tr -d '+')
e2e_log "LblCopie ${w}x${h}+${x}+${y}, text ink ${ink_w}x${ink_h}+${ink_x}+${ink_y}"
((ink_w > 40 && ink_x > 0 && ink_y > 0 && ink_y + ink_h < h)) ||
    e2e_fail "\"Copie diverse: 3\" is cut: ink ${ink_w}x${ink_h}+${ink_x}+${ink_y} in a label ${w}x${h}"

# sheet_lines FILE PAGE: the exercises of one page in reading order, answers included, one a
# line with single blanks.
sheet_lines() {
    pdftotext -f "$2" -l "$2" -layout "$1" - |
        grep -Eo '[0-9]+ \+ +[0-9]+ = +\.( +\([0-9]+\))?' | tr -s ' '
}
# check_addition_set FILE WHAT: six pages, three pupils' sheets "Scheda k di 3" and then their
# teachers' sheets; every line an addition up to 30 to complete, every teachers' line the same
# exercise as on the pupil's sheet with the right sum; the three sheets all different, the first
# the one on screen.
check_addition_set() {
    local file=$1 what=$2 k text pupils teachers line a b s
    [ "$(pdfinfo "$file" | sed -n 's/^Pages: *//p')" = 6 ] || e2e_fail "$what is not six pages"
    for k in 1 2 3; do
        for page in $k $((k + 3)); do
            text=$(pdftotext -f "$page" -l "$page" -layout "$file" - | tr -s ' ')
            e2e_assert_contains "$text" "Scheda $k di 3" "$what, page $page"
            e2e_assert_contains "$text" "Cognome e nome:" "$what, page $page"
            [ "$(grep -o "$(e2e_squeeze "$add_objective")" <<<"$text" | wc -l)" = 2 ] ||
                e2e_fail "$what, page $page: the objective is not in the header and the footer"
        done
        pupils=$(sheet_lines "$file" "$k")
        teachers=$(sheet_lines "$file" $((k + 3)))
        [ "$(wc -l <<<"$pupils")" = 60 ] || e2e_fail "$what: pupils' sheet $k has not sixty lines:"$'\n'"$pupils"
        [ "$(wc -l <<<"$teachers")" = 60 ] || e2e_fail "$what: teachers' sheet $k has not sixty lines"
        [ "$(sed 's/ (.*//' <<<"$teachers")" = "$pupils" ] ||
            e2e_fail "$what: teachers' sheet $k is not pupils' sheet $k with answers"
        while read -r line; do
            [[ $line =~ ^([0-9]+)\ \+\ ([0-9]+)\ =\ \.\ \(([0-9]+)\)$ ]] ||
                e2e_fail "$what: teachers' sheet $k, line '$line'"
            a=${BASH_REMATCH[1]} b=${BASH_REMATCH[2]} s=${BASH_REMATCH[3]}
            ((a + b == s && s <= 30 && a >= 1 && b >= 1)) || e2e_fail "$what: wrong line '$line'"
        done <<<"$teachers"
        eval "set_pupils_$k=\$pupils"
    done
    [ "$set_pupils_1" != "$set_pupils_2" ] && [ "$set_pupils_2" != "$set_pupils_3" ] &&
        [ "$set_pupils_1" != "$set_pupils_3" ] || e2e_fail "$what: two sheets of the set are alike"
    for line in "${add_pupils[@]:1}"; do
        grep -qxF "$(e2e_squeeze "$line" | sed 's/^ //')" <<<"$set_pupils_1" ||
            e2e_fail "$what: sheet 1 does not hold the line on screen '$line'"
    done
}

e2e_click CmdStampaAlunni
e2e_wait_pdf
check_addition_set "$E2E_PDF" "printed addition set"
printed_set=$E2E_PDF

# The same set into a file: the save dialog offers operation, objective and date.
e2e_click CmdSalvaPdf
e2e_wait_widget fileNameEdit 20
e2e_assert_eq "$(e2e_field fileNameEdit text)" "addizioni-calcolo-del-risultato-$(date +%F).pdf" \
    "the name the save dialog offers"
e2e_screenshot save_dialog
saved=$E2E_TMP/schede-terza.pdf
e2e_key ctrl+a
e2e_type "$saved"
e2e_key Return
e2e_poll 20 test -s "$saved" || e2e_fail "SALVA PDF wrote no file"
# The message that says where the file went, closed with its OK.
e2e_poll 10 eval '[ "$(e2e_active_window)" != /FrmStampaSchede ]' || e2e_fail "no message after saving"
e2e_key Return
e2e_wait_active /FrmStampaSchede
cp "$saved" "$E2E_ART/saved_set.pdf"
check_addition_set "$saved" "saved addition set"
for page in 1 2 3 4 5 6; do
    [ "$(sheet_lines "$saved" "$page")" = "$(sheet_lines "$printed_set" "$page")" ] ||
        e2e_fail "page $page of the saved file is not page $page of the printed set"
done

# Multiplication, "1. Calcolo del risultato", "da 1 a 30": 52 different exercises exist (two
# factors from 2 to 15, the product up to 30), and the sheet shows every one of them before any
# comes again.
e2e_click 'OptionOperazione(2)'
e2e_wait_field FrmStampaSchede text MOLTIPLICAZIONI
e2e_wait_field Label1 text "MOLTIPLICAZIONI.1   -   CALCOLO DEL RISULTATO"
e2e_click 'Option2(0)'
e2e_wait_widget CmdStampaAlunni
e2e_click CmdSchedaAlunni
e2e_poll 10 eval '[[ "$(e2e_field "LblOp(1)" text)" == *x* ]]' || e2e_fail "no multiplication sheet came"
mapfile -t -O 1 mul_pupils < <(e2e_texts "${sheet[@]}")
declare -A first_seen=()
for ((n = 1; n <= 60; n++)); do
    line=${mul_pupils[n]}
    [[ $line =~ ^\ *([0-9]+)\ x\ +([0-9]+)\ =\ +\.$ ]] ||
        e2e_fail "multiplication line $n is not a product to complete: '$line'"
    ((BASH_REMATCH[1] >= 2 && BASH_REMATCH[2] >= 2 && BASH_REMATCH[1] * BASH_REMATCH[2] <= 30)) ||
        e2e_fail "multiplication line $n is not of the level: '$line'"
    if [ -n "${first_seen[$line]:-}" ]; then
        ((n > 52)) || e2e_fail "multiplication line $n repeats line ${first_seen[$line]}: '$line'"
    else
        first_seen[$line]=$n
    fi
done
e2e_assert_eq "${#first_seen[@]}" 52 "different exercises on the multiplication sheet"
e2e_screenshot multiplication_sheet

# Letters, as a keyboard user types them with the focus on the teachers' "VISUALIZZA": "s" goes
# through both "STAMPA SCHEDA", "SALVA PDF" and "Sottrazioni", "d" through the four levels and
# "Divisioni", in the order of the scan; only ENTER chooses.
e2e_wait_field CmdSchedaDocenti focus 1
for want in CmdStampaAlunni CmdStampaDocenti CmdSalvaPdf 'OptionOperazione(1)' CmdStampaAlunni; do
    e2e_key s
    e2e_wait_field "$want" focus 1
done
for want in 'Option2(0)' 'Option2(1)' 'Option2(2)' 'Option2(3)' 'OptionOperazione(3)'; do
    e2e_key d
    e2e_wait_field "$want" focus 1
done
e2e_assert_eq "$(e2e_value FrmStampaSchede text)" MOLTIPLICAZIONI "the title before ENTER"
e2e_key Return
e2e_wait_field FrmStampaSchede text DIVISIONI
e2e_wait_field Label1 text "DIVISIONI.1   -   CALCOLO DEL RISULTATO"

e2e_click Command1
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after Esci"
