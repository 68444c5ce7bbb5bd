#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang (outside the CMake build)
# and runs it for a bounded time: scripts/fuzz.sh [seconds, default 120].
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
out=build-fuzz
mkdir -p "$out" "$out/corpus"
cp -n fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined \
  -I. $(pkg-config --cflags Qt6Core) \
  fuzz/rtf_fuzzer.cpp store/cp932.cpp store/rtf.cpp store/rtfreader.cpp store/rtfwriter.cpp \
  $(pkg-config --libs Qt6Core) -o "$out/rtf_fuzzer"
"$out/rtf_fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 -timeout=10 \
  -dict=fuzz/rtf.dict "$out/corpus"
