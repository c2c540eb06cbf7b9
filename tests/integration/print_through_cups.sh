#!/usr/bin/env bash
# Prints the trip report through a real print spooler: starts a cupsd of its
# own (configuration, socket, spool and logs in a temporary folder), makes a
# PDF queue that writes into that folder the default printer, lets the program
# print the sample trip there, waits for the job and reads the 21 lines
# back from the PDF. Then two queues that take no job: one set to refuse jobs
# (cupsreject), and one that refuses this user when the job is created; on
# both the program must report "Printer selected is not valid." and no job
# may exist. Last, a temporary folder on a tiny tmpfs, too small for the
# printout: the spooler stops the damaged job, and the program must report it
# too, while a job that waits on a stopped printer is no failure. Queues
# whose backend (one of the test's own) holds each job show that the job is
# followed without blocking the window: a queued call runs and a press beeps
# while it is followed, a job the spooler aborts is reported (on queues named
# with a Czech letter and with a "%" too), the follow ends within its bound
# when the spooler stops answering, and at once when the window closes then,
# and another print of the same user on the same queue at the same moment is
# not taken for the program's job. A spooler that does not answer when Print
# is pressed ends the press with the program's box. A spooler that wants a
# password, to tell of a job or to take it, gets none, and nothing waits on
# the program's terminal for one. The cupsd is stopped again however the
# test ends.
#
# Usage: print_through_cups.sh <printreport executable>
set -euo pipefail

helper=${1:?usage: $0 <printreport executable>}
export PATH="/usr/sbin:/sbin:$PATH"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

for tool in cupsd lpadmin lpstat cupsdisable cancel pdftotext; do
  if ! command -v "$tool" >/dev/null; then
    echo "print_through_cups: $tool is missing (Debian packages cups, cups-client, poppler-utils)" >&2
    exit 1
  fi
done
[ -r "$ppd" ] || { echo "print_through_cups: $ppd is missing (Debian package cups-filters)" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  # cupsd needs root to run its filters as the lp user.
  echo "print_through_cups: must run as root" >&2
  exit 1
fi

source "$(dirname "$0")/../support/privatecups.sh"
work=$(mktemp -d /tmp/jezdomat-cups.XXXXXX)
mkdir -p "$work"/{out,home}
cupsd_pid=
tiny_mounted=
loop_pid=

stop() {
  status=$?
  if [ -n "$loop_pid" ]; then
    kill "$loop_pid" 2>/dev/null || true
  fi
  stop_private_cupsd
  if [ "$status" -ne 0 ] && [ -f "$work/log/error_log" ]; then
    echo "--- cupsd error_log (last lines) ---" >&2
    tail -n 40 "$work/log/error_log" >&2
  fi
  if [ -n "$tiny_mounted" ]; then
    umount -l "$work/tiny" || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT

export HOME="$work/home"
export QT_QPA_PLATFORM=offscreen
start_private_cupsd "$work" || { echo "print_through_cups: cupsd does not answer" >&2; exit 1; }

# A file: device's output, made first: CUPS 2.4.18 opens it without
# creating it (2.4.2 creates it).
file_device() {
  : >"$work/out/$1.pdf"
  echo "file://$work/out/$1.pdf"
}

output="$work/out/Jezdomat.pdf"
lpadmin -p Jezdomat -E -v "$(file_device Jezdomat)" -P "$ppd"
lpadmin -d Jezdomat
lpstat -d

"$helper"

# Wait until the queue is empty, then ask how the job ended.
for _ in $(seq 1 600); do
  [ -z "$(lpstat -o Jezdomat 2>/dev/null)" ] && break
  sleep 0.1
done
if [ -n "$(lpstat -o Jezdomat 2>/dev/null)" ]; then
  echo "print_through_cups: the job did not finish" >&2
  lpstat -l -o Jezdomat >&2 || true
  exit 1
fi
jobs=$(lpstat -W completed -o Jezdomat)
echo "$jobs"
if [ "$(printf '%s\n' "$jobs" | grep -c .)" -ne 1 ]; then
  echo "print_through_cups: expected exactly one completed job" >&2
  exit 1
fi
[ -s "$output" ] || { echo "print_through_cups: the queue wrote no output" >&2; exit 1; }

pages=$(pdfinfo "$output" | awk '/^Pages:/ { print $2 }')
[ "$pages" = 1 ] || { echo "print_through_cups: $pages pages instead of 1" >&2; exit 1; }

# pdftotext leaves out the empty lines 2, 9, 11 and 19.
expected=$(cat <<'TEXT'
Tisk výpočtů z programu Jezdomat (jezdomat.example.com)
===========================================================
Spotřeba paliva 6,2 litrů na 100 km.
Cena paliva 24,50 Kč za litr.
Za jednu jízdu najeto 140 kilometrů.
Počet jízd: 3, počet cestujících: 4.
Další náklady 3 x 120 Kč , celkem 360,00 Kč.
Porovnat s hodnotou 3 x 88 Kč , celkem 264,00 Kč.
===========================================================
Spotřeba na 1 km je 0,06 l paliva.
Cena za 1 km je 1,50 Kč.
Na jednu jízdu se spotřebuje 8,68 l paliva.
Podíl 1 cestujícího z celkové ceny je 249,50 Kč.
Podíl 1 cestujícího na 1 jízdu je 83,20 Kč.
Celkem najeto 420,00 km a spotřebováno 26,04 l paliva.
Výsledek porovnání: 734,00 Kč.
CELKOVÁ CENA: 998,00 Kč.
TEXT
)
printed=$(pdftotext -layout "$output" - | sed -e 's/[[:space:]]*$//' -e 's/^[[:space:]]*//' | grep -v '^$')
if [ "$printed" != "$expected" ]; then
  echo "print_through_cups: the printout differs from the report" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$printed") >&2 || true
  exit 1
fi
echo "print_through_cups: one job, one page, the report's lines in order"

# A queue that takes no job: the program reports the printer as not valid,
# no job exists and the queue writes nothing.
refused() {
  local queue=$1
  lpadmin -d "$queue"
  if ! "$helper" --refused; then
    echo "print_through_cups: a job refused by $queue was not reported" >&2
    exit 1
  fi
  if [ -n "$(lpstat -W all -o "$queue" 2>/dev/null)" ]; then
    echo "print_through_cups: $queue has a job" >&2
    lpstat -W all -o "$queue" >&2
    exit 1
  fi
  [ ! -s "$work/out/$queue.pdf" ] || { echo "print_through_cups: $queue wrote output" >&2; exit 1; }
}

# Set to refuse jobs (cupsreject): the spooler refuses to make the job.
lpadmin -p Odmita -E -v "$(file_device Odmita)" -P "$ppd"
cupsreject Odmita
refused Odmita

# Takes jobs, but not from this user: the refusal comes when the job is made.
lpadmin -p Zakazana -E -v "$(file_device Zakazana)" -P "$ppd" -u allow:nobody
refused Zakazana
if ! grep '/printers/Zakazana' "$work/log/access_log" | grep -q 'Create-Job client-error'; then
  echo "print_through_cups: no job creation was refused on Zakazana" >&2
  exit 1
fi
echo "print_through_cups: both refused jobs reported, no job on either queue"

# A stopped printer keeps the job until it is started again: that job was
# handed over, and the program says nothing.
lpadmin -p Zastavena -E -v "$(file_device Zastavena)" -P "$ppd"
cupsdisable Zastavena
lpadmin -d Zastavena
"$helper" || { echo "print_through_cups: a job held by a stopped printer was reported" >&2; exit 1; }
[ "$(lpstat -o Zastavena | grep -c .)" = 1 ] || { echo "print_through_cups: no job waits on Zastavena" >&2; exit 1; }
cancel -a Zastavena
echo "print_through_cups: a job waiting on a stopped printer counts as handed over"

# A queue whose printer holds each job 4 s, longer than the program follows
# it: the window answers while the job is followed, and the job counts as
# printed at the end of the follow.
lpadmin -p Pomala -E -v "hold:/4/0/$work/marks" -P "$ppd"
lpadmin -d Pomala
"$helper" --while-followed || { echo "print_through_cups: the window did not answer while the job was followed" >&2; exit 1; }
echo "print_through_cups: a queued call ran and a press beeped while the job was followed"

# A job that the spooler aborts once its printer has started on it: its
# backend fails at once, so that the job ends well within the follow on a
# loaded machine too.
lpadmin -p Chybna -E -v "hold:/0/1/$work/marks" -P "$ppd" -o printer-error-policy=abort-job
lpadmin -d Chybna
"$helper" --refused || { echo "print_through_cups: an aborted job was not reported" >&2; exit 1; }

# The same on queues whose names the spooler's address must encode: a job
# printed there is found and counts as printed, an aborted one is reported.
for queue in Tiskárna 'Q%41'; do
  lpadmin -p "$queue" -E -v "hold:/0/0/$work/marks" -P "$ppd" -o printer-error-policy=abort-job
  lpadmin -d "$queue"
  "$helper" || { echo "print_through_cups: a job printed on $queue was reported" >&2; exit 1; }
  lpadmin -p "$queue" -v "hold:/0/1/$work/marks"
  "$helper" --refused || { echo "print_through_cups: an aborted job on $queue was not reported" >&2; exit 1; }
done
echo "print_through_cups: a job aborted by the spooler reported, on Chybna, Tiskárna and Q%41"

# The spooler stops answering once it has the job: the follow ends within its
# bound all the same, and closing the window meanwhile ends it at once. The
# job counts as printed.
answerless() {
  # The mark must come from this job's backend, not from an earlier job's.
  cancel -a Pomala
  sleep 0.5
  rm -f "$work/marks/started" "$work/close"
  JEZDOMAT_CLOSE_WHEN="$work/close" "$helper" "$@" &
  local helper_pid=$!
  for _ in $(seq 1 200); do
    [ -e "$work/marks/started" ] && break
    sleep 0.05
  done
  kill -STOP "$cupsd_pid"
  # Well inside a request that the spooler does not answer.
  sleep 0.3
  touch "$work/close"
  local waited=0
  while kill -0 "$helper_pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -CONT "$cupsd_pid"
  if ! wait "$helper_pid"; then
    echo "print_through_cups: the print $* did not end in time while the spooler did not answer" >&2
    exit 1
  fi
}
lpadmin -d Pomala
answerless --bounded
answerless --close
echo "print_through_cups: the follow ends within 3 s while the spooler does not answer, and at once when the window closes"

# The spooler stops answering before Print is pressed: the press ends with
# the program's box after its bound, without a print dialog, and the window
# runs its events meanwhile. The spooler is let go on after 6 s whatever the
# program does.
cancel -a Pomala
kill -STOP "$cupsd_pid"
"$helper" --unanswered &
helper_pid=$!
for _ in $(seq 1 60); do
  kill -0 "$helper_pid" 2>/dev/null || break
  sleep 0.1
done
kill -CONT "$cupsd_pid"
if ! wait "$helper_pid"; then
  echo "print_through_cups: a spooler that did not answer before the dialog was not reported" >&2
  exit 1
fi
echo "print_through_cups: a spooler that does not answer when Print is pressed ends the press with a box"

# A spooler that wants a password, to tell of the job (Heslo) or to take it
# (HesloTisk): the program never asks for one on its terminal (script gives
# it one, whose input stays open and silent). A job that the spooler told of
# to no one counts as handed over; one that it did not take is reported.
# Where the spooler takes the socket's credentials, it never asks libcups
# for a password here.
mkfifo "$work/silent"
asked_for_password() {
  local queue=$1 policy=$2
  shift 2
  lpadmin -p "$queue" -E -v "hold:/0/0/$work/marks" -P "$ppd" -o printer-op-policy="$policy"
  lpadmin -d "$queue"
  sleep 60 >"$work/silent" &
  local silent_pid=$! status=0
  script -qec "$helper $*" "$work/terminal-$queue" <"$work/silent" >/dev/null 2>&1 || status=$?
  kill "$silent_pid" 2>/dev/null || true
  if [ "$status" -ne 0 ] || grep -aqi 'password\|heslo pro' "$work/terminal-$queue"; then
    echo "print_through_cups: the print on $queue, which wants a password, did not end as it should, or asked" >&2
    cat "$work/terminal-$queue" >&2
    exit 1
  fi
}
if [ "$peer_credentials" = off ]; then
  asked_for_password Heslo heslo
  if ! grep -q '" 401 .*Get-Jobs' "$work/log/access_log"; then
    echo "print_through_cups: the spooler never asked for a password on Heslo" >&2
    exit 1
  fi
  asked_for_password HesloTisk heslo-tisk --refused
  if ! grep -q '" 401 .*Create-Job' "$work/log/access_log"; then
    echo "print_through_cups: the spooler never asked for a password on HesloTisk" >&2
    exit 1
  fi
  echo "print_through_cups: a spooler that wants a password gets none, and the print ends"
else
  echo "print_through_cups: skipped the spooler that wants a password: this cupsd takes the socket's credentials" >&2
fi

# Another program of the same user prints on the same queue every 0.1 s, a
# damaged file that the spooler aborts: the program's own job is printed,
# and no failure is reported.
head -c 1500 "$output" >"$work/damaged.pdf"
lpadmin -p Sdilena -E -v "hold:/0/0/$work/marks" -P "$ppd" -o printer-error-policy=abort-job
lpadmin -d Sdilena
while :; do lp -d Sdilena "$work/damaged.pdf" >/dev/null 2>&1 || true; sleep 0.1; done &
loop_pid=$!
sleep 0.5
"$helper" || { echo "print_through_cups: another program's damaged job was taken for ours" >&2; exit 1; }
kill "$loop_pid"
wait "$loop_pid" 2>/dev/null || true
loop_pid=
if [ "$(lpstat -W all -o Sdilena | grep -c .)" -lt 4 ]; then
  echo "print_through_cups: the other program printed too little meanwhile" >&2
  exit 1
fi
echo "print_through_cups: another program's damaged jobs on the same queue are not taken for ours"

# A temporary folder with room for only part of the printout: Qt's spool
# file is cut short and the spooler stops the job as damaged. The program
# reports the printer as not valid and nothing is printed.
mkdir "$work/tiny"
if ! mount -t tmpfs -o size=8k,mode=1777 tmpfs "$work/tiny"; then
  # As in tst_savematrix: a container without the right to mount skips this.
  echo "print_through_cups: skipped the full temporary folder: cannot mount a tmpfs here" >&2
  exit 0
fi
tiny_mounted=1
lpadmin -p Plna -E -v "$(file_device Plna)" -P "$ppd"
lpadmin -d Plna
if ! TMPDIR="$work/tiny" "$helper" --refused; then
  echo "print_through_cups: a job cut short in a full temporary folder was not reported" >&2
  lpstat -W all -l -o Plna >&2 || true
  exit 1
fi
[ ! -s "$work/out/Plna.pdf" ] || { echo "print_through_cups: Plna printed something" >&2; exit 1; }
echo "print_through_cups: a printout cut short in a full temporary folder reported"

# The same, while another program of the same user prints a good file on the
# same queue every 0.1 s: its jobs do not hide the program's damaged one.
lpadmin -p Plna2 -E -v "hold:/0/0/$work/marks" -P "$ppd" -o printer-error-policy=abort-job
lpadmin -d Plna2
echo "a good file" >"$work/good.txt"
while :; do lp -d Plna2 -o raw "$work/good.txt" >/dev/null 2>&1 || true; sleep 0.1; done &
loop_pid=$!
sleep 0.5
if ! TMPDIR="$work/tiny" "$helper" --refused; then
  echo "print_through_cups: another program's good jobs hid our damaged one" >&2
  exit 1
fi
echo "print_through_cups: another program's good jobs on the same queue do not hide ours"
