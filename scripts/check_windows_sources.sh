#!/usr/bin/env bash
# Compiles every source with Windows-only lines (those that test _WIN32) for
# Windows with the MinGW-w64 cross compiler, syntax only: nothing else builds
# them on Linux.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=x86_64-w64-mingw32-g++-posix
mapfile -t sources < <(git ls-files -- 'src/*.cpp' | xargs grep -l '_WIN32')
for source in "${sources[@]}"; do
  "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -DUNICODE -D_UNICODE -Isrc "$source"
done
echo "Windows sources: ${#sources[@]} compile"
