#!/usr/bin/env bash
# Installs what Jezdomat needs, builds the program alone (a release build) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")"
lists=(run)
display=yes
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Qt's own VNC platform listens on every network interface without a
  # password; a virtual X display served by x11vnc on the loopback address
  # only keeps the program out of reach of the network.
  display=
  lists+=(nodisplay)
  echo "No display found: Jezdomat will run on a VNC server at 127.0.0.1:5900 (this machine only)."
  echo "Once it has started, connect a VNC viewer, for example: vncviewer 127.0.0.1:5900"
fi
scripts/install-deps.sh "${lists[@]}"
echo "Building Jezdomat…"
cmake --preset release >/dev/null
cmake --build --preset release --target jezdomat
exe=build/release/jezdomat
echo "Starting…"
if [ -z "$display" ]; then
  exec xvfb-run -a -s "-screen 0 800x600x24" sh -c \
    'x11vnc -localhost -rfbport 5900 -forever -nopw -quiet -display "$DISPLAY" >/dev/null 2>&1 &
     exec "$0" "$@"' "$exe" "$@"
fi
exec "$exe" "$@"
