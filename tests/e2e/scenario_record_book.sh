#!/usr/bin/env bash
# The teacher's record book in the real program: two pupils each do a whole drill by keys and
# type their names on the report; then "Registro" on the main screen lists both, the class's
# drills are exported as CSV through the file dialog and read back, and the pupil's page is
# printed on the test printer and read back; "Copia di sicurezza" leaves a copy of the book in
# the documents folder. The access settings are opened and left.
# Then the book is damaged past its first page, as a failing medium leaves it: a drill left
# after two problems brings one message naming the damaged file, set aside with the date in its
# name; the new book holds that drill, and a second drill of the same run goes in too.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_keyboard_layout it
e2e_start_wm
e2e_start_cups
e2e_start_program
e2e_wait_window OPERAZIONI
book=$E2E_WORKDIR/OPERAZIONI-registro.sqlite

e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
e2e_key 1
e2e_wait_field Label1 text "Obiettivo n.1:     CALCOLO DEL RISULTATO"
e2e_key 1
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_key a

# drill: twenty problems, each answered right at once.
drill() {
    local k answer
    for ((k = 1; k <= 20; k++)); do
        e2e_wait_problem
        answer=$(e2e_problem_answer)
        # shellcheck disable=SC2046
        e2e_key $(e2e_answer_keys "$answer") v
        e2e_wait_field LblEsito text Esatto
        [ "$k" = 20 ] || e2e_key a
    done
    e2e_wait_field Label6 text "Esercitazione terminata"
}

# name NAME: the report from the end panel, the name typed and confirmed, back to the drill.
name() {
    e2e_key v
    e2e_wait_active /FrmStampaEsercizio
    e2e_wait_field 'Option1(0)' focus 1
    e2e_click 'Option1(1)'
    e2e_wait_field txtNome focus 1
    e2e_key ctrl+a BackSpace
    e2e_type "$1"
    e2e_wait_field txtNome text "$1"
    e2e_key Return
    e2e_wait_field 'Option1(2)' focus 1
    e2e_click 'Option1(0)'
    e2e_wait_active /FrmOperativo
}

drill
[ -f "$book" ] || e2e_fail "no record book beside the objectives file after the first drill"
name "ANNA"
e2e_click 'Option4(1)'
drill
name "Bruno Neri"
e2e_key alt+F4
e2e_wait_active /frmInizio

e2e_click mnuRegistro
e2e_wait_active /FrmRegistro
e2e_assert_eq "$(e2e_value FrmRegistro text)" "REGISTRO DELLA CLASSE" "record screen title"
# The names as the certificate writes them, one drill each, with the grade of 20 right of 20.
pupils=$(e2e_value lstAlunni text)
e2e_assert_contains "$pupils" "Anna (1 esercizio)"$'\n'"(:) OTTIMO" "pupils list"
e2e_assert_contains "$pupils" "Bruno neri (1 esercizio)" "pupils list"
e2e_screenshot record_book

# "Tutta la classe" by its letter; the file dialog takes the path typed into its name box.
csv=$E2E_WORKDIR/classe.csv
e2e_key t
e2e_poll 10 eval "[ \"\$(e2e_active_window)\" != /FrmRegistro ]" || e2e_fail "no file dialog"
e2e_key ctrl+a
e2e_type "$csv"
e2e_key Return
e2e_poll 10 eval "[ -s '$csv' ]" || e2e_fail "the CSV file was not written"
head -c 3 "$csv" | od -An -tx1 | grep -q 'ef bb bf' || e2e_fail "the CSV has no UTF-8 byte order mark"
mapfile -t rows < <(tail -c +4 "$csv" | tr -d '\r')
e2e_assert_eq "${rows[0]}" "Alunno;Data;Ora;Operazione;Obiettivo;Livello;Operazioni esatte;Risposte errate;Operazioni poste;% operazioni esatte;Tempo (s);Voto;Giudizio;Completato" "CSV header"
e2e_assert_eq "${#rows[@]}" 3 "CSV lines (header and two drills)"
for who in "Bruno neri" "Anna"; do
    grep -q "^$who;[0-9/]*;[0-9:]*;divisioni;CALCOLO DEL RISULTATO;NUMERO MASSIMO da  1 a 30;20;0;20;100,0;[0-9]*;10;OTTIMO;sì\$" \
        <(printf '%s\n' "${rows[@]}") || e2e_fail "no CSV line for $who:"$'\n'"$(printf '%s\n' "${rows[@]}")"
done
facts=$E2E_WORKDIR/classe-fatti.csv
e2e_wait_field lblStato text "Esportati 2 esercizi nel file $csv. I fatti sono nel file $facts."
# Beside it the facts file: the divisions each pupil met, in the same form.
mapfile -t factRows < <(tail -c +4 "$facts" | tr -d '\r')
e2e_assert_eq "${factRows[0]}" "Alunno;Operazione;a;b;Stato;Incontri;Ultima data" "facts CSV header"
for who in "Bruno neri" "Anna"; do
    grep -q "^$who;divisione;[0-9]*;[0-9]*;[a-z ]*;[0-9]*;[0-9/]*\$" <(printf '%s\n' "${factRows[@]}") ||
        e2e_fail "no facts CSV line for $who:"$'\n'"$(printf '%s\n' "${factRows[@]}")"
done

# "Mappa dei fatti" by its letter: the chosen pupil's map of the number facts; "Chiudi" by its
# letter goes back to the record screen.
e2e_key m
e2e_poll 10 eval '[ "$(e2e_active_window)" = /FrmMappaFatti ]' || e2e_fail "no fact map"
e2e_wait_field lblChi text "Alunno: Anna"
e2e_screenshot fact_map
e2e_key c
e2e_poll 10 eval '[ "$(e2e_active_window)" = /FrmRegistro ]' || e2e_fail "the fact map did not close"

# "Stampa": the chosen pupil (the first, Anna) on the test printer.
e2e_key s
e2e_wait_pdf
flat=$(tr -s ' \t' ' ' <<<"$(e2e_pdf_text)")
for want in "REGISTRO DELLA CLASSE" "Alunno: Anna" "Data Operazione Obiettivo Livello Esatte Tempo Voto" \
    "divisioni CALCOLO DEL RISULTATO 1 20/20" "OTTIMO"; do
    e2e_assert_contains "$flat" "$want" "printed record page"
done
e2e_screenshot record_book_printed

# drills_in BOOK [WHERE]: the number of drills in an SQLite file (Python's own SQLite).
drills_in() {
    python3 -c 'import sys, sqlite3
print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM drills " + sys.argv[2]).fetchone()[0])' \
        "$1" "${2:-}" || e2e_fail "$1 cannot be read as a record book"
}

# "Copia di sicurezza": its letter reaches it before "Chiudi"; the copy in the documents folder.
e2e_key c
e2e_wait_field 'cmdRegistro(6)' focus 1
e2e_key Return
e2e_poll 10 eval '[ -n "$(find "$HOME" -name "OPERAZIONI-registro-copia-*.sqlite")" ]' ||
    e2e_fail "no backup copy under $HOME"
copy=$(find "$HOME" -name 'OPERAZIONI-registro-copia-*.sqlite')
e2e_assert_eq "$(dirname "$copy")" "$HOME/Documents/OPERAZIONI" "the backup copy's folder"
e2e_wait_field lblStato text "Copia di sicurezza del registro salvata nel file $copy."
e2e_assert_eq "$(drills_in "$copy")" 2 "drills in the backup copy"

e2e_key c
e2e_wait_field 'cmdRegistro(7)' focus 1
e2e_key Return
e2e_wait_active /frmInizio
# The access settings as a new class finds them (for the README), left with "Annulla".
e2e_click mnuAccesso
e2e_wait_active /frmAccesso
e2e_wait_widget cmdAnnulla
e2e_screenshot access_settings
e2e_click cmdAnnulla
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after Esci"
# Closed, the book alone holds every drill: no journal left to copy with it.
[ ! -s "$book-wal" ] || e2e_fail "the book's journal still holds data after the program closed it"
e2e_assert_eq "$(drills_in "$book")" 2 "drills in the book after Esci"

# The book damaged past its first page (4 KiB: the header and the list of tables).
size=$(stat -c %s "$book")
[ "$size" -gt 4096 ] || e2e_fail "the book is only $size bytes"
head -c $((size - 4096)) /dev/urandom | dd of="$book" bs=4096 seek=1 conv=notrunc iflag=fullblock status=none
damaged=$(sha256sum <"$book")

# two_problems_and_out: "Avanti" on the main screen, two problems answered right by keys, "Esco".
two_problems_and_out() {
    local k
    e2e_click 'Option3(0)'
    for k in 1 2; do
        e2e_wait_problem
        # shellcheck disable=SC2046
        e2e_key $(e2e_answer_keys "$(e2e_problem_answer)") v
        e2e_wait_field LblEsito text Esatto
        [ "$k" = 2 ] || e2e_key a
    done
    e2e_click 'Option1(13)'
}

e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field mnuSchede enabled 1
e2e_key 1
e2e_wait_field Label1 text "Obiettivo n.1:     CALCOLO DEL RISULTATO"
e2e_key 1
e2e_wait_field 'Option3(0)' enabled 1
two_problems_and_out
e2e_wait_active /msgAvviso
message=$(e2e_value lblMessaggio text)
e2e_screenshot record_book_damaged
aside=$(cd "$E2E_WORKDIR" && ls -- *-rovinato-*.sqlite 2>/dev/null)
[ "$(wc -w <<<"$aside")" = 1 ] || e2e_fail "not one damaged book set aside: '$aside'"
case $aside in
    OPERAZIONI-registro-rovinato-"$(date +%Y-%m-%d)"-[0-9][0-9][0-9][0-9][0-9][0-9].sqlite) ;;
    *) e2e_fail "the damaged book was set aside as $aside" ;;
esac
e2e_assert_contains "$message" "era rovinato" "message on the damaged book"
e2e_assert_contains "$message" "$aside" "message on the damaged book"
e2e_assert_eq "$(sha256sum <"$E2E_WORKDIR/$aside")" "$damaged" "the damaged book set aside as it was"
e2e_click cmdOK
e2e_wait_active /frmInizio
e2e_assert_eq "$(drills_in "$book" "WHERE posed = 2 AND finished = 0 AND grade_text = ''")" 1 \
    "the drill left after two problems, in the new book"

# A second drill of the same run: kept, and no further message.
two_problems_and_out
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after Esci, with the new book"
e2e_assert_eq "$(drills_in "$book")" 2 "drills in the new book after the second drill"
e2e_assert_eq "$(cd "$E2E_WORKDIR" && ls -- *-rovinato-*.sqlite)" "$aside" "books set aside"
