#!/usr/bin/env bash
# Every message about printing, answered as each user would: through the accessibility tree
# (AT-SPI "Press", whose call must come back at once, not when the message closes), by SPACE and
# ENTER as a switch user, by the first letter, and by the mouse. A stopped queue brings the PDF
# offer: "No" saves nothing, "Sì" saves into Documenti/OPERAZIONI with no dialog and says where,
# "Scegli..." opens the save dialog. A print server that takes the connection but never answers
# (kill -STOP) brings "Stampa in corso..." with "Annulla", and after 15 s "La stampante non
# risponde." with the same offer; the window keeps answering meanwhile, the program still ends
# at once with threads stuck on that server, and nothing is printed when the server wakes up.
# Skipped (77) when the AT-SPI tools are not installed.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/lib_atspi.sh"
e2e_init "$@"
missing=$(e2e_atspi_missing)
if [ -n "$missing" ]; then
    e2e_log "not installed: $(tr '\n' ' ' <<<"$missing")"
    exit 77
fi
trap 'rc=$?; set +e; [ -n "${cupsd_pid:-}" ] && "${E2E_ROOT_CMD[@]}" kill -CONT "$cupsd_pid"; e2e_stop_atspi; (exit $rc); e2e_cleanup' EXIT

# An Italian desktop of its own: the documents folder is "Documenti", not made yet.
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config
mkdir -p "$XDG_CONFIG_HOME"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documenti"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
documents=$HOME/Documenti/OPERAZIONI

# press_now CAPTION: presses through AT-SPI; the call must be answered within 4 s (a message run
# inside the press handler keeps it waiting until the message closes, or for D-Bus's 25 s).
press_now() {
    local t0 took
    t0=$(e2e_now)
    e2e_atspi press "$1" || e2e_fail "pressing '$1' through AT-SPI"
    took=$(($(e2e_now) - t0))
    ((took < 4000)) || e2e_fail "the press of '$1' was answered after ${took} ms"
    e2e_log "AT-SPI press '$1' answered in ${took} ms"
}
# message NAME: waits for the message panel NAME to be the active window; prints its text.
message() {
    e2e_wait_active "/$1" "${2:-10}"
    e2e_value lblMessaggio text
}
back() { e2e_wait_active /FrmStampaSchede; }

e2e_start_display
e2e_start_wm
e2e_start_atspi
e2e_start_cups
e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field mnuSchede enabled 1
e2e_click mnuSchede
e2e_wait_active /FrmStampaSchede
e2e_click 'Option1(0)'
e2e_click 'Option2(0)'
e2e_wait_widget CmdStampaAlunni
e2e_click CmdSchedaAlunni
e2e_wait_widget CmdStampaDocenti

# The queue is stopped: each answer of the offer, by each way in.
/usr/sbin/cupsdisable PDF
offer_question="Vuoi salvare la pagina come file PDF?"

press_now "STAMPA SCHEDA "
text=$(message offerPdf)
e2e_assert_contains "$text" "La stampante PDF è ferma: la pagina non è stata stampata." "offer, stopped queue"
e2e_assert_contains "$text" "$offer_question" "offer, stopped queue"
e2e_screenshot offer
press_now No
back
[ ! -e "$documents" ] || e2e_fail "'No' made $documents"

# ENTER: "Sì", the first button, saves into the documents folder and says where; "o" closes.
e2e_click CmdStampaAlunni
message offerPdf >/dev/null
e2e_key Return
text=$(message msgAvviso)
saved=$(find "$documents" -name '*.pdf' 2>/dev/null)
[ "$(wc -l <<<"$saved")" = 1 ] && [ -s "$saved" ] || e2e_fail "'Sì' saved no single file in $documents: '$saved'"
e2e_assert_eq "$text" "Pagina salvata nel file $saved." "message after Sì"
e2e_screenshot saved
e2e_key o
back
pdftotext "$saved" - | grep -q . || e2e_fail "the saved file holds no text"

# Through the tree: "Sì" again gives a second file beside the first, "OK" closes the message.
press_now "STAMPA SCHEDA "
message offerPdf >/dev/null
press_now "Sì"
text=$(message msgAvviso)
e2e_assert_contains "$text" " (2).pdf." "second save beside the first"
press_now OK
back
e2e_assert_eq "$(find "$documents" -name '*.pdf' | wc -l)" 2 "files in $documents"

# SPACE moves along the buttons (it presses nothing), ENTER chooses: "Scegli..." and its dialog.
e2e_click CmdStampaAlunni
message offerPdf >/dev/null
e2e_key space space
sleep 0.3
e2e_assert_eq "$(e2e_active_window)" /offerPdf "the offer after two SPACEs"
e2e_key Return
e2e_wait_widget fileNameEdit 20
chosen=$E2E_TMP/scelto.pdf
e2e_key ctrl+a
e2e_type "$chosen"
e2e_key Return
text=$(message msgAvviso 20)
e2e_assert_eq "$text" "Pagina salvata nel file $chosen." "message after Scegli..."
e2e_key space
sleep 0.3
e2e_assert_eq "$(e2e_active_window)" /msgAvviso "the message after SPACE"
e2e_key Return
back
[ -s "$chosen" ] || e2e_fail "Scegli... wrote no file"
/usr/sbin/cupsenable PDF

# A server that takes the connection and never answers.
cupsd_pid=$(pgrep -f "cupsd -f -c $E2E_TMP/cups/cupsd.conf" | head -n 1)
[ -n "$cupsd_pid" ] || e2e_fail "no cupsd of this scenario"
"${E2E_ROOT_CMD[@]}" kill -STOP "$cupsd_pid"
e2e_log "cupsd $cupsd_pid stopped"

press_now "STAMPA SCHEDA "
e2e_assert_eq "$(message msgStampaInCorso)" "Stampa in corso..." "while the page is handed over"
e2e_screenshot printing
press_now Annulla
back
sleep 1
e2e_assert_eq "$(e2e_active_window)" /FrmStampaSchede "nothing more after Annulla"

e2e_click CmdStampaAlunni
message msgStampaInCorso >/dev/null
e2e_key Return
back

# "a" is Annulla's letter; then the time limit, waited out.
e2e_click CmdStampaAlunni
message msgStampaInCorso >/dev/null
e2e_key a
back
t0=$(e2e_now)
e2e_click CmdStampaDocenti
message msgStampaInCorso >/dev/null
# The window answers meanwhile: the panel's buttons are in the tree and in the table.
e2e_atspi buttons | grep -qx Annulla || e2e_fail "Annulla is not in the accessibility tree"
text=$(message offerPdf 30)
took=$(($(e2e_now) - t0))
((took >= 14000 && took < 25000)) || e2e_fail "no answer reported after ${took} ms, expected about 15 s"
e2e_assert_eq "$text" "La stampante non risponde."$'\n\n'"$offer_question" "offer, silent server"
e2e_screenshot no_answer
e2e_key n
back
e2e_assert_eq "$(find "$documents" -name '*.pdf' | wc -l)" 2 "files in $documents after No"

# Four threads wait on the silent server: the program still ends at once, with status 0.
e2e_click Command1
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code with the print server silent"

# The server wakes up: none of the pages given up comes out.
jobs_before=$(find "$E2E_PDF_DIR" -name '*.pdf' | wc -l)
"${E2E_ROOT_CMD[@]}" kill -CONT "$cupsd_pid"
cupsd_pid=
sleep 3
e2e_assert_eq "$(lpstat -o | wc -l)" 0 "jobs waiting after the server woke up"
e2e_assert_eq "$(find "$E2E_PDF_DIR" -name '*.pdf' | wc -l)" "$jobs_before" "pages printed after the server woke up"
