#!/usr/bin/env bash
# A throw-away PostgreSQL for the server's tests and benchmarks: initdb and
# pg_ctl from Debian's postgresql package, the cluster in DIR, reachable only
# through a unix socket in DIR (no TCP port to collide with).
#   scripts/pg-temp.sh start DIR   prints the server's URI (postgresql://...)
#   scripts/pg-temp.sh stop DIR    stops it and removes DIR
# PostgreSQL refuses to run as root: as root the cluster runs as "nobody".
# Exits 3 when the PostgreSQL binaries are not installed.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
bin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "PostgreSQL binaries not found (install the postgresql package)" >&2
  exit 3
fi
as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u nobody --); fi

case "$cmd" in
start)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$dir"
    if ! runuser -u nobody -- test -w "$dir"; then
      echo "user nobody cannot reach $dir: make its parent folders searchable (chmod o+x)" >&2
      exit 1
    fi
  fi
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U vestiqora -A trust -E UTF8 --no-instructions >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses= -p 5432 -c max_connections=300 -c fsync=on -c synchronous_commit=on" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "postgresql:///postgres?host=$dir&port=5432&user=vestiqora"
  ;;
stop)
  if [ -d "$dir/data" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
