#!/usr/bin/env bash
# Installs what is missing, builds the app and runs it. Without a display it
# plays the demo session headless; extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vestiqora
app=build/release/vestiqora
if [ $# -gt 0 ]; then
  exec "$app" "$@"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  data=build/demo-data
  echo "no display: playing examples/demo.vqs headless (data in $data)"
  exec "$app" --headless --data-dir "$data" --script examples/demo.vqs
fi
exec "$app"
