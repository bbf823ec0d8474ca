#!/usr/bin/env bash
# Configures and builds torineo into ./build (or $TORINEO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TORINEO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${TORINEO_BUILD_TYPE:-RelWithDebInfo} \
  -DTORINEO_WERROR=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
