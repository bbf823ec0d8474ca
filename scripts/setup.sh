#!/usr/bin/env bash
# Installs every system package that building, running and testing torineo needs.
# Safe to run again: it installs only what is missing and stays quiet otherwise.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  # libraries
  qt6-base-dev qt6-translations-l10n libgl-dev libuchardet-dev libcurl4-openssl-dev libxml2-dev
  nlohmann-json3-dev libcpp-httplib-dev libopencv-dev libjpeg-dev libpng-dev libwebp-dev libzip-dev ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  # the gate: format check, sanitizer and fuzz builds (clang 16, the first whose C++20 library support
  # the code needs, with its sanitizer and libFuzzer runtimes),
  # the syntax check of the Windows-only sources
  clang-16 libclang-rt-16-dev clang-format g++-mingw-w64-x86-64-posix
  # running: Japanese fonts, a virtual display for machines without one
  fonts-noto-cjk xvfb xauth xdg-utils
  # the browser the marketplace is searched in
  chromium chromium-driver
  # reference codecs for the test fixtures
  python3
)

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
