# shellcheck shell=bash
# The end-to-end harness: a private X server with a window manager, a private CUPS server with a
# PDF queue, and the program started from a fresh folder and driven with xdotool as a person
# would. A scenario sources this file, calls e2e_init "$@" and then what it needs; everything it
# started is stopped when it exits. docs/testing.md describes the functions and the geometry
# table the program writes for them.
#
# Rules of use: call the functions that set variables (e2e_init, e2e_start_*, e2e_wait_window,
# e2e_wait_pdf, e2e_wait_exit) directly, never inside $(...); a failed check ends the scenario.

set -euo pipefail

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Columns of the geometry table (see tests/e2e/e2e_probe.h).
declare -A E2E_COLUMN=([name]=1 [class]=2 [path]=3 [x]=4 [y]=5 [w]=6 [h]=7 [enabled]=8
                       [focus]=9 [checked]=10 [hit]=11 [text]=12)

e2e_log() { printf '[e2e %s %s] %s\n' "${E2E_NAME:-?}" "$(date +%T.%3N)" "$*" >&2; }

e2e_fail() {
    e2e_log "FAIL: $*"
    exit 1
}

# Milliseconds since the epoch.
e2e_now() { date +%s%3N; }

# e2e_poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; 1 on timeout.
e2e_poll() {
    local deadline=$(($(e2e_now) + ${1%.*} * 1000)); shift
    until "$@"; do
        [ "$(e2e_now)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

e2e_assert_eq() { # ACTUAL EXPECTED WHAT
    [ "$1" = "$2" ] || e2e_fail "${3:-value}: got '$1', expected '$2'"
}

e2e_assert_contains() { # HAYSTACK NEEDLE WHAT
    case $1 in
        *"$2"*) ;;
        *) e2e_fail "${3:-text} does not contain '$2'; it is:"$'\n'"$1" ;;
    esac
}

# e2e_init PROGRAM: the program to drive (CTest passes the built one). Sets E2E_NAME (the
# scenario's file name without scenario_ and .sh, or $E2E_NAME if given), E2E_ART (its artefacts
# folder, emptied), E2E_TMP (a private scratch folder) and a private HOME, and arms the clean-up.
e2e_init() {
    [ $# -ge 1 ] || e2e_fail "usage: $0 PROGRAM"
    E2E_PROGRAM=$(realpath "$1")
    [ -x "$E2E_PROGRAM" ] || e2e_fail "program not found: $1"
    if [ -z "${E2E_NAME:-}" ]; then
        E2E_NAME=$(basename "$0" .sh)
        E2E_NAME=${E2E_NAME#scenario_}
    fi
    E2E_ART=${E2E_ARTIFACTS:-$E2E_LIB_DIR/../../artifacts/e2e}/$E2E_NAME
    rm -rf "$E2E_ART"
    mkdir -p "$E2E_ART"
    E2E_ART=$(realpath "$E2E_ART")

    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/operazioni-e2e.XXXXXX")
    # The CUPS filters run as another user and must reach the spool inside.
    chmod 755 "$E2E_TMP"
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/logs" "$E2E_TMP/xdg" "$E2E_TMP/bin"
    chmod 700 "$E2E_TMP/xdg"
    E2E_PIDS=()
    E2E_ROOT_PIDS=()
    E2E_ROOT_CMD=()
    E2E_PROGRAM_PID=
    E2E_LAST_JOB=0
    E2E_STARTED=$(e2e_now)

    # Nothing of the person's own session: no display, bus, printer choice or settings.
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER PRINTER LPDEST \
          CUPS_SERVER XAUTHORITY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
          QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING LC_ALL LANGUAGE
    export HOME=$E2E_TMP/home XDG_RUNTIME_DIR=$E2E_TMP/xdg
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
    export LANG=${E2E_LANG:-C.UTF-8}

    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    e2e_log "program $E2E_PROGRAM, artefacts in $E2E_ART"
}

# Stops what was started, newest first, keeps the logs among the artefacts and removes the
# scratch folder. Runs on every exit.
e2e_cleanup() {
    local rc=$? i pid
    set +e
    trap - EXIT INT TERM HUP
    [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] && e2e_failure_evidence
    if [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        e2e_stop_pid "$E2E_PROGRAM_PID"
    fi
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        e2e_stop_pid "${E2E_PIDS[i]}"
    done
    for pid in "${E2E_ROOT_PIDS[@]}"; do
        "${E2E_ROOT_CMD[@]}" kill -TERM "$pid" 2>/dev/null
        for _ in $(seq 40); do "${E2E_ROOT_CMD[@]}" kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        "${E2E_ROOT_CMD[@]}" kill -KILL "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    if [ -d "$E2E_TMP/logs" ]; then
        mkdir -p "$E2E_ART/logs"
        cp -r "$E2E_TMP/logs/." "$E2E_ART/logs/" 2>/dev/null
        [ -d "$E2E_TMP/cups/log" ] && "${E2E_ROOT_CMD[@]}" cat "$E2E_TMP/cups/log/error_log" \
            >"$E2E_ART/logs/cupsd_error_log" 2>/dev/null
    fi
    if [ ${#E2E_ROOT_CMD[@]} -gt 0 ] && [ -d "$E2E_TMP/cups" ]; then
        "${E2E_ROOT_CMD[@]}" rm -rf "$E2E_TMP/cups" "$E2E_TMP/pdf"
    fi
    rm -rf "$E2E_TMP"
    [ -n "${E2E_HOME_PDF:-}" ] && rmdir "$E2E_HOME_PDF" 2>/dev/null
    if [ "$rc" -eq 0 ]; then
        e2e_log "PASS in $(($(e2e_now) - E2E_STARTED)) ms"
    elif [ "$rc" -eq 77 ]; then
        e2e_log "SKIPPED"
    else
        e2e_log "FAILED (exit $rc); logs and screenshots in $E2E_ART"
    fi
    exit "$rc"
}

# On a failure, before anything is stopped: the screen, the program's last geometry table (a
# fresh one if it still answers), the windows the X server has and the program's process state,
# as failure.png, failure-geometry.tsv and failure-state.txt among the artefacts.
e2e_failure_evidence() {
    local seq
    [ -n "${DISPLAY:-}" ] && timeout 10 import -window root "$E2E_ART/failure.png" 2>/dev/null
    if [ -n "${E2E_GEOMETRY:-}" ] && [ -f "$E2E_GEOMETRY" ]; then
        if [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
            seq=$(sed -n 's/^#seq\t//p' "$E2E_GEOMETRY")
            kill -USR1 "$E2E_PROGRAM_PID" 2>/dev/null &&
                e2e_poll 3 eval "[ \"\$(sed -n 's/^#seq\t//p' '$E2E_GEOMETRY')\" != '$seq' ]"
        fi
        cp "$E2E_GEOMETRY" "$E2E_ART/failure-geometry.tsv"
    fi
    {
        if [ -n "$E2E_PROGRAM_PID" ]; then
            echo "# the program"
            ps -o pid,stat,wchan:24,etime,time,args -p "$E2E_PROGRAM_PID" 2>&1
        fi
        if [ -n "${DISPLAY:-}" ]; then
            echo "# active window"
            timeout 5 xprop -root _NET_ACTIVE_WINDOW 2>&1
            echo "# windows"
            timeout 5 xwininfo -root -tree 2>&1
        fi
    } >"$E2E_ART/failure-state.txt"
}

# e2e_stop_pid PID: TERM, then KILL after two seconds.
e2e_stop_pid() {
    kill -TERM "$1" 2>/dev/null || return 0
    e2e_poll 2 eval "! kill -0 $1 2>/dev/null" || kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null || true
}

# ---------------------------------------------------------------------------------------------
# X server and window manager

# e2e_start_display [WIDTHxHEIGHT]: Xvfb on a free display (never one a server answers on,
# whatever its socket), 1280x800 unless told or $E2E_SCREEN says otherwise. Exports DISPLAY; sets
# E2E_SCREEN_W and E2E_SCREEN_H.
e2e_start_display() {
    local size=${1:-${E2E_SCREEN:-1280x800}} n tries pid
    [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || e2e_fail "bad screen size '$size'"
    E2E_SCREEN_W=${BASH_REMATCH[1]}
    E2E_SCREEN_H=${BASH_REMATCH[2]}
    for ((tries = 0; tries < 40; tries++)); do
        n=$((100 + RANDOM % 800))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        # An abstract socket belongs to the network namespace, which a chroot or container may
        # share with the machine: its server would answer for this display too.
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$E2E_TMP/logs/xvfb.log" 2>&1 &
        pid=$!
        if e2e_poll 10 eval "! kill -0 $pid 2>/dev/null || DISPLAY=:$n xdpyinfo >/dev/null 2>&1" &&
            kill -0 "$pid" 2>/dev/null &&
            [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
            E2E_PIDS+=("$pid")
            export DISPLAY=:$n
            e2e_log "Xvfb $DISPLAY ${size} (pid $pid)"
            return 0
        fi
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
    done
    e2e_fail "no free display for Xvfb; see $E2E_TMP/logs/xvfb.log"
}

# e2e_keyboard_layout LAYOUT: the X keyboard layout ("it"), before the program starts. Letters
# of that layout (ò, è, à) are then keys of their own: xdotool types a character the layout lacks
# by binding it to a spare key for a moment, and a program that has not yet taken in the new
# binding loses it now and then.
e2e_keyboard_layout() {
    [ -n "${DISPLAY:-}" ] || e2e_fail "e2e_keyboard_layout needs e2e_start_display first"
    setxkbmap -layout "$1" || e2e_fail "setxkbmap -layout $1 failed"
}

# e2e_start_wm: openbox with its stock settings, as on a plain desktop; returns once it manages
# the screen.
e2e_start_wm() {
    [ -n "${DISPLAY:-}" ] || e2e_fail "e2e_start_wm needs e2e_start_display first"
    openbox --sm-disable >"$E2E_TMP/logs/openbox.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_poll 10 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
        e2e_fail "openbox did not start; see logs/openbox.log"
    e2e_log "openbox (pid ${E2E_PIDS[-1]})"
}

# ---------------------------------------------------------------------------------------------
# The program

# e2e_new_workdir: a fresh empty folder, E2E_WORKDIR, to start the program in. Call it before
# e2e_start_program to put files there first (e.g. an objectives file).
e2e_new_workdir() {
    E2E_WORKDIR=$(mktemp -d "$E2E_TMP/work.XXXXXX")
}

# e2e_launch NAME [VAR=VALUE...]: starts E2E_PROGRAM in E2E_WORKDIR (a fresh one unless already
# made) on the private display with the given environment; under NAME, through a link, if NAME
# is not empty. Sets E2E_PROGRAM_PID and E2E_LAUNCHED (the file started).
e2e_launch() {
    local exe=$E2E_PROGRAM
    [ -n "${DISPLAY:-}" ] || e2e_fail "starting the program needs e2e_start_display first"
    [ -n "${E2E_WORKDIR:-}" ] || e2e_new_workdir
    if [ -n "$1" ]; then
        exe=$E2E_TMP/bin/$1
        ln -sf "$E2E_PROGRAM" "$exe"
    fi
    (cd "$E2E_WORKDIR" && exec env QT_QPA_PLATFORM=xcb "${@:2}" "$exe") \
        >>"$E2E_TMP/logs/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_LAUNCHED=$exe
}

# e2e_start_program [NAME]: starts the program in E2E_WORKDIR (a fresh one unless already made)
# on the private display, with the geometry table switched on; under NAME, through a link, if
# given (the program names its objectives file after itself). Sets E2E_PROGRAM_PID and
# E2E_GEOMETRY; returns once the program handles SIGUSR1. Its output goes to logs/program.log.
# The program must be the test build (tests/e2e/probed_main.cpp): the shipped one has no table.
e2e_start_program() {
    E2E_GEOMETRY=$E2E_TMP/geometry.tsv
    rm -f "$E2E_GEOMETRY"
    e2e_launch "${1:-}" OPERAZIONI_E2E_GEOMETRY="$E2E_GEOMETRY"
    e2e_poll 20 eval "[ -s '$E2E_GEOMETRY' ] || ! kill -0 $E2E_PROGRAM_PID 2>/dev/null" || true
    [ -s "$E2E_GEOMETRY" ] ||
        e2e_fail "the program did not start (or has no geometry probe):"$'\n'"$(cat "$E2E_TMP/logs/program.log")"
    e2e_log "started $(basename "$E2E_LAUNCHED") in $E2E_WORKDIR (pid $E2E_PROGRAM_PID)"
}

# e2e_start_shipped_program [NAME]: like e2e_start_program, for a program without the geometry
# table (the installed one): returns at once, having checked only that it is running; wait for
# its window with e2e_wait_window. The table's functions cannot be used with it.
e2e_start_shipped_program() {
    E2E_GEOMETRY=
    e2e_launch "${1:-}"
    sleep 0.2
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null ||
        e2e_fail "the program ended at once:"$'\n'"$(cat "$E2E_TMP/logs/program.log")"
    e2e_log "started $(basename "$E2E_LAUNCHED") in $E2E_WORKDIR (pid $E2E_PROGRAM_PID)"
}

# e2e_wait_window TITLE [SECONDS]: waits until a window of the program whose title matches the
# regular expression ^TITLE$ is mapped; sets E2E_WID.
e2e_wait_window() {
    local title=$1 seconds=${2:-20}
    E2E_WID=$(timeout "$seconds" xdotool search --sync --onlyvisible --all --pid "$E2E_PROGRAM_PID" \
        --name "^${title}\$" 2>/dev/null | head -n 1) || true
    [ -n "$E2E_WID" ] || e2e_fail "no window titled '$title' within ${seconds}s"
}

# e2e_window_geometry WID: prints "X Y WIDTH HEIGHT" of the window's inside, on the screen.
# (xwininfo, not xdotool getwindowgeometry: that one counts the title bar twice under openbox.)
e2e_window_geometry() {
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x + 0, y + 0, w + 0, h + 0 }'
}

# e2e_assert_maximized WID: the window manager has the window maximized, and its frame (the
# window with title bar and borders) covers the whole screen.
e2e_assert_maximized() {
    local state extents x y w h l r t b
    state=$(xprop -id "$1" _NET_WM_STATE)
    e2e_assert_contains "$state" _NET_WM_STATE_MAXIMIZED_VERT "window state"
    e2e_assert_contains "$state" _NET_WM_STATE_MAXIMIZED_HORZ "window state"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
    [ -n "$extents" ] || extents="0 0 0 0"
    read -r l r t b <<<"$extents"
    read -r x y w h <<<"$(e2e_window_geometry "$1")"
    e2e_assert_eq "$((x - l)),$((y - t)),$((w + l + r))x$((h + t + b))" \
        "0,0,${E2E_SCREEN_W}x${E2E_SCREEN_H}" "window frame (inside $x,$y ${w}x$h, frame $l $r $t $b)"
}

# e2e_wait_exit [SECONDS]: waits for the program to end; sets E2E_EXIT_CODE.
e2e_wait_exit() {
    local seconds=${1:-10}
    e2e_poll "$seconds" eval "! kill -0 $E2E_PROGRAM_PID 2>/dev/null" ||
        e2e_fail "the program is still running after ${seconds}s"
    E2E_EXIT_CODE=0
    wait "$E2E_PROGRAM_PID" || E2E_EXIT_CODE=$?
    E2E_PROGRAM_PID=
}

# ---------------------------------------------------------------------------------------------
# The geometry table: where each control is, what it says, whether it can be pressed

# e2e_dump: has the program write a fresh table and copies it to $E2E_TMP/geometry.now, which
# the queries below read. Returns once the program has answered.
e2e_dump() {
    local before
    before=$(sed -n 's/^#seq\t//p' "$E2E_GEOMETRY")
    kill -USR1 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the program is not running"
    e2e_poll 10 eval "[ \"\$(sed -n 's/^#seq\t//p' '$E2E_GEOMETRY')\" != '$before' ]" ||
        e2e_fail "the program wrote no geometry table within 10s (busy or hung?)"
    cp "$E2E_GEOMETRY" "$E2E_TMP/geometry.now"
}

# e2e_row NAME: prints the row of the widget or menu entry named NAME (its objectName) in the
# last table, or with that path if NAME starts with "/"; the active window's come first.
# Returns 1 if there is none.
e2e_row() {
    awk -F'\t' -v n="$1" '!/^#/ && ((n ~ /^\// && $3 == n) || $1 == n) { print; found = 1; exit }
                          END { exit !found }' "$E2E_TMP/geometry.now"
}

# e2e_field NAME FIELD: a fresh table's value of FIELD (name class path x y w h enabled focus
# checked hit text, or cx cy for the centre) for NAME; the text comes back unescaped.
e2e_field() {
    local row value
    e2e_dump
    row=$(e2e_row "$1") || { echo "e2e_field: no widget '$1'" >&2; return 1; }
    case $2 in
        cx) awk -F'\t' '{ print $4 + int($6 / 2) }' <<<"$row" ;;
        cy) awk -F'\t' '{ print $5 + int($7 / 2) }' <<<"$row" ;;
        *)
            [ -n "${E2E_COLUMN[$2]:-}" ] || { echo "e2e_field: no field '$2'" >&2; return 1; }
            value=$(cut -f "${E2E_COLUMN[$2]}" <<<"$row")
            printf '%b\n' "$value"
            ;;
    esac
}

# e2e_active_window: the path of the program's active window ("/frmInizio"), from a fresh table.
e2e_active_window() {
    e2e_dump
    printf '/%s\n' "$(sed -n 's/^#active\t//p' "$E2E_TMP/geometry.now")"
}

# e2e_quick_look: a fresh table in a few milliseconds (e2e_dump waits in 50 ms steps and copies
# it: a tenth of a second or more), for timing a press to a moving scan. Starts no process. Sets E2E_FOCUSED to the
# names of the controls that hold the focus and E2E_SHOWN to every visible control's name, one a
# line, each line ended by a line break.
e2e_quick_look() {
    local line before deadline=$((SECONDS + 10))
    { read -r line; read -r line; } <"$E2E_GEOMETRY"
    before=$line
    kill -USR1 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the program is not running"
    [ -n "${E2E_NAP_FD:-}" ] || exec {E2E_NAP_FD}<> <(:)
    while { read -r line; read -r line; } <"$E2E_GEOMETRY" && [ "$line" = "$before" ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the program wrote no geometry table within 10s"
        read -r -t 0.003 -u "$E2E_NAP_FD" || true   # a 3 ms nap with no process
    done
    # Read by the shell itself: on a busy machine each awk or sed started costs tens of ms.
    local rows row name k
    mapfile -t rows <"$E2E_GEOMETRY"
    E2E_FOCUSED= E2E_SHOWN=
    for row in "${rows[@]}"; do
        [[ $row == '#'* ]] && continue
        name=${row%%$'\t'*}
        for ((k = 1; k < ${E2E_COLUMN[focus]}; k++)); do row=${row#*$'\t'}; done
        E2E_SHOWN+=$name$'\n'
        [ "${row%%$'\t'*}" = 1 ] && E2E_FOCUSED+=$name$'\n'
    done
    return 0
}

# e2e_wait_field NAME FIELD VALUE [SECONDS]: waits until FIELD of NAME is VALUE (the widget
# counts as absent while it is hidden).
e2e_wait_field() {
    local name=$1 field=$2 want=$3 seconds=${4:-10} got=
    e2e_poll "$seconds" eval "got=\$(e2e_field '$name' '$field' 2>/dev/null) && [ \"\$got\" = \"\$want\" ]" ||
        e2e_fail "$name.$field is '$got' after ${seconds}s, expected '$want'"
}

# e2e_wait_widget NAME [SECONDS]: waits until NAME is visible.
e2e_wait_widget() {
    local seconds=${2:-10}
    e2e_poll "$seconds" eval "e2e_dump && e2e_row '$1' >/dev/null" ||
        e2e_fail "no visible widget '$1' after ${seconds}s"
}

# ---------------------------------------------------------------------------------------------
# Mouse, keys, screenshots

# e2e_click NAME: a left click at the centre of the widget or menu entry, as a person would;
# fails if it is absent or covered there by something else.
e2e_click() {
    local row x y
    e2e_dump
    row=$(e2e_row "$1") || e2e_fail "e2e_click: no visible widget '$1'"
    [ "$(cut -f 11 <<<"$row")" = 1 ] || e2e_fail "e2e_click: '$1' is covered at its centre"
    x=$(awk -F'\t' '{ print $4 + int($6 / 2) }' <<<"$row")
    y=$(awk -F'\t' '{ print $5 + int($7 / 2) }' <<<"$row")
    e2e_click_at "$x" "$y"
}

# e2e_click_at X Y: a left click at a screen position. (No --sync: it waits for the pointer to
# move, which never comes when it is already there. The X server keeps the order anyway.)
e2e_click_at() {
    xdotool mousemove "$1" "$2" click 1
}

# e2e_key KEY...: key presses (xdotool names: Return, space, Tab, alt+F4, a, 1, ...) to the
# window that has the focus.
e2e_key() {
    xdotool key --delay "${E2E_KEY_DELAY:-60}" "$@"
}

# e2e_type TEXT: types TEXT into the window that has the focus.
e2e_type() {
    xdotool type --delay "${E2E_KEY_DELAY:-60}" -- "$1"
}

# e2e_screenshot NAME: the whole screen into the artefacts as NAME.png.
e2e_screenshot() {
    import -window root "$E2E_ART/$1.png"
    e2e_log "screenshot $1.png"
}

# ---------------------------------------------------------------------------------------------
# Printing: a private CUPS server with a cups-pdf queue "PDF", the default printer

# e2e_start_cups: starts cupsd with its own configuration, spool and port, reached through
# CUPS_SERVER (exported); the machine's own CUPS and printers are never addressed. cups-pdf must
# run as root: run as root, or with sudo that needs no password; otherwise the scenario is
# skipped (exit 77). PDFs land in E2E_PDF_DIR.
e2e_start_cups() {
    local d=$E2E_TMP/cups port x
    if [ "$(id -u)" -ne 0 ]; then
        sudo -n true 2>/dev/null || { e2e_log "printing needs root or sudo without a password"; exit 77; }
        E2E_ROOT_CMD=(sudo -n)
    fi
    mkdir -p "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/bin/backend" "$d/cups-pdf/spool" \
             "$d/cups-pdf/log" "$E2E_TMP/pdf"
    E2E_PDF_DIR=$E2E_TMP/pdf
    for ((x = 0; x < 50; x++)); do
        port=$((20000 + RANDOM % 20000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
    done

    cat >"$d/cupsd.conf" <<EOF
LogLevel info
Listen localhost:$port
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow from 127.0.0.1
  Allow from ::1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$d/cups-files.conf" <<EOF
ServerRoot $d
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
Printcap $d/printcap
ServerBin $d/bin
DataDir /usr/share/cups
SystemGroup root
EOF
    # The backends are the machine's, except cups-pdf: it reads /etc/cups/cups-pdf.conf and
    # writes into the job owner's home. Where a private mount namespace can be had, it runs with
    # this harness's own cups-pdf.conf laid over that path, so its output, spool and log stay
    # here; elsewhere it runs as installed and e2e_wait_pdf fetches the file from ~/PDF.
    for x in /usr/lib/cups/*; do [ "${x##*/}" = backend ] || ln -s "$x" "$d/bin/"; done
    for x in /usr/lib/cups/backend/*; do [ "${x##*/}" = cups-pdf ] || ln -s "$x" "$d/bin/backend/"; done
    cat >"$d/cups-pdf.conf" <<EOF
Out $E2E_PDF_DIR
AnonDirName $E2E_PDF_DIR
Spool $d/cups-pdf/spool
Log $d/cups-pdf/log
Label 2
Grp root
EOF
    if "${E2E_ROOT_CMD[@]}" unshare --mount --propagation private true 2>/dev/null; then
        E2E_CUPS_PDF_PRIVATE=1
        cat >"$d/bin/backend/cups-pdf" <<EOF
#!/bin/bash
exec unshare --mount --propagation private bash -c 'mount --bind "\$0" /etc/cups/cups-pdf.conf && exec -a "\$1" /usr/lib/cups/backend/cups-pdf "\${@:2}"' "$d/cups-pdf.conf" "\$0" "\$@"
EOF
        chmod 700 "$d/bin/backend/cups-pdf"
    else
        E2E_CUPS_PDF_PRIVATE=0
        # ~/PDF is left as found: removed at the end if this run made it.
        E2E_HOME_PDF=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
        [ -d "$E2E_HOME_PDF" ] && E2E_HOME_PDF=
        ln -s /usr/lib/cups/backend/cups-pdf "$d/bin/backend/cups-pdf"
        e2e_log "no private mount namespace: cups-pdf writes into the job owner's ~/PDF"
    fi
    touch "$E2E_TMP/cups-started"
    if [ ${#E2E_ROOT_CMD[@]} -gt 0 ]; then
        # cupsd runs what it finds in ServerBin as root only if root owns it.
        sudo -n chown -R root:root "$d/bin" "$d/cupsd.conf" "$d/cups-files.conf" "$d/cups-pdf.conf"
        chmod 1777 "$E2E_PDF_DIR"
    fi

    "${E2E_ROOT_CMD[@]}" /usr/sbin/cupsd -f -c "$d/cupsd.conf" -s "$d/cups-files.conf" \
        >"$E2E_TMP/logs/cupsd.log" 2>&1 &
    if [ ${#E2E_ROOT_CMD[@]} -gt 0 ]; then E2E_ROOT_PIDS+=("$!"); else E2E_PIDS+=("$!"); fi
    export CUPS_SERVER=localhost:$port
    e2e_poll 15 eval "lpstat -r 2>/dev/null | grep -q 'is running' &&
        ${E2E_ROOT_CMD[*]} grep -q 'Listening to 127.0.0.1:$port' '$d/log/error_log'" ||
        e2e_fail "cupsd did not start on port $port: $(cat "$E2E_TMP/logs/cupsd.log")"
    # pdftocairo keeps the fonts real, so pdftotext reads cups-pdf's output back; through the
    # default Ghostscript renderer the text comes out as unreadable Type 3 glyphs.
    # (lpadmin lives in /usr/sbin, which a normal user's PATH often lacks.)
    /usr/sbin/lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
        -o Resolution=1200dpi -o pdftops-renderer-default=pdftocairo 2>"$E2E_TMP/logs/lpadmin.log" ||
        e2e_fail "lpadmin: $(cat "$E2E_TMP/logs/lpadmin.log")"
    /usr/sbin/lpadmin -d PDF
    e2e_assert_eq "$(lpstat -d)" "system default destination: PDF" "default printer"
    e2e_log "cupsd on $CUPS_SERVER, queue PDF, PDFs into $E2E_PDF_DIR"
}

# e2e_find_pdf ID: the output file of job ID, if cups-pdf has written it.
e2e_find_pdf() {
    local dir=$E2E_PDF_DIR f
    if [ "$E2E_CUPS_PDF_PRIVATE" = 0 ]; then
        dir=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
    fi
    for f in "$dir"/*-job_"$1".pdf; do
        [ -f "$f" ] && [ "$f" -nt "$E2E_TMP/cups-started" ] && { echo "$f"; return 0; }
    done
    return 1
}

# e2e_wait_pdf [SECONDS]: waits for the next print job (the first after the last one waited for)
# to be completed and its PDF written; copies the PDF into the artefacts as job_N.pdf, together
# with the document as submitted (job_N.submitted), and sets E2E_PDF to the copy.
e2e_wait_pdf() {
    local seconds=${1:-30} id=$((E2E_LAST_JOB + 1)) file=
    e2e_poll "$seconds" eval "lpstat -W completed -o PDF 2>/dev/null | grep -q '^PDF-$id ' &&
        file=\$(e2e_find_pdf $id)" ||
        e2e_fail "no PDF for print job $id within ${seconds}s; jobs:"$'\n'"$(lpstat -W all -o -l 2>&1)"$'\n'"$("${E2E_ROOT_CMD[@]}" tail -n 30 "$E2E_TMP/cups/log/error_log")"
    E2E_PDF=$E2E_ART/job_$id.pdf
    if [ "$E2E_CUPS_PDF_PRIVATE" = 1 ]; then cp "$file" "$E2E_PDF"; else mv "$file" "$E2E_PDF"; fi
    "${E2E_ROOT_CMD[@]}" cat "$E2E_TMP/cups/spool/d$(printf %05d "$id")-001" \
        >"$E2E_ART/job_$id.submitted" 2>/dev/null || true
    E2E_LAST_JOB=$id
    e2e_log "print job $id: $(basename "$E2E_PDF")"
}

# e2e_pdf_text [FILE]: the text of a PDF (E2E_PDF by default), laid out as on the page.
e2e_pdf_text() {
    pdftotext -layout "${1:-$E2E_PDF}" -
}

# e2e_squeeze TEXT: TEXT with every run of blanks and tabs made one blank, so screen lines and
# printed lines compare whatever the spacing of their columns.
e2e_squeeze() { tr -s ' \t' ' ' <<<"$1"; }

# e2e_report_lines N: the first N lines of the report screen, from the last table, into
# E2E_REPORT_LINES[1..N]; each must be a finished problem, ending in its time "(s. N)".
e2e_report_lines() {
    local k list=()
    for ((k = 1; k <= $1; k++)); do list+=("LblOp($k)"); done
    E2E_REPORT_LINES=()
    mapfile -t -O 1 E2E_REPORT_LINES < <(e2e_texts "${list[@]}")
    for ((k = 1; k <= $1; k++)); do
        [[ ${E2E_REPORT_LINES[k]} =~ \(s\.\ *[0-9]+\)$ ]] ||
            e2e_fail "report line $k is not finished: '${E2E_REPORT_LINES[k]}'"
    done
}

# e2e_assert_report_printed FLAT: the printed report FLAT (squeezed) holds every line read by
# e2e_report_lines, and the first drill's total time.
e2e_assert_report_printed() {
    local k
    for ((k = 1; k < ${#E2E_REPORT_LINES[@]} + 1; k++)); do
        e2e_assert_contains "$1" "$(e2e_squeeze "${E2E_REPORT_LINES[k]}")" "printed report, line $k"
    done
    e2e_assert_contains "$1" "Eser. n.1: Tempo tot." "printed report"
}

# ---------------------------------------------------------------------------------------------
# Reading the last table again, scanning with SPACE, and the problem on the exercise screen

# e2e_value NAME FIELD: like e2e_field, but from the last table (no new one is asked for), so
# that several values read together come from one moment.
e2e_value() {
    local row
    row=$(e2e_row "$1") || { echo "e2e_value: no widget '$1'" >&2; return 1; }
    case $2 in
        cx) awk -F'\t' '{ print $4 + int($6 / 2) }' <<<"$row" ;;
        cy) awk -F'\t' '{ print $5 + int($7 / 2) }' <<<"$row" ;;
        *)
            [ -n "${E2E_COLUMN[$2]:-}" ] || { echo "e2e_value: no field '$2'" >&2; return 1; }
            printf '%b\n' "$(cut -f "${E2E_COLUMN[$2]}" <<<"$row")"
            ;;
    esac
}

# e2e_texts NAME...: the texts of the named widgets in the last table, one a line and in the
# order asked (an empty line for one that is not on show); as the table writes them, so a text
# holding a line break stays escaped ("\n").
e2e_texts() {
    awk -F'\t' -v names="$*" '
        BEGIN { n = split(names, name, " ") }
        !/^#/ && !($1 in text) { text[$1] = $12 }
        END { for (i = 1; i <= n; i++) print text[name[i]] }' "$E2E_TMP/geometry.now"
}

# e2e_wait_active PATH [SECONDS]: waits until the program's active window is PATH ("/FrmOperativo").
e2e_wait_active() {
    local seconds=${2:-10} got=
    e2e_poll "$seconds" eval "got=\$(e2e_active_window) && [ \"\$got\" = '$1' ]" ||
        e2e_fail "the active window is '$got' after ${seconds}s, expected '$1'"
}

# e2e_scan_steps TARGET STOP...: from the last table, how many SPACE presses take the focus to
# TARGET, the STOPs being the buttons of the active window in the order SPACE visits them. The
# stops SPACE skips (hidden or disabled) are not counted. Prints the count and "sure", or, when
# the focus is on none of the stops, the count if the first SPACE lands on the first available
# stop and "guess". Prints -1 if TARGET cannot take the focus.
e2e_scan_steps() {
    awk -F'\t' -v target="$1" -v stops="${*:2}" '
        /^#active\t/ { prefix = "/" $2 "/" }
        !/^#/ && index($3, prefix) == 1 && !($1 in row) { row[$1] = 1; enabled[$1] = $8; focus[$1] = $9 }
        END {
            n = split(stops, stop, " ")
            at = 0; want = 0; count = 0
            for (i = 1; i <= n; i++) {
                if (!(stop[i] in row) || enabled[stop[i]] != 1) continue
                available[++count] = stop[i]
                if (focus[stop[i]] == 1) at = count
                if (stop[i] == target) want = count
            }
            if (!want) print -1
            else if (!at) print want, "guess"
            else print (want - at + count) % count, "sure"
        }' "$E2E_TMP/geometry.now"
}

# e2e_scan_to [--last] TARGET STOP...: as a switch user does, presses SPACE until the focus is on
# TARGET (see e2e_scan_steps), looking again where the focus has got to when it started from no
# stop. With --last the last table is taken to show the screen as it is now (it was read after the
# last action had shown its effect); otherwise a fresh one is asked for first. Fails if the focus
# does not get there. SPACE presses follow each other every E2E_SCAN_DELAY ms (30).
e2e_scan_to() {
    local fresh=1 round steps how keys
    [ "$1" = --last ] && { fresh=0; shift; }
    local target=$1
    for ((round = 0; round < 4; round++)); do
        [ "$fresh" = 1 ] && e2e_dump
        fresh=1
        read -r steps how <<<"$(e2e_scan_steps "$@")"
        [ "$steps" = -1 ] && e2e_fail "e2e_scan_to: '$target' cannot take the focus"
        [ "$steps" = 0 ] && return 0
        keys=()
        for ((; steps > 0; steps--)); do keys+=(space); done
        xdotool key --delay "${E2E_SCAN_DELAY:-30}" "${keys[@]}"
        [ "$how" = sure ] && return 0
    done
    e2e_fail "e2e_scan_to: SPACE did not bring the focus to '$target'; it is on '$(
        awk -F'\t' '!/^#/ && $9 == 1 && $2 != "QMainWindow" { print $3 }' "$E2E_TMP/geometry.now" | head -n 1)'"
}

# e2e_problem_cells: the five cells of the problem frame the exercise screen shows in the last
# table, left to right as they lie, one a line, the answer cell as "?". Returns 1 if no problem
# is on show.
e2e_problem_cells() {
    awk -F'\t' '
        !/^#/ && $3 ~ /^\/FrmOperativo\// && !($1 in x) { x[$1] = $4 + 0; t[$1] = $12 }
        END {
            if ("lblRisultato1" in x) { split("LblNumero1 LblSegno LblNumero2 LblUguale lblRisultato1", cell, " "); answer = "lblRisultato1" }
            else if ("lblSegno2" in x) { split("lblNumero4 lblUguale2 lblNumero6 lblSegno2 LblNumero8", cell, " "); answer = "lblSegno2" }
            else exit 1
            for (i = 1; i <= 5; i++) if (!(cell[i] in x)) exit 1
            for (i = 1; i <= 5; i++) {
                for (j = i + 1; j <= 5; j++)
                    if (x[cell[j]] < x[cell[i]]) { s = cell[i]; cell[i] = cell[j]; cell[j] = s }
            }
            for (i = 1; i <= 5; i++) print cell[i] == answer ? "?" : t[cell[i]]
        }' "$E2E_TMP/geometry.now"
}

# e2e_problem_answer: the answer to the problem the exercise screen shows in the last table,
# worked out from its cells (e2e_problem_cells) as a pupil would: a number, or "=", "<" or ">".
# The cells go to the tests' solver (solve_problem.cpp; $E2E_SOLVE_PROBLEM, or the one built
# beside the program). Fails if no problem is on show or it has no single answer.
e2e_problem_answer() {
    local solver=${E2E_SOLVE_PROBLEM:-$(dirname "$E2E_PROGRAM")/../e2e_solve_problem} cells answer
    [ -x "$solver" ] || e2e_fail "no problem solver at $solver (build e2e_solve_problem)"
    cells=$(e2e_problem_cells) || e2e_fail "no problem on the exercise screen to answer"
    mapfile -t cells <<<"$cells"
    answer=$("$solver" "${cells[@]}") || e2e_fail "no answer to the problem on the exercise screen"
    printf '%s\n' "$answer"
}

# e2e_answer_keys ANSWER: the xdotool key names that type ANSWER ("12" -> 1 2, "<" -> less).
e2e_answer_keys() {
    local i c
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        case $c in
            "=") echo equal ;;
            "<") echo less ;;
            ">") echo greater ;;
            *) echo "$c" ;;
        esac
    done
}

# e2e_problem_waiting: whether the last table shows the exercise screen waiting for an answer to
# a new problem: the answer cell shows "?", the verdict is blank, the keypad is in its entry state.
e2e_problem_waiting() {
    awk -F'\t' '
        /^#active\t/ { active = $2 }
        !/^#/ && $3 ~ /^\/FrmOperativo\// { t[$1] = $12; e[$1] = $8 }
        END {
            if (active != "FrmOperativo" || t["LblEsito"] != "") exit 1
            if ("lblRisultato1" in t) exit !(t["lblRisultato1"] == "?" && e["Option1(0)"] == 1)
            if ("lblSegno2" in t) exit !(t["lblSegno2"] == "?" && e["Option5(0)"] == 1)
            exit 1
        }' "$E2E_TMP/geometry.now"
}

# e2e_wait_problem [SECONDS]: waits until the exercise screen poses a problem and waits for its
# answer (e2e_problem_waiting); the last table is then the one that shows it.
e2e_wait_problem() {
    local seconds=${1:-10}
    e2e_poll "$seconds" eval 'e2e_dump && e2e_problem_waiting' ||
        e2e_fail "no problem waiting for an answer after ${seconds}s"
}
