#!/usr/bin/env bash
# The program's modal boxes and its floating map under real window managers on
# a virtual X display, driven from outside with xdotool:
# - the window opens with its frame, title bar included, centred on the screen;
# - clicks on the window that a box blocks leave the keyboard with the box, so
#   that Enter still closes it, and the window's keys (Alt+P, Alt+M, Alt+I)
#   work at once after it;
# - the map torn off floats, and stays shown;
# - a box stands above the floating map (which stays on top of other windows)
#   while it is shown, and the map is on top again once the box is closed;
# - the floating map dropped on the map area docks again.
#   check_modal_boxes.sh PROGRAM [WM...]
# Window managers: openbox, xfwm4, kwin_x11, mutter (on X11, in a D-Bus session
# of their own) and kwin_wayland (KWin as a Wayland compositor on a virtual
# screen, the program on its XWayland; there xdotool's clicks reach the X
# server only, not the compositor, so the clicks are not tried). Each is
# tried where it is installed. Skips (exit code 77) when Xvfb, xdotool,
# x11-utils, imagemagick or every window manager is missing.
# JEZDOMAT_TEST_DISPLAY pins the display (Xvfb's, or KWin's XWayland);
# otherwise a free one is picked.
set -uo pipefail
APP=$1
shift
WMS=("$@")
[ ${#WMS[@]} -gt 0 ] || WMS=(openbox xfwm4 kwin_x11 mutter kwin_wayland)

source "$(dirname "$0")/common.sh"
require_tools Xvfb xdotool xwininfo xprop dbus-run-session import compare
installed_of "${WMS[@]}"
trap 'stop_all; remove_lock_files' EXIT
failures=0
skipped=0
tried=()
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
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
gone() { for _ in $(seq 30); do viewable "$1" || return 0; sleep 0.1; done; return 1; }
# Window ids as numbers; xprop and xwininfo write them in hex, which the
# shell converts (not every awk does).
number() { echo $(($1)); }
# The window manager's frame around a client: its ancestor that is a child of
# the root (the client itself where nothing reparents it, as under XWayland).
frame_of() {
  local w=$1 parent
  while :; do
    parent=$(xwininfo -children -id "$w" 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] && [ $((parent)) -ne 0 ] || return 1
    [ $((parent)) -eq "$root" ] && { number "$w"; return; }
    w=$parent
  done
}
# Whether the frame of $1 lies above the frame of $2 (the root lists its children topmost first).
above() {
  local a b f
  a=$(frame_of "$1"); b=$(frame_of "$2")
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r f; do
    case $((f)) in
      "$a") echo yes; return ;;
      "$b") echo no; return ;;
    esac
  done | grep -q yes
}
active() { number "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')"; }
# Whether the keyboard is with window $1: it is active, or it has the input
# focus (xfwm4 leaves _NET_ACTIVE_WINDOW empty while a modal box is up).
has_keyboard() { [ "$(active)" = "$1" ] || [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# The main window's picture, and whether two of them differ (a page switched).
snap() { import -window "$main" "$rt/$1.png" 2>/dev/null; }
differs() {
  local changed
  changed=$(compare -metric AE "$rt/$1.png" "$rt/$2.png" null: 2>&1)
  # "1234 (0.01)"; ImageMagick 7.1.2 writes the count with a fraction.
  changed=${changed%% *}
  [ "${changed%%.*}" -gt 2000 ] 2>/dev/null
}

for wm in "${available[@]}"; do
  rt=$(mktemp -d /tmp/jezdomat-desktop.XXXXXX); chmod 700 "$rt"
  # Settings of the test's own: none of the user's, none written for them.
  export XDG_CONFIG_HOME=$rt/config XDG_CACHE_HOME=$rt/cache
  nested=
  # Mutter dropped its X11 window manager in version 49.
  if [ "$wm" = mutter ] && ! mutter --help 2>&1 | grep -q -- --x11; then
    echo "mutter $(mutter --version 2>/dev/null | sed -n 's/^mutter //p') has no X11 window manager: not tried"
    skipped=$((skipped + 1)); rm -rf "$rt"; continue
  fi
  if [ "$wm" = kwin_wayland ]; then
    if ! start_kwin_wayland "$rt"; then
      echo "KWin on Wayland does not start here: not tried"; tail -5 "$rt/compositor.log"
      skipped=$((skipped + 1)); stop_all; remove_lock_files; rm -rf "$rt"; continue
    fi
    export DISPLAY=$xwayland_display
    nested=1
    # Newer XWayland servers hand XTEST's input to the compositor (through
    # libei), which takes none here: a window of xev's tells whether a key
    # from xdotool reaches a client at all.
    xev -name jezdomat-key-probe -event keyboard >"$rt/xev.log" 2>&1 & probe=$!
    probe_window=
    for _ in $(seq 50); do probe_window=$(xdotool search --name '^jezdomat-key-probe$' 2>/dev/null | head -1); [ -n "$probe_window" ] && break; sleep 0.1; done
    [ -z "$probe_window" ] || { timeout 5 xdotool windowactivate --sync "$probe_window"; sleep 0.3; xdotool key a; sleep 0.5; }
    kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
    if ! grep -q KeyPress "$rt/xev.log"; then
      echo "xdotool's keys do not reach the clients of KWin's XWayland: not tried"
      skipped=$((skipped + 1)); stop_all; remove_lock_files; rm -rf "$rt"; continue
    fi
  else
    start_xvfb 1024x768x24 "$rt"
    export DISPLAY=$xvfb_display
    case $wm in
      # xfwm4 keeps its settings in xfconf, which it reaches over a session bus;
      # KWin and Mutter want one too.
      xfwm4) setsid dbus-run-session -- xfwm4 --compositor=off >"$rt/wm.log" 2>&1 & pids+=($!) ;;
      # KDE_DEBUG: no crash handler, which would start KWin again once its
      # display has gone, on the next display of the same number.
      kwin_x11) KDE_DEBUG=1 setsid dbus-run-session -- kwin_x11 --replace >"$rt/wm.log" 2>&1 & pids+=($!) ;;
      mutter) setsid dbus-run-session -- mutter --x11 --replace >"$rt/wm.log" 2>&1 & pids+=($!) ;;
      *) "$wm" >"$rt/wm.log" 2>&1 & pids+=($!) ;;
    esac
  fi
  root=$(number "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")
  # Ready once it says it can activate windows (up to 15 s on a busy machine).
  ready=
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
      && xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && { ready=1; break; }
    sleep 0.1
  done
  [ -n "$ready" ] || { fail "the window manager did not start"; cat "$rt/wm.log"; stop_all; remove_lock_files; continue; }
  sleep 1
  env LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 XDG_RUNTIME_DIR="$rt" QT_QPA_PLATFORM=xcb "$APP" >"$rt/app.log" 2>&1 & app=$!; pids+=($app)
  main=$(window_named '^ Jezdomat$') || { fail "the main window did not show"; stop_all; remove_lock_files; continue; }
  sleep 1
  # The frame as the window manager states it around the client area.
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  if [ -n "$extents" ]; then
    IFS=, read -r left right top bottom <<<"$extents"
    eval "$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\)/cx=\1/p;
      s/.*Absolute upper-left Y: *\(-*[0-9]*\)/cy=\1/p; s/^ *Width: *\([0-9]*\)/cw=\1/p; s/^ *Height: *\([0-9]*\)/ch=\1/p')"
    dx=$(( (cx - left) + (left + cw + right) / 2 - 512 )); dy=$(( (cy - top) + (top + ch + bottom) / 2 - 384 ))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the frame is not centred on the screen (off by $dx, $dy; frame $extents)"
  else
    echo "[$wm] no _NET_FRAME_EXTENTS: the centring not tried"
  fi
  timeout 5 xdotool windowactivate --sync "$main"; sleep 0.3

  # Ten clicks on the blocked main window's menu; the box keeps the keyboard,
  # and once Enter has closed it the window's keys work without a click.
  xdotool key alt+n; sleep 0.3; xdotool key alt+p
  if box=$(window_named '^Jezdomat - Informace$'); then
    sleep 0.5
    if [ -n "$nested" ]; then
      echo "[$wm] xdotool's clicks do not reach the compositor: the clicks on the blocked window not tried"
    else
      eval "$(xdotool getwindowgeometry --shell "$main")"
      for _ in $(seq 10); do xdotool mousemove $((X + 40)) $((Y + 8)) click 1; sleep 0.1; done
      sleep 1
      has_keyboard "$box" || fail "clicks on the blocked main window took the keyboard from the information box"
    fi
    xdotool key Return
    if gone "$box"; then
      sleep 0.5
      snap before
      xdotool key alt+p
      if again=$(window_named '^Jezdomat - Informace$'); then
        xdotool key Return; gone "$again" || fail "Enter did not close the information box opened again"
      else
        fail "Alt+P did nothing after the information box was closed"
      fi
      sleep 0.5
      xdotool key alt+m; sleep 0.7; snap map
      differs before map || fail "Alt+M did not show the map after the information box was closed"
      xdotool key alt+i; sleep 0.7; snap info
      differs map info || fail "Alt+I did not switch the page after the information box was closed"
    else
      fail "Enter did not close the information box after the clicks"
      timeout 5 xdotool windowfocus --sync "$box" key Return; gone "$box"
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
    # (KWin 5 used to hide it a moment after the drop.)
    sleep 1.5
    viewable "$map" || fail "the floating map was hidden after the drop ($(xprop -id "$map" _NET_WM_STATE))"
    # The information box, then the failure report of an empty field.
    timeout 5 xdotool windowactivate --sync "$main"; xdotool key alt+n; sleep 0.3; xdotool key alt+p
    if box=$(window_named '^Jezdomat - Informace$'); then
      sleep 0.5
      above "$box" "$map" || fail "the information box opened under the floating map"
      xdotool key Return
      gone "$box" || fail "Enter did not close the information box"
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

    # Docked back: dragged from its middle onto the map area.
    timeout 5 xdotool windowactivate --sync "$main"; xdotool key alt+m; sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$map")"
    mx=$((X + WIDTH / 2)) my=$((Y + HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove "$mx" "$my" mousedown 1; sleep 0.2
    for i in 1 2 3 4; do
      xdotool mousemove $((mx + (X + 250 - mx) * i / 4)) $((my + (Y + 200 - my) * i / 4)); sleep 0.15
    done
    xdotool mouseup 1
    gone "$map" || fail "the map dropped on the map area did not dock"
  else
    fail "the map did not float"
  fi
  tried+=("$wm")
  stop_all
  remove_lock_files
  rm -rf "$rt"
done
[ "$skipped" -lt ${#available[@]} ] || { echo "SKIP: no window manager could be started"; exit 77; }
[ "$failures" -eq 0 ] && echo "PASS: the frame centred, the keyboard with the box and back, the map floating, boxes above it, docked again (${tried[*]})"
[ "$failures" -eq 0 ]
