# Run by scripts/debian-check.sh as the teacher "maestra" on the system where the package was
# installed: a private X server (display @DISPLAY@), a window manager and the accessibility bus;
# the program started from the menu entry's Exec line plays a short drill, then from /, then
# with --classe 3A, and the class's files are looked for. Each step waits for the program
# (atspi_press.py waits for each button); a check that fails ends the script with status 1.
set -eu
cd
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
Xvfb :@DISPLAY@ -screen 0 1280x800x24 -nolisten tcp -noreset >/tmp/xvfb.log 2>&1 &
pids+=($!)
for i in $(seq 100); do [ -e /tmp/.X11-unix/X@DISPLAY@ ] && break; sleep 0.1; done
export DISPLAY=:@DISPLAY@
openbox --sm-disable >/tmp/openbox.log 2>&1 &
pids+=($!)
dbus-daemon --session --fork --address=unix:path=/tmp/maestra-bus --print-pid >/tmp/dbus.pid
pids+=("$(cat /tmp/dbus.pid)")
export DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/maestra-bus
/usr/libexec/at-spi-bus-launcher --launch-immediately >/tmp/at-spi.log 2>&1 &
pids+=($!)
for i in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
        grep -q unix: && break
    sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
data=$HOME/.local/share/operazioni
home_files() { ls -A "$HOME" | grep -v -x -e .local -e .cache -e .config | xargs; }
home_before=$(home_files)
read -r -a cmd <<<"$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.operazioni.desktop)"
echo "menu entry: ${cmd[*]}"

# play FOLDER COMMAND...: one short drill, the program started in FOLDER: objective 1, level 1,
# "Avanti", a wrong answer (the drill starts on divisions, whose results are never 0), the help,
# "Esco", "Esci".
play() {
    (cd "$1" && exec "${@:2}") &
    local p=$!
    python3 /tmp/atspi_press.py press $p "1. Calcolo del risultato" "1. Numeri da  1   a 30" Avanti
    python3 /tmp/atspi_press.py press $p 0 Verifica "Sì"
    python3 /tmp/atspi_press.py press $p Esco
    python3 /tmp/atspi_press.py press $p Esci
    wait $p
    echo "played in $1: ${*:2}"
}
drills() { sqlite3 "$data/$1-registro.sqlite" 'SELECT count(*) FROM drills'; }
# check WHAT ACTUAL EXPECTED
check() {
    if [ "$2" = "$3" ]; then echo "ok: $1: $2"; else echo "FAILED: $1: '$2', expected '$3'"; exit 1; fi
}

play "$HOME" "${cmd[@]}"
check "the data folder after a start from the menu" "$(ls -A "$data" | xargs)" \
    "OPERAZIONI-registro.sqlite OPERAZIONI.dat"
check "drills in the book" "$(drills OPERAZIONI)" 1
check "the home folder" "$(home_files)" "$home_before"
play / OPERAZIONI
check "drills in the book after a start from /" "$(drills OPERAZIONI)" 2
play / OPERAZIONI --classe 3A
check "the data folder after --classe 3A" "$(ls -A "$data" | xargs)" \
    "3A-registro.sqlite 3A.dat OPERAZIONI-registro.sqlite OPERAZIONI.dat"
check "drills in the book of 3A" "$(drills 3A)" 1
check "the home folder" "$(home_files)" "$home_before"
(cd "$data" && sha256sum -- *) >/tmp/data.sums
