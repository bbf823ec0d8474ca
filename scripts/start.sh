#!/usr/bin/env bash
# Sets up, builds and starts torineo in a working folder.
#   scripts/start.sh [working-folder]     (default: ~/torineo)
# The program keeps all its files under the working folder. A new working
# folder gets the default settings; existing settings are never overwritten.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work_dir=${1:-$HOME/torineo}
"$root/scripts/setup.sh" run build
build_dir=${TORINEO_BUILD_DIR:-$root/build}
# Only the program and its picture module are built. A new build folder leaves
# the tests out, so their packages are not needed; an existing one keeps its choice.
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then export TORINEO_TESTS=${TORINEO_TESTS:-OFF}; fi
echo "Building torineo in $build_dir (a few minutes the first time)" >&2
"$root/scripts/build.sh" torineo torineo_picture_module >/dev/null

mkdir -p "$work_dir/defFolder"
if [[ -d "$root/defaults/defFolder" ]]; then
  # -n: never overwrite what the user already has.
  cp -n "$root/defaults/defFolder/"* "$work_dir/defFolder/" 2>/dev/null || true
fi

cd "$work_dir"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  # No desktop session: show the windows on a virtual display.
  exec xvfb-run -a "$build_dir/torineo"
fi
exec "$build_dir/torineo"
