# shellcheck shell=bash
# The accessibility bus for a scenario: a private session bus and the AT-SPI bus launched on it,
# so that the program publishes its accessibility tree there and atspi_press.py reads it, as a
# screen reader or a switch-access tool on a desktop would. Source it after lib.sh and call
# e2e_start_atspi after e2e_start_display and before e2e_start_program; lib.sh's clean-up stops
# both buses with everything else, the accessibility bus's own children included.

# pyatspi comes with the system's Python (python3-pyatspi), not with one a user put first in PATH.
E2E_ATSPI_PYTHON=${E2E_ATSPI_PYTHON:-/usr/bin/python3}

# e2e_atspi_missing: prints what of the AT-SPI tools is not installed; nothing if all are.
e2e_atspi_missing() {
    command -v dbus-daemon >/dev/null || echo "dbus-daemon (dbus)"
    [ -x /usr/libexec/at-spi-bus-launcher ] || echo "at-spi-bus-launcher (at-spi2-core)"
    [ -x /usr/libexec/at-spi2-registryd ] || echo "at-spi2-registryd (at-spi2-core)"
    "$E2E_ATSPI_PYTHON" -c 'import pyatspi' 2>/dev/null || echo "pyatspi (python3-pyatspi, gir1.2-atspi-2.0)"
}

# e2e_start_atspi: a private session bus (exported as DBUS_SESSION_BUS_ADDRESS) and the AT-SPI
# bus on it; Qt programs started afterwards publish their accessibility tree there.
e2e_start_atspi() {
    [ -n "${DISPLAY:-}" ] || e2e_fail "e2e_start_atspi needs e2e_start_display first"
    local socket=$E2E_TMP/session_bus pid
    # A process group of their own: the accessibility bus and its registry daemon are children
    # of the launcher and of that bus, and go with them at the end.
    setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" \
        >"$E2E_TMP/logs/dbus.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    E2E_ATSPI_GROUPS+=("$pid")
    e2e_poll 10 eval "[ -S '$socket' ] || ! kill -0 $pid 2>/dev/null" && [ -S "$socket" ] ||
        e2e_fail "the session bus did not start; see logs/dbus.log"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$socket
    setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/logs/at-spi.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    E2E_ATSPI_GROUPS+=("$pid")
    # Up once it owns its name on the session bus and can tell the address of the AT-SPI bus.
    e2e_poll 15 eval "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | grep -q 'unix:'" ||
        e2e_fail "the AT-SPI bus did not start; see logs/at-spi.log"
    # Qt publishes its tree only when asked to, or when a screen reader says it is running.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    e2e_log "session bus and AT-SPI bus up (launcher pid $pid)"
}

# Stops the process groups of the buses, the children they started included. The scenario's
# trap runs it before lib.sh's clean-up.
e2e_stop_atspi() {
    local pgid
    for pgid in "${E2E_ATSPI_GROUPS[@]}"; do
        kill -TERM -- "-$pgid" 2>/dev/null || continue
        e2e_poll 2 eval "! kill -0 -- -$pgid 2>/dev/null" || kill -KILL -- "-$pgid" 2>/dev/null
    done
    E2E_ATSPI_GROUPS=()
}
E2E_ATSPI_GROUPS=()

# e2e_atspi ARGS...: atspi_press.py for the running program (see that file): "buttons" checks
# the active window's buttons against a fresh geometry table and prints their names, "press
# CAPTION..." presses those buttons in turn through their accessible action, "at X Y" prints the
# role and name of what the tree holds at that point of the screen.
e2e_atspi() {
    case $1 in
        buttons)
            e2e_dump
            "$E2E_ATSPI_PYTHON" "$E2E_LIB_DIR/atspi_press.py" buttons "$E2E_PROGRAM_PID" "$E2E_TMP/geometry.now"
            ;;
        press) shift; "$E2E_ATSPI_PYTHON" "$E2E_LIB_DIR/atspi_press.py" press "$E2E_PROGRAM_PID" "$@" ;;
        at) shift; "$E2E_ATSPI_PYTHON" "$E2E_LIB_DIR/atspi_press.py" at "$E2E_PROGRAM_PID" "$@" ;;
        *) e2e_fail "e2e_atspi: unknown command '$1'" ;;
    esac
}
