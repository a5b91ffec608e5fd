# Shared by run.sh and test.sh: installing what is missing with apt-get, and building.

# Packages to build and run the program.
RUN_PACKAGES="g++ cmake ninja-build qt6-base-dev libxkbcommon-dev fonts-liberation fonts-dejavu-core"
# And what the tests need besides: an X server and window manager, a CUPS server with a PDF
# queue, PDF text extraction, screenshots, sanitizer and fuzzer runtimes.
TEST_PACKAGES="$RUN_PACKAGES xvfb xauth xdotool x11-utils openbox imagemagick cups cups-client \
printer-driver-cups-pdf poppler-utils clang libclang-rt-14-dev"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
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
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
        --no-install-recommends "${missing[@]}"
}

# build_dir [cmake options...]: configures and builds the program and its tests.
build() {
    local dir=$1; shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
