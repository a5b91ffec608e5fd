# Shared by run.sh, test.sh and package.sh: installing what is missing with apt-get, and building.

# control_packages FIELD: the packages a field of debian/control names (Build-Depends, Depends,
# Recommends), without versions, alternatives after the first, or dh's ${...} placeholders;
# debhelper-compat only matters to the package build.
control_packages() {
    sed -n "/^$1:/,/^[A-Za-z-]*:/p" "$ROOT/debian/control" | sed "1s/^$1://; /^[A-Za-z-]*:/d" |
        tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/\[.*\]//; s/^[[:space:]]*//; s/[[:space:]]*$//' |
        grep -v -e '^$' -e '^\${' -e '^debhelper-compat' | sort -u | xargs
}

# The package lists come from debian/control, the one list of what the program needs:
# building it (Build-Depends), starting it (Depends) and its speech and printing (Recommends).
# Besides: libcups2, which the printing code opens at run time (Qt's print support depends on it,
# so the package needs not name it).
RUN_PACKAGES="$(control_packages Build-Depends) $(control_packages Depends) $(control_packages Recommends) libcups2"
# Making the .deb with the distribution's tools (scripts/package.sh; dpkg-buildpackage asks for
# build-essential besides the Build-Depends).
PACKAGE_PACKAGES="$RUN_PACKAGES build-essential dpkg-dev debhelper"
# And what the tests need besides: an X server and window manager, a CUPS server with a PDF
# queue, PDF text extraction, screenshots, sanitizer and fuzzer runtimes, and the checks of the
# menu entry, the icon, the AppStream file, the manual page and the package (lintian); a session
# bus, the AT-SPI bus and its Python client for the accessibility scenario.
TEST_PACKAGES="$PACKAGE_PACKAGES xvfb xauth xdotool x11-utils openbox imagemagick cups cups-client \
printer-driver-cups-pdf poppler-utils clang libclang-rt-14-dev desktop-file-utils librsvg2-bin \
appstream lintian dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "Not root and no sudo: run as root, or install sudo, to run: $*" >&2
        return 1
    fi
}

# Installs the named packages that are not installed yet; does nothing when all are there.
install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# Qt warns and tests of Italian texts go wrong in the plain C locale; C.UTF-8 is always there.
use_utf8_locale() {
    case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
        *.UTF-8 | *.utf8) ;;
        *) export LANG=C.UTF-8 && unset LC_ALL ;;
    esac
}

# build DIR [cmake options...]: configures and builds the program and its tests, through ccache
# when it is installed.
build() {
    local dir=$1; shift
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the checkout, so a second clone (CI's) reuses what the first compiled.
    export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true
    cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
