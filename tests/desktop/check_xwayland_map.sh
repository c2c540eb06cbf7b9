#!/usr/bin/env bash
# The map's drag under Wayland compositors (weston or mutter nested in Xvfb,
# the program on the compositor's XWayland), driven from outside: the
# compositor moves the main window, which weston does without telling the
# program, and
# - a drop on the map area where the window now is docks the map (the area is
#   found where the X server has the window, not where it was);
# - the drag outline lets the screen show through its middle;
# - the status line's hint goes when the pointer leaves for the desktop.
#   check_xwayland_map.sh PROGRAM [COMPOSITOR...]   (compositors: weston mutter)
# Skips (exit code 77) when Xvfb, Xwayland, xdotool, x11-utils, imagemagick or
# every compositor is missing.
set -uo pipefail
APP=$1
shift
COMPOSITORS=("$@")
[ ${#COMPOSITORS[@]} -gt 0 ] || COMPOSITORS=(weston mutter)
source "$(dirname "$0")/common.sh"
require_tools Xvfb Xwayland xdotool xwininfo import
installed_of "${COMPOSITORS[@]}"
rt=
trap 'stop_all; [ -z "$rt" ] || rm -rf "$rt"' EXIT
failures=0
skipped=0
tried=()
fail() { echo "FAIL [$comp]: $*"; failures=$((failures + 1)); }

for comp in "${available[@]}"; do
  # mutter 48 nested (Debian 13) shows a window elsewhere than XWayland has it
  # (centred in its 800 x 600 output at 135, 160, where XWayland says 121, 109),
  # so the host's pointer cannot be aimed at it from XWayland's coordinates.
  if [ "$comp" = mutter ] && [ "$(mutter --version 2>/dev/null | sed -n 's/^mutter \([0-9]*\).*/\1/p')" -ge 48 ] 2>/dev/null; then
    echo "mutter $(mutter --version | sed -n 's/^mutter //p') nested: its windows are not where XWayland has them; not tried"
    skipped=$((skipped + 1)); continue
  fi
  rt=$(mktemp -d /tmp/jezdomat-xwayland.XXXXXX); chmod 700 "$rt"
  start_xvfb 1280x900x24 "$rt"
  host=$xvfb_display
  # The compositor's window lies at the host's top-left corner: host and
  # compositor coordinates agree. Each picks its XWayland display itself.
  case $comp in
    weston)
      DISPLAY=$host XDG_RUNTIME_DIR=$rt weston --backend=x11-backend.so --xwayland --width=1024 \
        --height=768 --socket=jezdomat-test >"$rt/compositor.log" 2>&1 & pids+=($!)
      pattern='s/.*xserver listening on display \(:[0-9]*\).*/\1/p' ;;
    mutter)
      DISPLAY=$host XDG_RUNTIME_DIR=$rt setsid dbus-run-session -- mutter --nested --wayland \
        --wayland-display=jezdomat-test >"$rt/compositor.log" 2>&1 & pids+=($!)
      pattern='s/.*Using public X11 display \(:[0-9]*\).*/\1/p' ;;
  esac
  xw=
  for _ in $(seq 100); do
    xw=$(sed -n "$pattern" "$rt/compositor.log"); [ -n "$xw" ] && break; sleep 0.1
  done
  [ -n "$xw" ] || { echo "no XWayland from $comp: not tried"; skipped=$((skipped + 1)); stop_all; continue; }
  # mutter's XWayland asks for the key it leaves in the runtime folder.
  auth=$(ls "$rt"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
  [ -z "$auth" ] || export XAUTHORITY=$auth
  sleep 1
  DISPLAY=$xw LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 XDG_RUNTIME_DIR="$rt" QT_QPA_PLATFORM=xcb "$APP" >/dev/null 2>&1 & app=$!; pids+=($app)
  main=
  for _ in $(seq 100); do main=$(DISPLAY=$xw xdotool search --pid "$app" --onlyvisible --name '^ Jezdomat$' 2>/dev/null | head -1); [ -n "$main" ] && break; sleep 0.1; done
  [ -n "$main" ] || { fail "the main window did not show"; stop_all; continue; }
  sleep 1
  origin() { DISPLAY=$xw xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{print x, $4}'; }
  read -r x0 y0 < <(origin)
  # The compositor follows the host's pointer only after it has entered its window.
  export DISPLAY=$host
  xdotool mousemove 1200 850; sleep 0.2
  read -r sw sh < <(DISPLAY=$xw xwininfo -root | awk '/Width/{w=$2} /Height/{print w, $2}')

  # The pointer on the map, then on the empty desktop: the status line is as
  # empty as with the pointer on the title bar (XWayland goes on reporting
  # the pointer's last place in the program's windows).
  DISPLAY=$xw xdotool key alt+m; sleep 1
  xdotool mousemove $((x0 + 100)) $((y0 - 14)); sleep 0.2; xdotool mousemove $((x0 + 105)) $((y0 - 14)); sleep 1
  region=610x380+$((x0 - 40))+$((y0 + 10))
  import -window root -crop "$region" "$rt/before.png"
  xdotool mousemove $((x0 + 200)) $((y0 + 150)); sleep 0.3; xdotool mousemove $((x0 + 210)) $((y0 + 155)); sleep 1
  xdotool mousemove $((sw - 10)) $((sh - 10)); sleep 0.2; xdotool mousemove $((sw - 5)) $((sh - 5)); sleep 1
  import -window root -crop "$region" "$rt/after.png"
  changed=$(compare -metric AE "$rt/before.png" "$rt/after.png" null: 2>&1)
  # The hint's text takes about a thousand pixels; a few may differ elsewhere
  # (the frame's shading as the activation settles).
  # "1234 (0.01)"; ImageMagick 7.1.2 writes the count with a fraction.
  changed=${changed%% *}
  [ "${changed%%.*}" -lt 200 ] || fail "the map's hint stays after the pointer has left for the desktop ($changed pixels)"
  DISPLAY=$xw xdotool key alt+m; sleep 0.5
  # The main window's title bar dragged 120 px right and down: a move the program hears nothing of.
  # Twice onto the title bar: back from the desktop, weston 14 takes the first
  # motion as the pointer entering and a press right after it as no press.
  xdotool mousemove $((x0 + 195)) $((y0 - 14)); sleep 0.3
  xdotool mousemove $((x0 + 200)) $((y0 - 14)); sleep 0.3; xdotool mousedown 1; sleep 0.2
  for i in 1 2 3 4 5 6; do xdotool mousemove $((x0 + 200 + i * 20)) $((y0 - 14 + i * 20)); sleep 0.1; done
  xdotool mouseup 1; sleep 1
  read -r x y < <(origin)
  if [ "$x" -eq "$x0" ]; then
    echo "$comp did not move the window: not tried"; skipped=$((skipped + 1)); stop_all; continue
  fi

  DISPLAY=$xw xdotool key alt+m; sleep 1
  # Pressed on the map and dragged to the right part of the map area, which
  # lies where the window was not before the move.
  xdotool mousemove $((x + 150)) $((y + 150)); sleep 0.3; xdotool mousedown 1; sleep 0.3
  for i in 1 2 3 4 5 6; do xdotool mousemove $((x + 150 + i * 55)) $((y + 150 + i * 17)); sleep 0.15; done
  sleep 0.5
  import -window root "$rt/drag.png"
  # The outline keeps the grab point (150, 150 on the map less the area's edge);
  # its middle, 419 x 263 from its corner, shows the map below.
  px=$((x + 480 - 140 + 419)); py=$((y + 252 - 140 + 263))
  [ "$px" -lt "$sw" ] && [ "$py" -lt "$sh" ] || px=$((x + 480)) py=$((y + 200))
  centre=$(convert "$rt/drag.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$px+$py" info:)
  [ "$centre" != "0,0,0" ] || fail "the drag outline hides what lies under it (black at $px,$py)"
  xdotool mouseup 1; sleep 1.5
  floating=$(DISPLAY=$xw xdotool search --all --pid "$app" --onlyvisible --name '^ $' 2>/dev/null | head -1)
  [ -z "$floating" ] || fail "a drop on the map area where the window now is made the map float"
  tried+=("$comp")
  stop_all
  rm -rf "$rt"; rt=
  unset XAUTHORITY

done
[ "$skipped" -lt ${#available[@]} ] || { echo "SKIP: no compositor could be driven"; exit 77; }
[ "$failures" -eq 0 ] && echo "PASS: the map's drag through XWayland (${tried[*]})"
[ "$failures" -eq 0 ]
