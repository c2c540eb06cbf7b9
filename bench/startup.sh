#!/usr/bin/env bash
# Start-up benchmark: the time from launch until the main window is first
# painted, and the peak memory, for Jezdomat and for an empty Qt window of the
# same size, measured alternately in one Xvfb session.
#   bench/startup.sh [runs]     (SERVERNUM=N: the first X display to try, default 99;
#                                PROGRAM=path: another build of the program to measure)
set -euo pipefail
runs=${1:-15}
source "$(dirname "$0")/common.sh"
probe=$root/build/bench/libfirstpaint.so
program=${PROGRAM:-$root/build/release/jezdomat}

measure() { # program -> "milliseconds peak-kB"
  local start end out
  start=$(date +%s%N)
  out=$( { LD_PRELOAD=$probe /usr/bin/time -f "peak %M" "$1" 2>&1; } )
  end=$(sed -n 's/^firstpaint //p' <<<"$out")
  echo "$(( (end - start) / 1000 )) $(sed -n 's/^peak //p' <<<"$out")"
}

# xvfb-run goes through sh, which drops exported functions: pass it the text.
results=$(xvfb-run -a -n "${SERVERNUM:-99}" -s "-screen 0 1024x768x24 -noreset" bash -c "
  probe=$probe
  $(declare -f measure)
  for i in \$(seq $runs); do
    echo \"jezdomat \$(measure $program)\"
    echo \"empty \$(measure $root/build/bench/emptywindow)\"
  done" 2>/dev/null)

for what in jezdomat empty; do
  t=$(awk -v w=$what '$1==w {print $2/1000}' <<<"$results" | median)
  m=$(awk -v w=$what '$1==w {print $3}' <<<"$results" | median)
  printf '%-9s median start-up %7.1f ms   median peak memory %7d kB\n' "$what" "$t" "$m"
  eval "${what}_t=$t; ${what}_m=$m"
done
awk -v a="$jezdomat_t" -v b="$empty_t" -v c="$jezdomat_m" -v d="$empty_m" \
  'BEGIN {printf "ratio     start-up %.2f x   peak memory %.2f x   (%d runs each)\n", a/b, c/d, '"$runs"'}'
