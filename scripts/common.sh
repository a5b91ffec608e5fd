# Shared by run.sh, test.sh and package.sh: installing what is missing with apt-get, and building.

# Packages to build and run the program; speech goes through speech-dispatcher to espeak-ng
# (Qt's speech module asks CMake for QmlIntegration, which comes with qt6-declarative-dev). The
# record book needs Qt's SQLite driver, SQLite's own headers (for its backup) and the charts;
# Debian's charts package does not pull in the OpenGL headers its CMake files ask for.
RUN_PACKAGES="g++ cmake ninja-build qt6-base-dev libxkbcommon-dev fonts-liberation fonts-dejavu-core \
qt6-translations-l10n libcups2 qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher \
speech-dispatcher-espeak-ng libqt6sql6-sqlite libsqlite3-dev qt6-charts-dev libqt6opengl6-dev"
# Making the .deb: dpkg-shlibdeps finds the libraries it needs, and CPack asks `file` which of
# the installed files are programs.
PACKAGE_PACKAGES="$RUN_PACKAGES dpkg-dev file"
# And what the tests need besides: an X server and window manager, a CUPS server with a PDF
# queue, PDF text extraction, screenshots, sanitizer and fuzzer runtimes, and the checks of the
# menu entry, the icon and the package; a session bus, the AT-SPI bus and its Python client for
# the accessibility scenario.
TEST_PACKAGES="$PACKAGE_PACKAGES xvfb xauth xdotool x11-utils openbox imagemagick cups cups-client \
printer-driver-cups-pdf poppler-utils clang libclang-rt-14-dev desktop-file-utils librsvg2-bin \
dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0"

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
