#!/usr/bin/env bash
# The program started where no display can be reached, as from a text console
# or over ssh without X forwarding: one line that says so and names the
# display tried, and a plain failure (1), not Qt's abort; the offscreen
# platform asked for by name still starts it.
#   check_no_display.sh PROGRAM
set -uo pipefail
APP=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A display that nothing serves.
number=
for n in $(seq 7391 7420); do
  [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] \
    && ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && { number=$n; break; }
done
[ -n "$number" ] || { echo "SKIP: no free display number"; exit 77; }
rt=$(mktemp -d /tmp/jezdomat-nodisplay.XXXXXX); chmod 700 "$rt"
trap 'rm -rf "$rt"' EXIT

# try NAME EXPECTED-IN-LINE ENV...: started with only ENV set.
try() {
  local name=$1 named=$2 status lines
  shift 2
  timeout 20 env -i PATH="$PATH" HOME="$rt" XDG_RUNTIME_DIR="$rt" "$@" "$APP" >"$rt/out" 2>"$rt/err"
  status=$?
  lines=$(wc -l <"$rt/err")
  [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1 ($(head -c 300 "$rt/err"))"
  [ "$lines" -eq 1 ] || fail "$name: $lines lines on the error output, not one: $(head -c 300 "$rt/err")"
  grep -q "no display could be reached" "$rt/err" || fail "$name: the line does not say that no display could be reached"
  grep -qF -- "$named" "$rt/err" || fail "$name: the line does not name $named"
}
try "DISPLAY unset" "DISPLAY is not set"
try "DISPLAY unset, text console" "DISPLAY is not set" XDG_SESSION_TYPE=tty
try "DISPLAY served by nothing" "DISPLAY=:$number" DISPLAY=":$number"

# Offscreen by the user's own choice: it starts and runs until stopped.
env -i PATH="$PATH" HOME="$rt" XDG_RUNTIME_DIR="$rt" QT_QPA_PLATFORM=offscreen "$APP" >/dev/null 2>&1 & app=$!
sleep 3
if kill -0 "$app" 2>/dev/null; then kill "$app"; wait "$app" 2>/dev/null; else fail "with QT_QPA_PLATFORM=offscreen it did not start"; fi

[ "$failures" -eq 0 ] && echo "PASS: one line and status 1 where no display can be reached; offscreen still starts"
[ "$failures" -eq 0 ]
