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
# setsid leads a group of its own, ended whole and waited for until none of it
# is left (killed after 3 s): the bus that dbus-run-session starts outlives it
# otherwise, and a window manager still running would take the next display
# of the same number.
pids=()
stop_all() {
  local i
  for ((i=${#pids[@]}-1; i>=0; i--)); do
    if kill -- "-${pids[i]}" 2>/dev/null; then
      for _ in $(seq 30); do kill -0 -- "-${pids[i]}" 2>/dev/null || break; sleep 0.1; done
      kill -KILL -- "-${pids[i]}" 2>/dev/null
    else
      kill "${pids[i]}" 2>/dev/null
    fi
    wait "${pids[i]}" 2>/dev/null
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

# Whether X display :N is free: no lock file, no socket in the file system or
# in the abstract namespace (which a server in another file system view holds).
display_free() {
  [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ] \
    && ! grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

# start_kwin_wayland FOLDER: KWin as a Wayland compositor on a virtual screen
# of 1024 x 768, with its XWayland server on JEZDOMAT_TEST_DISPLAY or on a free
# display it is given (KWin would otherwise take the first free one, perhaps
# :0). Sets xwayland_display once the server answers; returns 1 when KWin
# cannot start here. The program file carries a file capability that a
# container may refuse to execute; a copy without it runs as long as it keeps
# its name. The display's sockets are opened here and handed over
# (--xwayland-fd), since KWin opens them itself only for a display it picks.
start_kwin_wayland() {
  local folder=$1 number
  mkdir -p "$folder/bin" && cp /usr/bin/kwin_wayland "$folder/bin/kwin_wayland" || return 1
  if [ -n "${JEZDOMAT_TEST_DISPLAY:-}" ]; then
    number=${JEZDOMAT_TEST_DISPLAY#:}
  else
    for number in $(seq 140 199) none; do display_free "$number" && break; done
    [ "$number" != none ] || return 1
  fi
  display_free "$number" || { echo "display :$number is taken"; return 1; }
  printf '%10d\n' $$ >"/tmp/.X$number-lock"
  lock_files+=("/tmp/.X$number-lock")
  mkdir -p /tmp/.X11-unix
  KDE_DEBUG=1 XDG_RUNTIME_DIR=$folder setsid dbus-run-session -- python3 - "$number" "$folder/bin/kwin_wayland" \
    --virtual --xwayland --socket=jezdomat-test --width=1024 --height=768 \
    --xwayland-display=":$number" >"$folder/compositor.log" 2>&1 <<'PYTHON' & pids+=($!)
import os, socket, sys
number, program, *arguments = sys.argv[1:]
path = "/tmp/.X11-unix/X" + number
sockets = []
for name in (path, "\0" + path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(name)
    s.listen(16)
    os.set_inheritable(s.fileno(), True)
    sockets.append(s)
    arguments.append("--xwayland-fd=%d" % s.fileno())
os.execv(program, [program] + arguments)
PYTHON
  lock_files+=("/tmp/.X11-unix/X$number")
  xwayland_display=:$number
  for _ in $(seq 150); do
    DISPLAY=$xwayland_display xwininfo -root >/dev/null 2>&1 && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
lock_files=()
remove_lock_files() { rm -f "${lock_files[@]}"; lock_files=(); }
