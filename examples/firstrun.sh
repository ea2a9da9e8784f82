#!/usr/bin/env bash
# The first-run demo: starts vestiqora-server with its development issuer on
# a free port, then runs examples/firstrun.vqs (agreement, sign-in, daily
# reward, cloud save) in one data folder and examples/cloudload.vqs (the
# same account, cloud load) in a second one. Usage:
#   examples/firstrun.sh [BUILD_DIR]     (default build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/server/vestiqora-server" --listen 127.0.0.1:0 --dev-auth --data-dir "$work/server" >"$work/server.log" &
server=$!
# The first log line names the port: {"time":...,"event":"listening on 127.0.0.1:PORT"}.
for _ in $(seq 100); do
    port=$(sed -n 's/.*"listening on 127\.0\.0\.1:\([0-9]*\)".*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log"; exit 1; }
    sleep 0.1
done
[ -n "$port" ] || { echo "firstrun.sh: the server did not say its port" >&2; exit 1; }
app=("$build/vestiqora" --headless --set "server_base_uri=http://127.0.0.1:$port"
     --set "server_discovery_uri=http://127.0.0.1:$port/ipinfo" --set network=on
     --set "gallery_dir=$work/gallery")
"${app[@]}" --data-dir "$work/first" --script examples/firstrun.vqs
"${app[@]}" --data-dir "$work/second" --script examples/cloudload.vqs
echo "firstrun.sh: first run, cloud save and cloud load passed"
