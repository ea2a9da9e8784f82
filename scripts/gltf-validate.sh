#!/usr/bin/env bash
# Runs Khronos' glTF-Validator over the given .glb/.gltf files; exits 1 when
# any has an error. The validator comes from the npm registry into
# build/node-tools/ on first use (tests and CI only; the app never needs it).
#   scripts/gltf-validate.sh [--warnings] FILE...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tools="$root/build/node-tools"
if [ ! -f "$tools/node_modules/gltf-validator/package.json" ]; then
  command -v npm >/dev/null || { echo "gltf-validate: npm is missing (apt-get install npm)" >&2; exit 2; }
  mkdir -p "$tools"
  npm install --silent --no-audit --no-fund --prefix "$tools" gltf-validator@2.0.0-dev.3.10 >&2
fi
VQ_GLTF_VALIDATOR="$tools/node_modules/gltf-validator" exec node "$root/tools/gltf/validate.mjs" "$@"
