#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: it asks apt only for what is missing, and refreshes the package
# lists once, the first time something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev
  libsqlite3-dev libpng-dev zlib1g-dev
  libegl-dev libegl1-mesa-dev libgl1-mesa-dri libepoxy-dev libtinygltf-dev libstb-dev
  libfreetype-dev
  libsdl2-dev xvfb xauth
  libcurl4-openssl-dev libssl-dev
  libcpp-httplib-dev libpq-dev postgresql
  libspng-dev libgif-dev
  clang libclang-rt-14-dev clang-format
  wrk ffmpeg nodejs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
