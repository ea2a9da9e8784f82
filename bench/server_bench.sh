#!/usr/bin/env bash
# wrk against vestiqora-server (release build): /user/info and a full-size
# /user/savedataset at 1, 8 and 64 connections, on SQLite and on PostgreSQL
# with 1 and 4 server processes (sharing one port through SO_REUSEPORT, the
# kernel spreading the connections), beside cpp-httplib's empty handler with
# the same settings as the ceiling. Requests are spread over many accounts
# (VQ_BENCH_ACCOUNTS, default 256), each with its own token, as real load
# is. Prints requests/s, p50 and p99.
# Usage: bench/server_bench.sh [SECONDS per run, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
threads=64
# Writes and reads are spread over this many accounts.
accounts=${VQ_BENCH_ACCOUNTS:-256}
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

# A wrk script that POSTs, in turn, each account's body with its bearer
# token (LIST: lines "TOKEN BODYFILE"); each wrk thread starts at another
# account, so the load is spread over all of them.
lua_for() { # FILE LIST
  cat >"$1" <<LUA
local requests = {}
for line in io.lines("$2") do
  local token, file = line:match("(%S+) (%S+)")
  local f = io.open(file, "rb")
  requests[#requests + 1] = wrk.format("POST", nil,
    { ["Content-Type"] = "application/json", ["Authorization"] = "Bearer " .. token }, f:read("*a"))
  f:close()
end
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("first", threads * 7919)
end
local turn = 0
function init(args)
  turn = (first or 0) % #requests
end
function request()
  turn = turn % #requests + 1
  return requests[turn]
end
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

# The accounts: each signs in with a dev token, registers and stores a
# player's usual copy (a few purchases, a hundred unlocked items); each gets
# the bodies of its info request and of the largest copy that fits the
# 64 KB body limit. Writes info.list and save.list for lua_for; prints the
# large copy's size.
make_accounts() { # PORT DIR
  python3 - "$1" "$2" "$accounts" <<'PY'
import base64, json, os, sys, urllib.request
port, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
base = "http://127.0.0.1:%s" % port
def post(path, body, token=None):
    request = urllib.request.Request(base + path, data=body.encode(), method="POST",
                                     headers={"Content-Type": "application/json"})
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request) as reply:
        return reply.read().decode()
def wire(record):
    return base64.b64encode(json.dumps(record, separators=(",", ":")).encode()).decode()
def copy_of(purchases, stamps, palettes, unlocked):
    return json.dumps({"coin": 123456, "saveOpen": 33,
                       "itemlist": ["shop_item_%04d" % i for i in range(purchases)],
                       "stampIDList": list(range(stamps)), "stampCounts": [i % 6 for i in range(stamps)],
                       "pallateOpenList": list(range(palettes)),
                       "enableItemKey": ["Hair%04d" % i for i in range(unlocked)],
                       "enableItemValue": list(range(unlocked))}, separators=(",", ":"))
usual, largest = copy_of(5, 10, 20, 100), copy_of(900, 300, 200, 900)
os.makedirs(out, exist_ok=True)
info_list, save_list = [], []
for n in range(count):
    email = "bench%04d@example.com" % n
    token = json.loads(post("/dev/token", json.dumps({"email": email, "provider": "google"})))["id_token"]
    key = email + ".g"
    info = wire({"userkey": key, "platformid": 1})
    post("/user/regist", info, token)
    userid = json.loads(base64.b64decode(post("/user/info", info, token)))["data"]["userid"]
    post("/user/savedataset", wire({"userid": userid, "platformid": 1, "savedata": usual}), token)
    save = wire({"userid": userid, "platformid": 1, "savedata": largest})
    assert len(save) < 65536, len(save)
    for kind, body, listing in (("info", info, info_list), ("save", save, save_list)):
        path = "%s/%s_%d.body" % (out, kind, n)
        open(path, "w").write(body)
        listing.append("%s %s" % (token, path))
open(out + "/info.list", "w").write("\n".join(info_list) + "\n")
open(out + "/save.list", "w").write("\n".join(save_list) + "\n")
open(out + "/save.size", "w").write(str(len(save)))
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
  local size
  size=$(make_accounts "$port" "$work/accounts")
  lua_for "$work/info.lua" "$work/accounts/info.list"
  lua_for "$work/save.lua" "$work/accounts/save.list"
  for c in 1 8 64; do row "$label" "/user/info" "$c" "$(measure "http://127.0.0.1:$port/user/info" "$work/info.lua" "$c")"; done
  for c in 1 8 64; do
    row "$label" "/user/savedataset ($size B)" "$c" \
      "$(measure "http://127.0.0.1:$port/user/savedataset" "$work/save.lua" "$c")"
  done
  # Now every account holds the largest copy: its info reply carries 900
  # purchase codes (about 20 KB of JSON to read, write and Base64).
  for c in 1 8 64; do
    row "$label" "/user/info, largest copy" "$c" "$(measure "http://127.0.0.1:$port/user/info" "$work/info.lua" "$c")"
  done
  stop_servers
}

run_server_set "SQLite" "$work/data/accounts.sqlite" 1
measure_ceiling
# What SQLite itself commits durably here (WAL, synchronous=FULL, one writer
# upserting a copy of the same size, over as many keys as the bench has
# accounts): the reference for the write rows.
sqlite_rate=$(python3 - "$work/reference.sqlite" "$(cat "$work/accounts/save.size")" "$accounts" <<'PY'
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA journal_mode=WAL"); db.execute("PRAGMA synchronous=FULL")
db.execute("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT NOT NULL)")
value = "x" * int(sys.argv[2]); keys = int(sys.argv[3]); n = 0; start = time.monotonic()
while time.monotonic() - start < 2:
    db.execute("INSERT INTO t VALUES (?, ?) ON CONFLICT (k) DO UPDATE SET v = excluded.v", (str(n % keys), value + str(n))); n += 1
print("%.0f" % (n / (time.monotonic() - start)))
PY
)
reference_row=("| SQLite alone (python3 sqlite3, WAL, synchronous FULL) | durable upsert of a copy, $accounts keys | 1 | $sqlite_rate | - | - |")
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
