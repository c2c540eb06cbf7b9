#!/usr/bin/env bash
# Builds a release build of Jezdomat and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exe=build/release/jezdomat
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Qt's own VNC platform listens on every network interface without a
  # password; a virtual X display served by x11vnc on the loopback address
  # only keeps the program out of reach of the network.
  echo "No display found: Jezdomat runs on a VNC server at 127.0.0.1:5900."
  echo "Connect with a VNC viewer, for example: vncviewer 127.0.0.1:5900"
  exec xvfb-run -a -s "-screen 0 800x600x24" sh -c \
    'x11vnc -localhost -rfbport 5900 -forever -nopw -quiet -display "$DISPLAY" >/dev/null 2>&1 &
     exec "$0" "$@"' "$exe" "$@"
fi
exec "$exe" "$@"
