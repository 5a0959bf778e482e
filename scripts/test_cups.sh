#!/usr/bin/env bash
# Starts a private CUPS scheduler for the print tests (its own configuration folder, loopback
# port, jobs run as lp) with one cups-pdf queue "parvel-pdf", or stops it.
# Usage: scripts/test_cups.sh start DIR PORT | stop DIR
# Clients reach it with CUPS_SERVER=127.0.0.1:PORT. cups-pdf writes the printed PDF files to
# the submitting user's ~/PDF folder (its own configuration, /etc/cups/cups-pdf.conf).
set -euo pipefail
action="$1"
dir="$2"

case "$action" in
start)
    port="$3"
    mkdir -p "$dir"/{spool/tmp,cache,state,log}
    cat >"$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing Off
DefaultPolicy parvel
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy parvel>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    group=lp
    cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group $group
SystemGroup root
CONF
    chmod 755 "$dir"
    /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    for _ in $(seq 50); do
        lpstat -h "127.0.0.1:$port" -r >/dev/null 2>&1 && break
        sleep 0.2
    done
    lpadmin -h "127.0.0.1:$port" -p parvel-pdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
    ;;
stop)
    if [ -f "$dir/cupsd.pid" ]; then
        kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
        sleep 0.5
    fi
    rm -rf "$dir"
    ;;
esac
