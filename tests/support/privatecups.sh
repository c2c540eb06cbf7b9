# Sourced by the print test and the responsiveness benchmark.
# start_private_cupsd FOLDER starts a cupsd of its own in FOLDER (configuration,
# socket, spool, logs, its own backends), points CUPS_SERVER at it and sets
# cupsd_pid; stop_private_cupsd ends it. Needs root, as cupsd runs its filters
# as lp. Besides the system's backends it has one of its own,
# hold:/SECONDS/STATUS/MARKS: it notes in MARKS that it started (a file
# "started"; FOLDER/marks is made for it), holds the job SECONDS, drops it and
# exits with STATUS (1 fails the job). A queue under the policy "heslo"
# (lpadmin -o printer-op-policy=heslo) takes jobs from anyone but tells of
# them only to a user who gives a password; one under "heslo-tisk" takes
# jobs only from such a user (or, where peer_credentials is "on", from a
# client whose socket shows who it is).
start_private_cupsd() {
  local work=$1 part
  # The filters run as lp and must reach the spool below this folder.
  chmod 755 "$work"
  mkdir -p "$work"/{etc,etc/ppd,etc/ssl,spool,spool/tmp,cache,state,log,lib/backend,marks}
  for part in /usr/lib/cups/*; do
    [ "$(basename "$part")" = backend ] || ln -s "$part" "$work/lib/"
  done
  ln -s /usr/lib/cups/backend/* "$work/lib/backend/"
  cat >"$work/lib/backend/hold" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct hold "Unknown" "Jezdomat: holds each job"'
  exit 0
fi
rest=${DEVICE_URI#hold:/}
seconds=${rest%%/*}
rest=${rest#*/}
status=${rest%%/*}
touch "/${rest#*/}/started"
sleep "$seconds"
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >/dev/null
exit "$status"
BACKEND
  chmod 755 "$work/lib/backend/hold"
  # The backend runs as lp.
  chmod 1777 "$work/marks"
  cat >"$work/cups-files.conf" <<CONF
ServerRoot $work/etc
ServerBin $work/lib
ServerKeychain $work/etc/ssl
StateDir $work/state
CacheDir $work/cache
RequestRoot $work/spool
TempDir $work/spool/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
  cat >"$work/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel info
AccessLogLevel all
Browsing No
WebInterface No
DefaultShared No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy heslo>
  <Limit Get-Jobs Get-Job-Attributes>
    AuthType Basic
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy heslo-tisk>
  <Limit Create-Job Print-Job Send-Document>
    AuthType Basic
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # A password, not the socket's credentials, is what the policy "heslo"
  # wants. CUPS 2.4.2 and 2.4.18 take the setting in cups-files.conf; Debian
  # 13's 2.4.10 knows it in neither file, and takes the credentials:
  # peer_credentials says which.
  echo "PeerCred off" >>"$work/cups-files.conf"
  peer_credentials=off
  if ! /usr/sbin/cupsd -t -c "$work/cupsd.conf" -s "$work/cups-files.conf" >/dev/null 2>&1; then
    sed -i '/^PeerCred off$/d' "$work/cups-files.conf"
    peer_credentials=on
  fi
  # Only this cupsd: no user settings, no other printer.
  export CUPS_SERVER="$work/cups.sock"
  unset PRINTER LPDEST CUPS_USER
  /usr/sbin/cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" </dev/null &
  cupsd_pid=$!
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && return 0
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the private cupsd did not start" >&2
  return 1
}

stop_private_cupsd() {
  if [ -n "${cupsd_pid:-}" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
    kill -CONT "$cupsd_pid" 2>/dev/null || true
    kill "$cupsd_pid"
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  cupsd_pid=
}
