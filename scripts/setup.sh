#!/usr/bin/env bash
# Installs the system packages of the sets named (all four when none is named):
#   run    what the program needs at run time beyond its libraries
#   build  what builds the program
#   test   what builds and runs the tests and benchmarks
#   gate   the format check, the sanitizer and fuzz builds and the Windows-only sources
#   scripts/setup.sh [run] [build] [test] [gate]
# Safe to run again: it installs only what is missing and stays quiet otherwise.
set -euo pipefail

run=(
  # Japanese fonts, a virtual display for machines without one, opening folders
  fonts-noto-cjk qt6-translations-l10n xvfb xauth xdg-utils ca-certificates
  # the browser the marketplace is searched in
  chromium chromium-driver
)
build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libuchardet-dev libcurl4-openssl-dev libxml2-dev nlohmann-json3-dev libopencv-dev
  libjpeg-dev libpng-dev libwebp-dev libzip-dev zlib1g-dev
)
test=(
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
  # reference codecs for the test fixtures
  python3
)
gate=(
  # clang 16, the first whose C++20 library support the code needs, with its
  # sanitizer and libFuzzer runtimes
  clang-16 libclang-rt-16-dev clang-format
  g++-mingw-w64-x86-64-posix
)

sets=("$@")
if ((${#sets[@]} == 0)); then sets=(run build test gate); fi
packages=()
for set in "${sets[@]}"; do
  case "$set" in
  run) packages+=("${run[@]}") ;;
  build) packages+=("${build[@]}") ;;
  test) packages+=("${test[@]}") ;;
  gate) packages+=("${gate[@]}") ;;
  *)
    echo "unknown package set: $set (run, build, test, gate)" >&2
    exit 2
    ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
