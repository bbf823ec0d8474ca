#!/usr/bin/env bash
# Configures and builds torineo into ./build (or $TORINEO_BUILD_DIR): the
# targets named, or everything.
#   scripts/build.sh [target...]
# TORINEO_TESTS=ON or OFF turns the tests on or off; unset, a build folder
# keeps what it has (a new one has them on).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TORINEO_BUILD_DIR:-$root/build}
options=(-DCMAKE_BUILD_TYPE="${TORINEO_BUILD_TYPE:-RelWithDebInfo}" -DTORINEO_WERROR=ON)
if [[ -n "${TORINEO_TESTS:-}" ]]; then options+=(-DTORINEO_TESTS="$TORINEO_TESTS"); fi
cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
