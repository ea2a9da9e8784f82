#!/usr/bin/env bash
# A throw-away PostgreSQL for the server's tests and benchmarks: initdb and
# pg_ctl from Debian's postgresql package, the cluster in DIR, reachable only
# through a unix socket in DIR (no TCP port to collide with).
#   scripts/pg-temp.sh start DIR   prints the server's URI (postgresql://...), also kept in DIR/uri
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

# The folder the cluster lives in: DIR itself, or (as root, when "nobody"
# cannot reach DIR, e.g. under /root) a folder in /tmp that DIR names in its
# file "cluster".
cluster_of() {
  if [ -f "$1/cluster" ]; then cat "$1/cluster"; else echo "$1"; fi
}

case "$cmd" in
start)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  cluster=$dir
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$dir"
    if ! runuser -u nobody -- test -w "$dir"; then
      cluster=$(mktemp -d /tmp/vq-pg.XXXXXX)
      chmod 711 "$cluster"
      chown nobody "$cluster"
      echo "$cluster" >"$dir/cluster"
    fi
  fi
  "${as_owner[@]}" "$bin/initdb" -D "$cluster/data" -U vestiqora -A trust -E UTF8 --no-instructions \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  "${as_owner[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-k $cluster -c listen_addresses= -p 5432 -c max_connections=300 -c fsync=on -c synchronous_commit=on" \
    start >/dev/null || { cat "$cluster/server.log" >&2; exit 1; }
  uri="postgresql:///postgres?host=$cluster&port=5432&user=vestiqora"
  echo "$uri" >"$dir/uri"
  echo "$uri"
  ;;
stop)
  cluster=$(cluster_of "$dir")
  if [ -d "$cluster/data" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null || true
  fi
  [ "$cluster" = "$dir" ] || rm -rf "$cluster"
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
