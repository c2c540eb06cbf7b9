#!/usr/bin/env bash
# Builds the number-conversion fuzzer with clang's libFuzzer (with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it for the given number of seconds.
#   fuzz/run.sh [seconds] [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=${2:-$root/build/fuzz}
mkdir -p "$out/corpus"
cp -n "$root"/fuzz/seeds/* "$out/corpus/" 2>/dev/null || true
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags Qt6Core) \
  "$root"/fuzz/fuzz_numbers.cpp "$root"/numbers/*.cpp \
  $(pkg-config --libs Qt6Core) -o "$out/fuzz_numbers"
ASAN_OPTIONS=detect_leaks=0 "$out/fuzz_numbers" -max_total_time="$seconds" -max_len=256 \
  -print_final_stats=1 "$out/corpus"
