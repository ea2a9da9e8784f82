#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (preset fuzz) and runs each for
# SECONDS (default 60) from its seed corpus in tests/fuzz/corpus/NAME/.
# Usage: scripts/fuzz.sh [SECONDS] [NAME...]; new inputs go to build/fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
seconds=${1:-60}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in tests/fuzz/*Fuzz.cpp; do names+=("$(basename "$f" Fuzz.cpp)"); done
fi
for name in "${names[@]}"; do
  echo "== $name (${seconds}s)"
  work=build/fuzz/corpus/$name
  mkdir -p "$work"
  ./build/fuzz/tests/fuzz/"${name}"Fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 "$work" "tests/fuzz/corpus/$name"
done
