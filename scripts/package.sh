#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the program in release
# mode in build-package/ (without the tests) and lets CPack write
# mimi_<version>_<arch>.deb there. The package's path is the last line printed.
# Install it with: sudo apt-get install ./build-package/mimi_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# CPack's dependency scan needs dpkg-shlibdeps (dpkg-dev) and file.
scripts/install-deps.sh dpkg-dev file

build=build-package
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIMI_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j2
rm -f "$build"/mimi_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=("$build"/mimi_*.deb)
[ -f "${package[0]}" ] || { echo "CPack wrote no package" >&2; exit 1; }
dpkg-deb --info "${package[0]}" | sed -n 's/^ \(Package\|Version\|Architecture\|Depends\):/\1:/p'
realpath "${package[0]}"
