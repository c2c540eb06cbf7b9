#!/bin/bash
# Switches a screen reader on and off SWITCHES times while the program runs
# and prints its resident memory every tenth of the way. The accessibility
# bus (at-spi-bus-launcher, package at-spi2-core) runs on a private session
# bus, and each switch sets its org.a11y.Status ScreenReaderEnabled property,
# as a desktop does when a screen reader starts or ends; at-spi2-core 2.62
# (Debian testing) has only IsEnabled, which is set there.
#
#   bench/readerswitch.sh [SWITCHES] [PROGRAM]   (default 1000, build/release/jezdomat)
#   DISP=:N   the X display to use (default :95)
set -eu
switches=${1:-1000}
program=${2:-}
if [ -z "$program" ]; then
  source "$(dirname "$0")/common.sh"
  program=build/release/jezdomat
fi
display=${DISP:-:95}

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1

DISPLAY=$display SWITCHES=$switches PROGRAM=$program dbus-run-session -- bash -c '
  set -eu
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  sleep 1
  QT_QPA_PLATFORM=xcb "$PROGRAM" &
  app=$!
  trap "kill $app $launcher 2>/dev/null" EXIT
  sleep 3
  property=ScreenReaderEnabled
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.GetAll org.a11y.Status | grep -q "$property" ||
    property=IsEnabled
  set_reader() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$property" "<$1>" >/dev/null
  }
  rss() { awk "/^VmRSS/ {print \$2}" /proc/$app/status; }
  echo "switches rss_kB   (org.a11y.Status $property)"
  echo "0 $(rss)"
  step=$((SWITCHES / 10))
  for ((i = 1; i <= SWITCHES; i++)); do
    set_reader true
    set_reader false
    if ((i % step == 0)); then
      sleep 0.5
      echo "$i $(rss)"
    fi
  done
'
