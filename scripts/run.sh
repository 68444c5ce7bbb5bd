#!/usr/bin/env bash
# Installs what is missing, builds, installs the program, stripped of its debugging
# symbols (the optimised build of scripts/build.sh), into its own folder in the
# user's data directory (the word book and settings live beside it there, safe from
# any rebuild) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
home="${XDG_DATA_HOME:-$HOME/.local/share}/mimi"
mkdir -p "$home" "$HOME/.local/bin"
install -s -m 755 build/app/mimi "$home/mimi.new"
mv -f "$home/mimi.new" "$home/mimi"
ln -sfn "$home/mimi" "$HOME/.local/bin/mimi"
exec "$home/mimi"
