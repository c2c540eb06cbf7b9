#!/usr/bin/env bash
# Responsiveness benchmark: the longest time the window cannot answer during
# each action (the longest gap between the beats of a 5 ms timer on the event
# loop), in the release build under Xvfb, with a cupsd of its own. A preloaded
# probe (responsiveness.cpp) drives the actions through the program's own
# controls and answers its dialogs. Needs root (cupsd), xdotool, and the
# packages of scripts/packages-nodisplay.txt and packages-test.txt.
#   bench/responsiveness.sh [BUILD] [RUNS]   (BUILD: the folder with the jezdomat
#                                             to measure, default build/release;
#                                             SERVERNUM=N: the X display, default 84)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
runs=${2:-5}
program=$build/jezdomat
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "must run as root (cupsd)" >&2; exit 1; }
export PATH="/usr/sbin:/sbin:$PATH"
cmake -S "$root/bench" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/bench" >/dev/null
probe=$root/build/bench/libresponsiveness.so
source "$root/tests/support/privatecups.sh"

work=$(mktemp -d /tmp/jezdomat-responsiveness.XXXXXX)
xvfb_pid=
finish() {
  stop_private_cupsd
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

start_private_cupsd "$work"
# Raw queues, so that the only difference is the backend: one that takes a job
# at once, one that holds it.
lpadmin -p Instant -E -v file:///dev/null -m raw 2>/dev/null
lpadmin -p Slow -E -v "hold:/4/0/$work/marks" -m raw 2>/dev/null
lpadmin -d Instant

export DISPLAY=:${SERVERNUM:-84}
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 & xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/reports" "$work/home"
for i in $(seq "$runs"); do
  HOME=$work/home XDG_CONFIG_HOME=$work/home LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    JEZDOMAT_BENCH_FOLDER=$work/reports JEZDOMAT_BENCH_PRINTERS=Instant,Slow \
    JEZDOMAT_BENCH_SPOOLER=$cupsd_pid \
    LD_PRELOAD=$probe timeout 120 "$program" 2>"$work/stderr-$i" | grep '^stall' >>"$work/results" \
    || { echo "run $i failed:" >&2; cat "$work/stderr-$i" >&2; exit 1; }
  grep -a '^responsiveness:' "$work/stderr-$i" >&2 || true
  cancel -a 2>/dev/null || true
done

# One row per action: median and worst of the runs, and apart from them the
# longest call of QPainter::end() for a printout (on the window's thread or
# the action's worker).
printf '%9s %9s %15s  %s\n' "median ms" "worst ms" "QPainter::end ms" action
awk -F'\t' '{print $2}' "$work/results" | awk '!seen[$0]++' | while IFS= read -r action; do
  awk -F'\t' -v a="$action" '$2==a {print $3, $4}' "$work/results" | sort -n | awk -v a="$action" '
    {s[NR]=$1; if ($1 > w) w = $1; if ($2 > e) e = $2}
    END {m = (NR % 2) ? s[(NR+1)/2] : (s[NR/2] + s[NR/2+1]) / 2
         printf "%9.1f %9.1f %15s  %s\n", m, w, (e > 0 ? sprintf("%.1f", e) : "-"), a}'
done
echo "($runs runs of $program)"
