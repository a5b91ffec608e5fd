#!/usr/bin/env bash
# On a desktop with a window manager the program opens one window, titled after its own file,
# maximized over the whole screen; the geometry table places it where the X server has it; the
# window manager's close (alt+F4) ends the program cleanly.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_display
e2e_start_wm
e2e_start_program
e2e_wait_window OPERAZIONI
e2e_assert_maximized "$E2E_WID"
# As a person would, close only once the opening curtain is gone: twice in full runs on a loaded
# machine an alt+F4 sent while the curtain was still opening at 1920x1080 never reached the
# program (it stayed idle with its window up); alone, it always closed.
e2e_wait_field mnuSchede enabled 1

# The table's window row and the X server agree on where the inside of the window is, so a
# click computed from the table lands on the widget.
window=$(e2e_active_window)
[ "$window" != / ] || e2e_fail "the program reports no active window"
e2e_assert_eq "$(e2e_field "$window" text)" OPERAZIONI "window title in the table"
e2e_assert_eq "$(e2e_field "$window" x) $(e2e_field "$window" y) $(e2e_field "$window" w) $(e2e_field "$window" h)" \
    "$(e2e_window_geometry "$E2E_WID")" "window rectangle in the table"
e2e_screenshot window

# openbox closes the window that has the focus: make sure it is this one, and that Qt knows.
timeout 10 xdotool windowactivate --sync "$E2E_WID" || e2e_fail "openbox did not activate the window"
e2e_wait_field "$window" focus 1
closed_at=$(e2e_now)
e2e_key alt+F4
# Once in a full run at 1920x1080 the keys never reached the program, idle with its window up and
# the focus reported: as a person would, press them again (the program must still end cleanly).
if ! e2e_poll 15 eval "! kill -0 $E2E_PROGRAM_PID 2>/dev/null"; then
    e2e_log "still running 15 s after alt+F4: pressed again"
    e2e_screenshot alt_f4_ignored
    timeout 10 xdotool windowactivate --sync "$E2E_WID" || e2e_fail "openbox did not activate the window"
    e2e_key alt+F4
fi
# Generous: on a loaded machine the main screen's opening animation can hold the program up.
e2e_wait_exit 30
e2e_log "ended $(($(e2e_now) - closed_at)) ms after alt+F4"
e2e_assert_eq "$E2E_EXIT_CODE" 0 "exit code"
