#!/usr/bin/env bash
# Installs what is missing and builds the Debian package of the program with the distribution's
# own tools (debian/, dpkg-buildpackage): build-package/operazioni_<version>_<arch>.deb, with its
# debug symbols beside it (operazioni-dbgsym_...ddeb), then checks it with lintian when lintian
# is installed. Install it with
#   sudo apt-get install ./build-package/operazioni_*_*.deb
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"
# shellcheck disable=SC2086
install_missing $PACKAGE_PACKAGES
out=$ROOT/build-package
version=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)
# dpkg-buildpackage works in the source folder and leaves the packages beside it: a copy of the
# project's files (as in the working tree) in build-package/ keeps both out of the project.
src=$out/operazioni-$version
rm -rf "$out"
mkdir -p "$src"
if command -v git >/dev/null && git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf -) |
        tar -xf - -C "$src"
else
    tar -C "$ROOT" --exclude='./build*' --exclude=./artifacts --exclude=./.git -cf - . |
        tar -xf - -C "$src"
fi
flags=
command -v ccache >/dev/null && flags=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
(cd "$src" && OPERAZIONI_CMAKE_FLAGS=$flags dpkg-buildpackage -b -us -uc) >"$out/build.log" 2>&1 || {
    tail -n 40 "$out/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
}
deb=$(ls "$out"/operazioni_"$version"_*.deb)
dpkg-deb -f "$deb" Package Version Depends Recommends
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb"
fi
echo "$deb"
