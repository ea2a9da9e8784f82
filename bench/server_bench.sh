#!/usr/bin/env bash
# wrk against vestiqora-server (release build): /user/info and a full-size
# /user/savedataset at 1, 8 and 64 connections, on SQLite and on PostgreSQL
# with 1 and 4 server processes (sharing one port through SO_REUSEPORT, the
# kernel spreading the connections), beside cpp-httplib's empty handler with
# the same settings as the ceiling. Prints requests/s, p50 and p99.
# Usage: bench/server_bench.sh [SECONDS per run, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
threads=64
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target vestiqora-server EmptyHandlerServer >/dev/null
bin=build/release
work=$(mktemp -d /tmp/vq-bench.XXXXXX)
# The throw-away PostgreSQL runs as another user when we are root.
chmod 711 "$work"
pids=()
stop_servers() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
cleanup() {
  stop_servers
  ./scripts/pg-temp.sh stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_ready() {
  for _ in $(seq 1 200); do
    curl -s -o /dev/null "http://127.0.0.1:$1/${2:-healthz}" -X "${3:-GET}" && return 0
    sleep 0.05
  done
  echo "server on port $1 did not come up" >&2
  exit 1
}

# A wrk script that POSTs one body with the bearer token.
lua_for() { # FILE BODYFILE TOKEN
  cat >"$1" <<LUA
local f = io.open("$2", "rb")
wrk.method = "POST"
wrk.body = f:read("*a")
f:close()
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer $3"
LUA
}

# One wrk run: prints "requests/s p50 p99".
measure() { # URL LUA CONNECTIONS
  local t=$(($3 < 4 ? $3 : 4))
  wrk -t "$t" -c "$3" -d "${seconds}s" --latency -s "$2" "$1" 2>/dev/null | awk '
    /Requests\/sec:/ { rps = $2 }
    /^ +50%/ { p50 = $2 }
    /^ +99%/ { p99 = $2 }
    /Non-2xx/ { bad = $NF }
    END { if (bad != "") rps = rps " (" bad " non-2xx!)"; printf "%s %s %s\n", rps, p50, p99 }'
}

# The ceiling: the empty handler sent the very request /user/info gets (the
# same token header and body), so the difference is our handler's work.
measure_ceiling() {
  port=$(free_port)
  "$bin/bench/EmptyHandlerServer" "$port" "$threads" &
  pids+=($!)
  wait_ready "$port" empty POST
  for c in 1 8 64; do
    ceiling_rows+=("| empty handler | same request as /user/info | $c | $(measure "http://127.0.0.1:$port/empty" "$work/info.lua" "$c" | tr ' ' '|' | sed 's/|/ | /g') |")
  done
  stop_servers
}
ceiling_rows=()

rows=()
row() { rows+=("| $1 | $2 | $3 | $(echo "$4" | cut -d' ' -f1) | $(echo "$4" | cut -d' ' -f2) | $(echo "$4" | cut -d' ' -f3) |"); }

# The bodies: the account's info request, and the largest copy that fits
# the 64 KB body limit.
make_bodies() { # USERID KEY
  python3 - "$1" "$2" "$work" <<'PY'
import base64, json, sys
userid, key, work = sys.argv[1:4]
def body(record):
    return base64.b64encode(json.dumps(record, separators=(",", ":")).encode()).decode()
copy = {"coin": 123456, "saveOpen": 33,
        "itemlist": ["shop_item_%04d" % i for i in range(900)],
        "stampIDList": list(range(300)), "stampCounts": [i % 6 for i in range(300)],
        "pallateOpenList": list(range(200)),
        "enableItemKey": ["Hair%04d" % i for i in range(900)], "enableItemValue": list(range(900))}
save = body({"userid": userid, "platformid": 1, "savedata": json.dumps(copy, separators=(",", ":"))})
assert len(save) < 65536, len(save)
open(work + "/save.body", "w").write(save)
open(work + "/info.body", "w").write(body({"userkey": key, "platformid": 1}))
print(len(save))
PY
}

run_server_set() { # LABEL DB PROCESSES
  local label=$1 db=$2 processes=$3
  port=$(free_port)
  mkdir -p "$work/data"
  for i in $(seq 1 "$processes"); do
    "$bin/server/vestiqora-server" --listen "127.0.0.1:$port" --dev-auth --data-dir "$work/data" --db "$db" \
      --threads "$threads" >/dev/null &
    pids+=($!)
    wait_ready "$port"
  done
  local token
  token=$(curl -s -X POST "http://127.0.0.1:$port/dev/token" -d '{"email":"bench@example.com","provider":"google"}' |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["id_token"])')
  local regist
  regist=$(printf '{"userkey":"bench@example.com.g","platformid":1}' | base64 -w0)
  curl -s -o /dev/null -H "Authorization: Bearer $token" -X POST "http://127.0.0.1:$port/user/regist" -d "$regist"
  local userid
  userid=$(curl -s -H "Authorization: Bearer $token" -X POST "http://127.0.0.1:$port/user/info" -d "$regist" |
    base64 -d | python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["userid"])')
  local size
  size=$(make_bodies "$userid" "bench@example.com.g")
  # The account holds a full copy while its info is read, as a real one does.
  curl -s -o /dev/null -H "Authorization: Bearer $token" -X POST "http://127.0.0.1:$port/user/savedataset" \
    -d "@$work/save.body"
  lua_for "$work/info.lua" "$work/info.body" "$token"
  lua_for "$work/save.lua" "$work/save.body" "$token"
  for c in 1 8 64; do row "$label" "/user/info" "$c" "$(measure "http://127.0.0.1:$port/user/info" "$work/info.lua" "$c")"; done
  for c in 1 8 64; do
    row "$label" "/user/savedataset ($size B)" "$c" \
      "$(measure "http://127.0.0.1:$port/user/savedataset" "$work/save.lua" "$c")"
  done
  stop_servers
}

run_server_set "SQLite" "$work/data/accounts.sqlite" 1
measure_ceiling
# What SQLite itself commits durably here (WAL, synchronous=FULL, one writer
# upserting a copy of the same size): the reference for the write rows.
sqlite_rate=$(python3 - "$work/reference.sqlite" "$(wc -c <"$work/save.body")" <<'PY'
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA journal_mode=WAL"); db.execute("PRAGMA synchronous=FULL")
db.execute("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT NOT NULL)")
value = "x" * int(sys.argv[2]); n = 0; start = time.monotonic()
while time.monotonic() - start < 2:
    db.execute("INSERT INTO t VALUES ('a', ?) ON CONFLICT (k) DO UPDATE SET v = excluded.v", (value + str(n),)); n += 1
print("%.0f" % (n / (time.monotonic() - start)))
PY
)
reference_row=("| SQLite alone (python3 sqlite3, WAL, synchronous FULL) | durable upsert of a copy | 1 | $sqlite_rate | - | - |")
if pg=$(./scripts/pg-temp.sh start "$work/pg"); then
  # Each set starts on a fresh database: the rows updated by one set's write
  # runs would otherwise slow the next set's reads until autovacuum ran.
  for set in 1 4; do psql -q "$pg" -c "CREATE DATABASE bench_$set" >/dev/null; done
  run_server_set "PostgreSQL, 1 process" "${pg/\/postgres\?//bench_1?}" 1
  run_server_set "PostgreSQL, 4 processes" "${pg/\/postgres\?//bench_4?}" 4
else
  echo "PostgreSQL not available: its rows are left out" >&2
fi

echo
echo "wrk ${seconds}s per row, $(nproc) cores, $threads server threads per process"
echo
echo "| server | endpoint | connections | requests/s | p50 | p99 |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${ceiling_rows[@]}" "${reference_row[@]}" "${rows[@]}"
