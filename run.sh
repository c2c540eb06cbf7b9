#!/usr/bin/env bash
# Builds a release build of Jezdomat and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exe=build/release/jezdomat
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: Jezdomat runs on a VNC server at 127.0.0.1:5900."
  echo "Connect with a VNC viewer, for example: vncviewer 127.0.0.1:5900"
  exec "$exe" -platform "vnc:size=800x600:port=5900" "$@"
fi
exec "$exe" "$@"
