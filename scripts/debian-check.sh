#!/usr/bin/env bash
# Tries the README's commands on minimal Debian 12 systems made with debootstrap, as a new
# contributor's or a school's machine would be:
#   root   - `bash scripts/test.sh` as root, in a fresh system where nothing is installed;
#   user   - the same as a normal user who has sudo (without a password, so that the printer
#            scenarios can start their CUPS server too);
#   deb    - builds the .deb with scripts/package.sh (dpkg-buildpackage, then lintian: no error,
#            no warning) and validates its AppStream file; installs it with apt-get, without
#            its recommendations, on another fresh system and checks that nothing it loads is
#            missing; then, as an ordinary user in a private X server, starts the program from
#            the menu entry's Exec line and plays a short drill through the accessibility bus
#            (scripts/debian-check-drill.sh): the objectives file and the record book are in
#            ~/.local/share/operazioni/ and nothing new is in the home folder; started from /
#            the drill goes to the same book, and --classe 3A keeps its own files. Finally
#            `apt-get purge` leaves the user's data as it was.
# Usage (as root): bash scripts/debian-check.sh [root] [user] [deb]   (all three by default)
# The systems live in $DEBIAN_CHECK_DIR (/var/tmp/operazioni-debian); logs go to
# artifacts/debian-check/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"
[ "$(id -u)" -eq 0 ] || { echo "debian-check.sh needs root (debootstrap, chroot, mount)" >&2; exit 1; }
install_missing debootstrap git

DIR=${DEBIAN_CHECK_DIR:-/var/tmp/operazioni-debian}
LOGS=$ROOT/artifacts/debian-check
MIRROR=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
MIRROR=${MIRROR:-http://deb.debian.org/debian}
CHECKS=("$@")
[ ${#CHECKS[@]} -gt 0 ] || CHECKS=(root user deb)
mkdir -p "$DIR" "$LOGS"
MOUNTED=()

cleanup() {
    local m
    for m in "${MOUNTED[@]}"; do umount -R "$m" 2>/dev/null || umount -lR "$m" 2>/dev/null || true; done
}
trap cleanup EXIT

# fresh NAME: a new minimal Debian 12 in $DIR/NAME (debootstrapped once into $DIR/base, then
# copied), with /proc, /sys and /dev mounted and the network's resolver.
fresh() {
    local sys=$DIR/$1 m
    if [ ! -x "$DIR/base/bin/bash" ]; then
        rm -rf "$DIR/base"
        echo "debootstrap --variant=minbase bookworm $DIR/base $MIRROR"
        debootstrap --variant=minbase bookworm "$DIR/base" "$MIRROR" >"$LOGS/debootstrap.log" 2>&1
    fi
    rm -rf "$sys"
    cp -a "$DIR/base" "$sys"
    cp /etc/resolv.conf /etc/hosts "$sys/etc/"
    # The system's root a mount of its own, as in a container: a private mount namespace inside
    # (the printer harness makes one) can then change its propagation.
    mount --bind "$sys" "$sys"
    mount --make-private "$sys"
    MOUNTED+=("$sys")
    mount -t proc proc "$sys/proc"
    for m in sys dev; do
        mount --rbind "/$m" "$sys/$m"
        # Unmounting later must not reach back into the machine's own /dev and /sys.
        mount --make-rslave "$sys/$m"
    done
}

# run_in NAME COMMAND: runs COMMAND with bash inside the system NAME, with a clean environment.
run_in() {
    chroot "$DIR/$1" /usr/bin/env -i HOME=/root TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -c "$2"
}

# Commands as the README gives them, on a copy of the project as committed.
clone_into() { # SYSTEM PATH [OWNER]
    git clone -q "$ROOT" "$DIR/$1$2"
    [ -z "${3:-}" ] || run_in "$1" "chown -R $3: $2"
}

result() { printf '%-5s %s (%ds)\n' "$1" "$2" "$3" | tee -a "$LOGS/summary.txt"; }

: >"$LOGS/summary.txt"
for check in "${CHECKS[@]}"; do
    start=$SECONDS
    case $check in
    root)
        fresh root
        clone_into root /src
        if run_in root "cd /src && bash scripts/test.sh" >"$LOGS/root.log" 2>&1; then
            result root passed $((SECONDS - start))
        else
            result root FAILED $((SECONDS - start))
        fi
        cp -r "$DIR/root/src/artifacts/e2e" "$LOGS/root-e2e" 2>/dev/null || true
        ;;
    user)
        fresh user
        run_in user "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null &&
                 useradd -m -s /bin/bash alunno &&
                 echo 'alunno ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/alunno" >"$LOGS/user.log" 2>&1
        clone_into user /home/alunno/src alunno
        if run_in user "su - alunno -c 'cd ~/src && bash scripts/test.sh'" >>"$LOGS/user.log" 2>&1; then
            result user passed $((SECONDS - start))
        else
            result user FAILED $((SECONDS - start))
        fi
        ;;
    deb)
        ok=1
        fresh build
        clone_into build /src
        run_in build "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian appstream >/dev/null &&
                      cd /src && bash scripts/package.sh" >"$LOGS/deb.log" 2>&1 || ok=0
        deb=$(ls "$DIR"/build/src/build-package/operazioni_*.deb 2>/dev/null || true)
        if [ -z "$deb" ]; then
            result deb FAILED $((SECONDS - start))
            continue
        fi
        run_in build "cd /tmp && rm -rf x && dpkg-deb -x /src/build-package/$(basename "$deb") x &&
                      appstreamcli validate --no-net --strict x/usr/share/metainfo/*.metainfo.xml &&
                      lintian --fail-on error,warning --info /src/build-package/$(basename "$deb")" >>"$LOGS/deb.log" 2>&1 || ok=0
        fresh install
        cp "$deb" "$DIR/install/tmp/"
        cp "$ROOT/tests/e2e/atspi_press.py" "$DIR/install/tmp/"
        # Only what the package declares: then every library it loads must be there, the X11
        # platform plugin included, before anything else is installed.
        run_in install "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") >/dev/null &&
                    dpkg -L operazioni &&
                    ! { ldd /usr/bin/OPERAZIONI /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so | grep 'not found'; } &&
                    fc-match Arial && fc-match 'Courier New' && OPERAZIONI --version" >>"$LOGS/deb.log" 2>&1 || ok=0
        # Then an X server, a window manager and the accessibility bus, on a display nobody uses
        # (the abstract X sockets are shared with the machine), and a teacher's account.
        n=170
        while grep -q "X11-unix/X$n\$" /proc/net/unix || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        run_in install "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb openbox dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 sqlite3 >/dev/null &&
                        useradd -m -s /bin/bash maestra" >>"$LOGS/deb.log" 2>&1 || ok=0
        sed "s/@DISPLAY@/$n/g" "$ROOT/scripts/debian-check-drill.sh" >"$DIR/install/tmp/drill.sh"
        run_in install "su - maestra -c 'bash /tmp/drill.sh'" >>"$LOGS/deb.log" 2>&1 || ok=0
        # Purging the package leaves every user's data as it was.
        run_in install "DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq operazioni >/dev/null &&
                        ! dpkg -s operazioni >/dev/null 2>&1 &&
                        cd /home/maestra/.local/share/operazioni && sha256sum -c /tmp/data.sums &&
                        echo 'ok: the data is untouched by apt-get purge'" >>"$LOGS/deb.log" 2>&1 || ok=0
        if [ $ok = 1 ]; then result deb passed $((SECONDS - start)); else result deb FAILED $((SECONDS - start)); fi
        ;;
    *) echo "unknown check: $check" >&2; exit 2 ;;
    esac
done
! grep -q FAILED "$LOGS/summary.txt"
