#!/usr/bin/env bash
# Installs what is missing and builds the Debian package of the program, with its menu entry and
# icon: build-package/operazioni_<version>_<arch>.deb. Install it with
#   sudo apt-get install ./build-package/operazioni_*.deb
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/common.sh"
# shellcheck disable=SC2086
install_missing $PACKAGE_PACKAGES
build "$ROOT/build-package" -DOPERAZIONI_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cd "$ROOT/build-package"
rm -f ./*.deb
cpack -G DEB >/dev/null
deb=$(ls "$ROOT"/build-package/operazioni_*.deb)
dpkg-deb -f "$deb" Package Version Depends
echo "$deb"
