# Shared by the desktop tests, which source it: the tools a test needs, the
# window managers or compositors it can try, its processes and its Xvfb.

# Skips the test (exit code 77) unless every one of the tools is installed.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (packages-test.txt)"; exit 77; }
  done
}

# Sets available to those of the programs that are installed; skips the test
# when none is.
installed_of() {
  local program
  available=()
  for program; do
    if command -v "$program" >/dev/null; then available+=("$program"); else echo "no $program: not tried"; fi
  done
  [ ${#available[@]} -gt 0 ] || { echo "SKIP: none of $* is installed"; exit 77; }
}

# The test's background processes, ended last first. A process started under
# setsid leads a group of its own, ended whole: the bus that dbus-run-session
# starts outlives it otherwise.
pids=()
stop_all() {
  local i
  for ((i=${#pids[@]}-1; i>=0; i--)); do
    kill -- "-${pids[i]}" 2>/dev/null || kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null
  done
  pids=()
}

# start_xvfb SIZE FOLDER: an Xvfb of the test's own on JEZDOMAT_TEST_DISPLAY,
# or on a display it picks itself (written into FOLDER), set in xvfb_display
# once it answers. -noreset: Xvfb otherwise resets when its last client
# leaves (the probe here), and a window manager that connects meanwhile is
# turned away.
start_xvfb() {
  local size=$1 folder=$2
  if [ -n "${JEZDOMAT_TEST_DISPLAY:-}" ]; then
    Xvfb "$JEZDOMAT_TEST_DISPLAY" -screen 0 "$size" -nolisten tcp -noreset >/dev/null 2>&1 & pids+=($!)
    xvfb_display=$JEZDOMAT_TEST_DISPLAY
  else
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$folder/display" >/dev/null 2>&1 & pids+=($!)
    for _ in $(seq 50); do [ -s "$folder/display" ] && break; sleep 0.1; done
    xvfb_display=:$(cat "$folder/display")
  fi
  for _ in $(seq 50); do DISPLAY=$xvfb_display xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
}
