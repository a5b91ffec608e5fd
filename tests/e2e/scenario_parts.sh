#!/usr/bin/env bash
# The parts opened when first needed, as a teacher meets them. The main screen comes up without
# the record book's part (and Qt Sql, SQLite), the record screen's part (and Qt Charts) and the
# voice part (and Qt TextToSpeech) in the process; "Registro" loads the record screen's part and
# the book's, and opens the screen. Then a copy of the program standing alone, without its parts: the main screen opens
# all the same, "Registro" says in Italian what is missing and the main screen goes on, and the
# access screen tells why speech is not available.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm

# mapped PATTERN: whether a file matching PATTERN is mapped in the program's process.
mapped() { grep -q -- "$1" "/proc/$E2E_PROGRAM_PID/maps"; }

e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field mnuSchede enabled 1
for lib in operazioni-libro.so libQt6Sql libsqlite3 operazioni-registro.so libQt6Charts \
    libQt6OpenGLWidgets operazioni-voce.so libQt6TextToSpeech; do
    ! mapped "$lib" || e2e_fail "$lib is loaded before it is needed"
done
e2e_click mnuRegistro
e2e_wait_active /FrmRegistro
e2e_assert_eq "$(e2e_value FrmRegistro text)" "REGISTRO DELLA CLASSE" "record screen title"
mapped operazioni-registro.so || e2e_fail "the record screen opened without its part"
mapped libQt6Charts || e2e_fail "the record screen's part came without Qt Charts"
mapped operazioni-libro.so || e2e_fail "the record screen opened without the book's part"
mapped libsqlite3 || e2e_fail "the book's part came without SQLite"
! mapped operazioni-voce.so || e2e_fail "the voice part came with the record screen"
e2e_key alt+F4
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after Esci"

# The same program copied alone into a folder of its own.
mkdir -p "$E2E_TMP/alone"
cp "$E2E_PROGRAM" "$E2E_TMP/alone/OPERAZIONI"
E2E_PROGRAM=$E2E_TMP/alone/OPERAZIONI
E2E_WORKDIR=
e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field mnuSchede enabled 1
e2e_click mnuRegistro
e2e_wait_active /msgAvviso
e2e_assert_eq "$(e2e_value lblMessaggio text)" \
    "Il registro della classe non si può aprire."$'\n'"Manca una parte del programma (il file operazioni-registro.so). Reinstallare il programma." \
    "message without the record screen's part"
e2e_screenshot parts_record_screen_missing
e2e_key Return
e2e_wait_active /frmInizio
e2e_click mnuAccesso
e2e_wait_active /frmAccesso
e2e_wait_widget lblVoce
e2e_assert_eq "$(e2e_value lblVoce text)" \
    "Sintesi vocale non disponibile"$'\n'"(manca operazioni-voce.so)" \
    "speech notice without the voice part"
e2e_screenshot parts_voice_missing
e2e_click cmdAnnulla
e2e_wait_active /frmInizio
e2e_click 'Option3(1)'
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code after Esci, without the parts"
grep -q 'operazioni-registro.so' "$E2E_TMP/logs/program.log" ||
    e2e_fail "nothing for the technician on the standard error"
e2e_log "passed"
