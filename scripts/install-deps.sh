#!/usr/bin/env bash
# Installs what building, testing and running need, when it is missing (Debian 12);
# given package names, checks and installs those instead. Every name is a real
# package (dpkg knows only those as installed; a virtual name would always look
# missing). With nothing missing it runs no apt-get and needs neither root nor the
# network. What is missing is installed with apt-get as root, or through sudo;
# with neither at hand, one line says which packages to install, and the script
# exits with status 1.
# dbus-daemon gives the input-method test a private session bus of its own; the
# install test checks the desktop files with their validators and the manual pages
# with man. Qt's speech module builds only with the QML headers (qt6-declarative-dev:
# its CMake package asks for them); the speech tests start speech-dispatcher of their
# own, and the program speaks through its plugin and espeak-ng.
set -euo pipefail

packages=(
  g++ cmake make ccache pkg-config
  zlib1g-dev qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev
  fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng
  dbus-daemon
  desktop-file-utils appstream shared-mime-info man-db
)
[ $# -gt 0 ] && packages=("$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cannotInstall() {
  echo "Missing packages: ${missing[*]} (install them as root: apt-get install ${missing[*]})" >&2
  exit 1
}
run=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || cannotInstall
  # sudo asks for a password only where someone can type it.
  if [ -t 0 ]; then run=(sudo); else run=(sudo -n); fi
  "${run[@]}" true 2>/dev/null || cannotInstall
fi
echo "Installing: ${missing[*]}"
"${run[@]}" apt-get update -qq
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
