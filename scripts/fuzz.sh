#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang (a MIMI_FUZZ build of its
# own in build-fuzz/) and runs it for a bounded time: scripts/fuzz.sh [seconds,
# default 120]. New inputs it finds are kept in build-fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
out=build-fuzz
command -v clang++ >/dev/null || { echo "the fuzzing build needs clang (apt-get install clang)" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMIMI_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$out" -j2 --target rtf_fuzzer
mkdir -p "$out/corpus"
cp -n fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
"$out/fuzz/rtf_fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 -timeout=10 \
  -dict=fuzz/rtf.dict "$out/corpus"
