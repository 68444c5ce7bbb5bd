#!/usr/bin/env bash
# The installer of what is missing (scripts/install-deps.sh), run with stand-ins for
# id, sudo and apt-get that record what they were asked:
#   install_deps_test.sh
# - with the real list on a machine that has everything: no apt-get, exit 0;
# - with a package missing, as a user with neither root nor sudo (no sudo, or a sudo
#   that refuses): one line on standard error naming it, no apt-get, exit 1;
# - with a package missing and a sudo that works: apt-get update and install of
#   exactly what is missing, through sudo.
set -uo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/install-deps.sh"
missingPackage=mimi-test-package-that-does-not-exist

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A folder of commands: only what the script may use, the stand-ins among them.
# $1: the user id that id answers; $2: none, refusing or working (sudo).
commands() {
  local bin="$work/bin-$1-$2"
  rm -rf "$bin" && mkdir -p "$bin"
  for tool in dpkg-query grep env cat true; do ln -s "$(type -P "$tool")" "$bin/$tool"; done
  printf '#!/bin/sh\n[ "$1" = -u ] && echo %s\n' "$1" >"$bin/id"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$work" >"$bin/apt-get"
  case "$2" in
    refusing) printf '#!/bin/sh\necho "sudo $*" >>"%s/calls"\necho "not in the sudoers file" >&2\nexit 1\n' "$work" >"$bin/sudo" ;;
    working) printf '#!/bin/sh\necho "sudo $*" >>"%s/calls"\nwhile [ "${1#-}" != "$1" ]; do shift; done\nexec "$@"\n' \
               "$work" >"$bin/sudo" ;;
  esac
  chmod 755 "$bin"/*
  echo "$bin"
}
# Runs the script with the commands of $1 and the given packages; sets rc, out, err, calls.
run() {
  local bin="$1"; shift
  rm -f "$work/calls"
  PATH="$bin" "$BASH" "$script" "$@" </dev/null >"$work/out" 2>"$work/err"
  rc=$?
  out="$(cat "$work/out")"; err="$(cat "$work/err")"
  calls="$(cat "$work/calls" 2>/dev/null)"
}

# Everything installed (the real list on the machine that runs the tests): nothing
# is asked of anyone, also as a user without sudo.
run "$(commands 1000 none)"
[ $rc -eq 0 ] && [ -z "$out$err$calls" ] || fail "nothing missing: rc $rc, out '$out', err '$err', calls '$calls'"

# A package missing, neither root nor sudo: one line, exit 1, no apt-get.
for sudo in none refusing; do
  run "$(commands 1000 $sudo)" g++ "$missingPackage" cmake
  [ $rc -eq 1 ] || fail "missing, sudo $sudo: rc $rc"
  [ -z "$out" ] || fail "missing, sudo $sudo: standard output '$out'"
  [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q "$missingPackage" <<<"$err" && ! grep -q 'g++\|cmake' <<<"$err" \
    || fail "missing, sudo $sudo: standard error is not one line naming only the missing package: '$err'"
  ! grep -q apt-get <<<"$calls" || fail "missing, sudo $sudo: apt-get ran: $calls"
done

# A package missing and a sudo that works: apt-get through sudo, for what is missing.
run "$(commands 1000 working)" g++ "$missingPackage"
[ $rc -eq 0 ] || fail "missing with sudo: rc $rc, err '$err'"
grep -qx "apt-get update -qq" <<<"$calls" \
  && grep -qx "apt-get install -y -qq --no-install-recommends $missingPackage" <<<"$calls" \
  && grep -q "^sudo .*apt-get install" <<<"$calls" \
  || fail "missing with sudo: calls were '$calls'"

# As root: apt-get itself, no sudo.
run "$(commands 0 none)" "$missingPackage"
[ $rc -eq 0 ] && grep -qx "apt-get install -y -qq --no-install-recommends $missingPackage" <<<"$calls" \
  && ! grep -q '^sudo' <<<"$calls" || fail "missing as root: rc $rc, calls '$calls'"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install-deps.sh checked"
