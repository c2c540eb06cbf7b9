# Sourced: start_private_cupsd FOLDER starts a cupsd of its own in FOLDER
# (configuration, socket, spool, logs, its own backends) and points CUPS_SERVER
# at it; stop_private_cupsd ends it. Needs root, as cupsd runs its filters as
# lp. Besides CUPS' own backends it has "hold", which holds each job
# JEZDOMAT_HOLD_SECONDS (4) before it takes it.
start_private_cupsd() {
  local work=$1 dir
  chmod 755 "$work"
  mkdir -p "$work"/{etc,etc/ppd,etc/ssl,spool,spool/tmp,cache,state,log,serverbin/backend,home}
  # CUPS' own programs, and a backend of ours beside its backends.
  for dir in /usr/lib/cups/*; do
    [ "$(basename "$dir")" = backend ] || ln -s "$dir" "$work/serverbin/"
  done
  ln -s /usr/lib/cups/backend/* "$work/serverbin/backend/"
  cat >"$work/serverbin/backend/hold" <<HOLD
#!/bin/sh
[ \$# -eq 0 ] && { echo 'direct hold "Unknown" "Holds each job"'; exit 0; }
sleep ${JEZDOMAT_HOLD_SECONDS:-4}
cat \${6:-} >/dev/null
HOLD
  chmod 755 "$work/serverbin" "$work/serverbin/backend" "$work/serverbin/backend/hold"
  cat >"$work/cups-files.conf" <<CONF
ServerRoot $work/etc
ServerBin $work/serverbin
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
CONF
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
  [ -n "${cupsd_pid:-}" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  cupsd_pid=
}
