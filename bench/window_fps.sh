#!/usr/bin/env bash
# The dressing room in a window (540x960 under Xvfb, the release build):
# frames per second and the cores the app keeps busy. Two sessions dress the
# model in the café the same way (hair, top, skirt, socks) and then idle, one
# FRAMES frames longer than the other; the difference of their wall and CPU
# times (the app's process, all its threads) is the cost of those frames, so
# start-up and loading drop out.
# Usage: bench/window_fps.sh [FRAMES, default 300] [CPU list for taskset, e.g. 0,1]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-300}
cpus=${2:-}
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target vestiqora >/dev/null
app=$PWD/build/release/vestiqora
work=$(mktemp -d /tmp/vq-window-fps.XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb_pid=$!
read -r -u "$display_fd" display_number
export DISPLAY=:$display_number

cat >"$work/dress.vqs" <<'EOF'
frames 2
send UserAgreeNO
frames 1
tap PlayButton
frames 30
expect-log Level Loaded
tap Item hair 32
frames 1
tap SubCategory shirts
frames 1
tap Item shirts 102
frames 1
tap SubCategory skirts
frames 1
tap Item skirts 150
frames 1
tap SubCategory socks
frames 1
tap Item socks 252
EOF
{ cat "$work/dress.vqs"; echo "frames 60"; } >"$work/short.vqs"
{ cat "$work/dress.vqs"; echo "frames $((60 + frames))"; } >"$work/long.vqs"

# Prints "WALL CPU" in seconds for one session.
session() {
  local pin=()
  [ -n "$cpus" ] && pin=(taskset -c "$cpus")
  "${pin[@]}" /usr/bin/time -f "%e %U %S" -o "$work/$1.time" \
    "$app" --data-dir "$work/data-$1" --script "$work/$1.vqs" >/dev/null 2>&1
  awk '{ print $1, $2 + $3 }' "$work/$1.time"
}

read -r short_wall short_cpu < <(session short)
read -r long_wall long_cpu < <(session long)
awk -v n="$frames" -v w="$long_wall" -v sw="$short_wall" -v c="$long_cpu" -v sc="$short_cpu" \
  -v pin="${cpus:-all}" 'BEGIN {
    wall = w - sw; cpu = c - sc
    printf "window 540x960, %d frames, CPUs %s: %.1f frames/s, %.2f cores busy, %.1f ms CPU a frame\n",
      n, pin, n / wall, cpu / wall, 1000 * cpu / n
  }'
