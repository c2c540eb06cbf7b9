#!/usr/bin/env bash
# The program's modal boxes under a real window manager on a virtual X display,
# driven from outside with xdotool:
# - a box stands above the floating map (which stays on top of other windows)
#   while it is shown, and the map is on top again once the box is closed;
# - a click on the window a box blocks gives the activation back to the box,
#   so that Escape still closes it;
# - the window opens with its frame, title bar included, centred on the screen.
#   check_modal_boxes.sh PROGRAM [WM...]      (window managers: openbox xfwm4)
# Skips (exit code 77) when Xvfb, xdotool, x11-utils or no window manager is
# installed. JEZDOMAT_TEST_DISPLAY pins the display; otherwise Xvfb picks a free one.
set -uo pipefail
APP=$1
shift
WMS=("$@")
[ ${#WMS[@]} -gt 0 ] || WMS=(openbox xfwm4)

source "$(dirname "$0")/common.sh"
require_tools Xvfb xdotool xwininfo xprop dbus-run-session
installed_of "${WMS[@]}"
trap stop_all EXIT
failures=0
fail() { echo "FAIL [$wm]: $*"; failures=$((failures + 1)); }

# Waits up to 15 s (a sanitizer build starts slowly) for a shown window of the
# program whose title matches.
window_named() {
  local id
  for _ in $(seq 150); do
    for id in $(xdotool search --all --pid "$app" --onlyvisible --name "$1" 2>/dev/null); do
      echo "$id"; return 0
    done
    sleep 0.1
  done
  return 1
}
gone() { for _ in $(seq 30); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.1; done; return 1; }
# The window manager's frame around a client: its ancestor that is a child of the root.
frame_of() {
  local w=$1 parent
  while :; do
    parent=$(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id/{print $4}')
    [ -n "$parent" ] && [ $((parent)) -ne 0 ] || return 1
    [ $((parent)) -eq "$root" ] && { printf '%d\n' "$w"; return; }
    w=$parent
  done
}
# Whether the frame of $1 lies above the frame of $2 (the root lists its children topmost first).
above() {
  local a b
  a=$(frame_of "$1"); b=$(frame_of "$2")
  xwininfo -root -children | awk '/^ +0x/{print $1}' | while read -r f; do
    case $(printf '%d' "$f") in
      "$a") echo yes; return ;;
      "$b") echo no; return ;;
    esac
  done | grep -q yes
}
active() { xprop -root _NET_ACTIVE_WINDOW | awk '{printf "%d\n", $NF}'; }

for wm in "${available[@]}"; do
  rt=$(mktemp -d /tmp/jezdomat-desktop.XXXXXX)
  start_xvfb 1024x768x24 "$rt"
  export DISPLAY=$xvfb_display
  root=$(xwininfo -root | awk '/Window id/{printf "%d\n", $4}')
  case $wm in
    # xfwm4 keeps its settings in xfconf, which it reaches over a session bus.
    xfwm4) setsid dbus-run-session -- xfwm4 --compositor=off >"$rt/wm.log" 2>&1 & pids+=($!) ;;
    *) "$wm" >"$rt/wm.log" 2>&1 & pids+=($!) ;;
  esac
  # Ready once it says it can activate windows (up to 15 s on a busy machine).
  ready=
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
      && xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && { ready=1; break; }
    sleep 0.1
  done
  [ -n "$ready" ] || { fail "the window manager did not start"; cat "$rt/wm.log"; stop_all; continue; }
  sleep 0.5
  env LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 XDG_RUNTIME_DIR="$rt" QT_QPA_PLATFORM=xcb "$APP" >/dev/null 2>&1 & app=$!; pids+=($app)
  main=$(window_named '^ Jezdomat$') || { fail "the main window did not show"; stop_all; continue; }
  sleep 0.5
  # The frame as the window manager states it around the client area.
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  if [ -n "$extents" ]; then
    IFS=, read -r left right top bottom <<<"$extents"
    eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/{print "cx="$4} /Absolute upper-left Y/{print "cy="$4} /Width/{print "cw="$2} /Height/{print "ch="$2}')"
    dx=$(( (cx - left) + (left + cw + right) / 2 - 512 )); dy=$(( (cy - top) + (top + ch + bottom) / 2 - 384 ))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the frame is not centred on the screen (off by $dx, $dy)"
  fi
  timeout 5 xdotool windowactivate --sync "$main"; sleep 0.3

  # A click on the blocked main window's menu; the box keeps the keyboard.
  xdotool key alt+n; sleep 0.3; xdotool key alt+p
  if box=$(window_named '^Jezdomat - Informace$'); then
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 40)) $((Y + 8)) click 1; sleep 1
    # (xfwm4 leaves _NET_ACTIVE_WINDOW empty while a modal box is up; the input focus tells.)
    [ "$(active)" = "$box" ] || [ "$(xdotool getwindowfocus)" = "$box" ] \
      || fail "a click on the blocked main window took the activation from the information box"
    xdotool key Escape
    if ! gone "$box"; then
      fail "Escape did not close the information box after the click"
      timeout 5 xdotool windowfocus --sync "$box" key Escape; gone "$box"
    fi
  else
    fail "no information box"
  fi

  # The map torn off over the middle of the window (Ctrl makes it float).
  timeout 5 xdotool windowactivate --sync "$main"; xdotool key alt+m; sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 150)) $((Y + 150)) mousedown 1; sleep 0.2
  xdotool mousemove $((X + 100)) $((Y + 100)); sleep 0.2
  xdotool mousemove $((X + 30)) $((Y + 80)); sleep 0.2
  xdotool keydown ctrl; sleep 0.2; xdotool mouseup 1; xdotool keyup ctrl
  if map=$(window_named '^ $'); then
    sleep 0.5
    # The information box, then the failure report of an empty field.
    timeout 5 xdotool windowactivate --sync "$main"; xdotool key alt+n; sleep 0.3; xdotool key alt+p
    if box=$(window_named '^Jezdomat - Informace$'); then
      sleep 0.5
      above "$box" "$map" || fail "the information box opened under the floating map"
      xdotool key Escape
      gone "$box" || fail "Escape did not close the information box"
      sleep 0.5
      above "$map" "$main" || fail "the floating map is not on top again after the information box"
    else
      fail "no information box with the map floating"
    fi
    timeout 5 xdotool windowactivate --sync "$main"; xdotool key alt+n; sleep 0.3
    timeout 5 xdotool windowactivate --sync "$main"; xdotool key alt+n; sleep 0.3
    xdotool key Tab ctrl+a BackSpace; sleep 0.2; xdotool key alt+p
    if report=$(window_named '^Jezdomat$'); then
      sleep 0.5
      above "$report" "$map" || fail "the failure report opened under the floating map"
      xdotool key Escape; gone "$report" || fail "Escape did not close the failure report"
      sleep 0.5
      above "$map" "$main" || fail "the floating map is not on top again after the failure report"
    else
      fail "no failure report"
    fi
  else
    fail "the map did not float"
  fi
  stop_all
  rm -rf "$rt"
done
[ "$failures" -eq 0 ] && echo "PASS: the frame centred, boxes above the floating map, activation back to the box (${available[*]})"
[ "$failures" -eq 0 ]
