#!/usr/bin/env bash
# Builds the release preset (everything, the benchmarks included) and runs
# every benchmark once, briefly, so that none of them rots unnoticed. The
# figures of such a run mean nothing; measure with the programs themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
for bench in build/release/bench/*Bench; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null
done
echo "== window_fps.sh"
bench/window_fps.sh 30 >/dev/null
