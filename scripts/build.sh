#!/usr/bin/env bash
# Configures and builds into build/ (two parallel jobs); MIMI_WERROR=ON in the
# environment makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIMI_WERROR="${MIMI_WERROR:-OFF}" "${launcher[@]}" >/dev/null
cmake --build build -j2
