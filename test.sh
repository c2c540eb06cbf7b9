#!/usr/bin/env bash
# Builds Jezdomat and runs the whole test suite; no display is needed.
# The suite runs twice: in a debug build, and again under AddressSanitizer and
# UndefinedBehaviorSanitizer (without the fuzzer and the printing service test,
# which carry their own sanitizers or none of ours).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run test
for preset in debug asan; do
  echo "Building the $preset preset…"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
echo "Testing…"
ctest --preset debug
ctest --preset asan --label-exclude "fuzz|integration"
