#!/usr/bin/env bash
# Builds Jezdomat and runs the whole test suite; no display is needed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
