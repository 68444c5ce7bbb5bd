#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the program in release
# mode with the distribution's hardening flags in build-package/ (without the
# tests), lets CPack write mimi_<version>_<arch>.deb there and checks it with
# lintian, which must report no error and no warning. The package's path is the
# last line printed.
# Install it with: sudo apt-get install ./build-package/mimi_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# CPack's dependency scan needs dpkg-shlibdeps (dpkg-dev) and file; lintian checks
# the package.
scripts/install-deps.sh dpkg-dev file lintian

# The flags Debian builds its packages with, every hardening feature on:
# -D_FORTIFY_SOURCE=2, -fstack-protector-strong, -Wl,-z,relro and -Wl,-z,now.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS)"
ldflags="$(flags LDFLAGS)"

build=build-package
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIMI_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "${launcher[@]}" >/dev/null
cmake --build "$build" -j2
rm -f "$build"/mimi_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=("$build"/mimi_*.deb)
[ -f "${package[0]}" ] || { echo "CPack wrote no package" >&2; exit 1; }
dpkg-deb --info "${package[0]}" | sed -n 's/^ \(Package\|Version\|Architecture\|Depends\):/\1:/p'

# lintian's informational notes (I:) are shown; an error or a warning fails.
report="$(lintian --display-info "${package[0]}" 2>&1)" || true
[ -n "$report" ] && echo "$report"
if grep -qE '^(E|W): ' <<<"$report"; then
  echo "lintian reports errors or warnings for ${package[0]}" >&2
  exit 1
fi
realpath "${package[0]}"
