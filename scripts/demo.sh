#!/usr/bin/env bash
# Sets up, builds and starts torineo against simulated sites on 127.0.0.1, in
# a working folder of its own (default: ~/torineo-demo). Nothing reaches the
# real auction site or marketplace. In the search tool, try the terms
# "yamada" (a seller) and "カメラ" (a keyword); in the inventory tool, load
# "出品レポート.txt" from the working folder and run it.
#   scripts/demo.sh [working-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work_dir=${1:-$HOME/torineo-demo}
# The simulated sites are built from the tests' support code, so the demo
# needs the test packages and a build folder with the tests on, but builds
# none of the tests themselves.
"$root/scripts/setup.sh" run build test
TORINEO_TESTS=ON "$root/scripts/build.sh" torineo torineo_picture_module torineo_demo_sites >/dev/null
build_dir=${TORINEO_BUILD_DIR:-$root/build}

mkdir -p "$work_dir"
coproc SITES { exec "$build_dir/tests/torineo_demo_sites" "$work_dir"; }
sites_pid=$SITES_PID
trap 'kill "$sites_pid" 2>/dev/null || true' EXIT
read -r ready <&"${SITES[0]}"
[[ "$ready" == ready ]] || { echo "the demo sites did not start" >&2; exit 1; }
echo "Demo sites are up (see $work_dir/defFolder/sites.ini). Search terms to try: yamada, カメラ; listing report for the inventory tool: $work_dir/出品レポート.txt"
"$root/scripts/start.sh" "$work_dir"
