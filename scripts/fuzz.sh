#!/usr/bin/env bash
# Builds a libFuzzer target with clang (a MIMI_FUZZ build of its own in
# build-fuzz/) and runs it for a bounded time: scripts/fuzz.sh [seconds, default
# 120] [target: rtf (default), list, record, dictd or edict]. New inputs it finds are kept in
# build-fuzz/<target>-corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
target="${2:-rtf}"
case "$target" in
  rtf) corpus=fuzz/corpus dictionary=fuzz/rtf.dict ;;
  list) corpus=fuzz/list-corpus dictionary=fuzz/rtf.dict ;;
  record) corpus=fuzz/record-corpus dictionary=fuzz/record.dict ;;
  dictd) corpus=fuzz/dictd-corpus dictionary= ;;
  edict) corpus=fuzz/edict-corpus dictionary= ;;
  *) echo "unknown fuzz target: $target (rtf, list, record, dictd or edict)" >&2; exit 2 ;;
esac
out=build-fuzz
command -v clang++ >/dev/null || { echo "the fuzzing build needs clang (apt-get install clang)" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMIMI_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$out" -j2 --target "${target}_fuzzer"
mkdir -p "$out/$target-corpus"
cp -n "$corpus"/* "$out/$target-corpus/" 2>/dev/null || true
"$out/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 -timeout=10 \
  ${dictionary:+-dict="$dictionary"} "$out/$target-corpus"
