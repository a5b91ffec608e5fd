#!/usr/bin/env bash
# The harness against a window whose behaviour is known: clicks computed from the geometry table
# land on their widgets (buttons and a menu entry), typed text arrives whole, accented letters
# included, focus and covered controls are reported as they are, and the program's own quit ends it.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_PROGRAM=$(realpath "${E2E_HARNESS_APP:-$(dirname "$E2E_PROGRAM")/../tests/e2e/e2e_harness_app}")
[ -x "$E2E_PROGRAM" ] || e2e_fail "e2e_harness_app not built: $E2E_PROGRAM"
e2e_start_display
e2e_keyboard_layout it
e2e_start_wm
e2e_start_program
e2e_wait_window Prova
e2e_assert_maximized "$E2E_WID"
e2e_assert_eq "$(e2e_active_window)" /frmProva "active window"

e2e_click cmdAvanti
e2e_wait_field LblStato text "premuto 1"
e2e_click cmdAvanti
e2e_wait_field LblStato text "premuto 2"

e2e_click TxtNome
e2e_wait_field TxtNome focus 1
e2e_type "Perché 12 x 3"
e2e_wait_field TxtNome text "Perché 12 x 3"
e2e_key Tab
e2e_wait_field cmdEsci focus 1
e2e_assert_eq "$(e2e_field TxtNome focus)" 0 "focus left the name box"

e2e_click mnuStampaSchede
e2e_wait_field LblStato text menu
e2e_assert_eq "$(e2e_field /frmProva/QMenuBar/mnuStampaSchede class)" QAction "menu entry found by path"

e2e_assert_eq "$(e2e_field cmdDietro hit)" 0 "covered button"
if (e2e_click cmdDietro) 2>/dev/null; then e2e_fail "e2e_click pressed a covered button"; fi
e2e_screenshot harness

e2e_click cmdEsci
e2e_wait_exit 10
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code"
