#!/usr/bin/env bash
# The printer the scenarios print on: a private CUPS server whose default queue writes PDFs that
# pdftotext reads back, both for a plain lp job and for a page printed the way the program
# prints (QPrinter on the default printer, through Qt's CUPS plugin).
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_cups

printf 'Prova di stampa\nPerché 3 × 4 = 12\n' >"$E2E_TMP/prova.txt"
lp -t prova "$E2E_TMP/prova.txt" >/dev/null
e2e_wait_pdf
text=$(e2e_pdf_text)
e2e_assert_contains "$text" "Prova di stampa" "lp job"
e2e_assert_contains "$text" "Perché 3 × 4 = 12" "lp job"

qt_print=${E2E_QT_PRINT:-$(dirname "$E2E_PROGRAM")/../tests/e2e/e2e_qt_print}
[ -x "$qt_print" ] || e2e_fail "e2e_qt_print not built: $qt_print"
out=$(QT_QPA_PLATFORM=offscreen "$qt_print" "Attestato di prova" "Mario Rossi ha eseguito 20 operazioni" 2>&1) ||
    e2e_fail "e2e_qt_print: $out"
e2e_assert_contains "$out" "default printer: PDF" "the printer Qt chooses"
e2e_wait_pdf
text=$(e2e_pdf_text)
e2e_assert_contains "$text" "Mario Rossi ha eseguito 20 operazioni" "page printed through Qt"
[ "$(pdfinfo "$E2E_PDF" | sed -n 's/^Pages: *//p')" = 1 ] || e2e_fail "the Qt page is not one page"
