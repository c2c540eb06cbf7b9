#!/usr/bin/env bash
# First-switch benchmark: the time from choosing a page's menu command until
# the page has been painted, the first time in a run, for each of the five
# pages. Every launch measures one page, in a fresh process, under Xvfb.
#   bench/firstswitch.sh [launches per page]
set -euo pipefail
runs=${1:-7}
source "$(dirname "$0")/common.sh"
probe=$root/build/bench/libfirstswitch.so
program=$root/build/release/jezdomat

results=$(xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "
  for i in \$(seq $runs); do
    for command in HM1 HM2 HM3 HM5 HM4; do
      JEZDOMAT_BENCH_COMMAND=\$command LD_PRELOAD=$probe $program
    done
  done" 2>/dev/null | grep '^firstswitch ')

for command in HM1 HM2 HM3 HM5 HM4; do
  page=$(case $command in HM1) echo "Náklady na Cestu";; HM2) echo "Další výpočty";;
    HM3) echo "Informace";; HM5) echo "Mapa";; HM4) echo "O programu";; esac)
  t=$(awk -v c=$command '$2==c {print $3/1000}' <<<"$results" | median)
  printf '%-4s median first switch %6.1f ms   (%d launches)   %s\n' "$command" "$t" "$runs" "$page"
done
