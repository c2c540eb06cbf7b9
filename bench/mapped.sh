#!/usr/bin/env bash
# Launch until the main window is first painted, under a window manager, for
# the centring at start: the window waits for the window manager to tell the
# frame's size. "silent" is a window manager that announces
# _NET_REQUEST_FRAME_EXTENTS and never answers (only the announcement on the
# root window, nothing manages the windows).
#   bench/mapped.sh [runs] [wm...]     (wm: openbox xfwm4 silent, default all three;
#                                       SERVERNUM=N: the X display, default 81;
#                                       PROGRAM=path[:path...]: other builds, launched
#                                       in turn, each measured on its own)
set -euo pipefail
runs=${1:-15}
shift || true
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(openbox xfwm4 silent)
source "$(dirname "$0")/common.sh"
probe=$root/build/bench/libfirstpaint.so
IFS=: read -r -a programs <<<"${PROGRAM:-$root/build/release/jezdomat}"
export DISPLAY=:${SERVERNUM:-81}

pids=()
stop_all() { # last started first; the group of a process started under setsid
  local i
  for ((i=${#pids[@]}-1; i>=0; i--)); do
    kill -- "-${pids[i]}" 2>/dev/null || kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}
trap stop_all EXIT

for wm in "${wms[@]}"; do
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 & pids+=($!)
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  case $wm in
    silent) xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_REQUEST_FRAME_EXTENTS ;;
    xfwm4) setsid dbus-run-session -- xfwm4 --compositor=off >/dev/null 2>&1 & pids+=($!) ;;
    *) setsid "$wm" >/dev/null 2>&1 & pids+=($!) ;;
  esac
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_REQUEST_FRAME_EXTENTS && break
    sleep 0.1
  done
  sleep 0.5
  : >"$root/build/bench/mapped.times"
  for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
      start=$(date +%s%N)
      end=$(LD_PRELOAD=$probe QT_QPA_PLATFORM=xcb "$program" 2>/dev/null | sed -n 's/^firstpaint //p')
      echo "$program $(( (end - start) / 1000 ))" >>"$root/build/bench/mapped.times"
    done
  done
  for program in "${programs[@]}"; do
    awk -v p="$program" '$1==p {print $2}' "$root/build/bench/mapped.times" | sort -n \
      | awk -v wm="$wm" -v p="$program" '{a[NR]=$1/1000} END {
        m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2
        printf "%-8s median %6.1f ms, %6.1f-%6.1f ms (%d launches) %s\n", wm, m, a[1], a[NR], NR, p }'
  done
  stop_all
done
